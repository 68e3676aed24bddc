/*
 * Checks that the sprite manager queues its pages with the asset loader, reports completion once,
 * and hands out images over shared textures. The loading tests build a data folder, optionally
 * leaving out some keys, and step the loader by hand until it is done or throws. A last test needs
 * no loader and compares the key list in the code with a text file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "GameHarness.h"
#include "engine/assets/Texture.h"
#include "engine/display/Image.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop::test {
namespace {

// A runtime with only a loader, as Startling makes the manager.
struct Loading : ::testing::Test {
  engine::Runtime rt;
  TestPlatform platform;
  std::unique_ptr<engine::AssetLoader> loader;
  int completions = 0;

  // The loader and platform must be in the runtime before the manager is made. Keys in the
  // argument are left out of the data folder. The callback holds the fixture, so it can count
  // completions.
  std::unique_ptr<SpriteManager> start(const std::vector<std::string>& without = {}) {
    loader = std::make_unique<engine::AssetLoader>(
        makeDataFolder(::testing::UnitTest::GetInstance()->current_test_info()->name(), without));
    rt.assets = loader.get();
    rt.platform = &platform;
    return std::make_unique<SpriteManager>([this] {
      ++completions;
      // The collection is asked for before the game screen is built.
      EXPECT_EQ(platform.collections, 1);
    });
  }
};

TEST_F(Loading, CompletesOnceWhenEveryPageIsIn) {
  // Capturing has to begin before the manager is made, or log lines written while it queues its
  // folders would be missed.
  testing::internal::CaptureStderr();
  auto sprites = start();
  int steps = 0;
  while (loader->loading()) {
    // Checked before every step, so completion may come only with the last page.
    EXPECT_EQ(completions, 0);
    loader->step();
    ++steps;
  }
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(steps, 3);  // one misc page, two atlas pages
  EXPECT_EQ(completions, 1);
  // A further step with nothing left to load must not call back again.
  loader->step();
  EXPECT_EQ(completions, 1);
  // Both folders were queued, and the loader said so.
  EXPECT_NE(log.find("lib/misc/misc0.png"), std::string::npos) << log;
  EXPECT_NE(log.find("lib/textures/all/100/page1.png"), std::string::npos) << log;
}

TEST_F(Loading, MissingKeysStopTheGameNamingThemAll) {
  auto sprites = start({"sword", "howto_high"});
  try {
    // The error comes out of a step, not out of making the manager. Two keys are missing, and one
    // message has to name both.
    while (loader->step()) {
    }
    FAIL() << "loading went through";
  } catch (const engine::AssetError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("sword.png"), std::string::npos) << what;
    EXPECT_NE(what.find("howto_high"), std::string::npos) << what;
  }
  EXPECT_EQ(completions, 0);
}

TEST_F(Loading, FetchImageMakesANewImageOverTheSharedTexture) {
  auto sprites = start();
  while (loader->step()) {
  }
  struct Case {
    const char* key;
    const char* lookedUp;
  };
  for (const Case& c :
       {Case{"howto_high", "howto_high"}, Case{"Sky", "Sky.png"}, Case{"sword", "sword.png"}}) {
    auto a = sprites->fetchImage(c.key);
    auto b = sprites->fetchImage(c.key);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->texture(), b->texture());
    // Keys are looked up in two forms: howto_high as it stands, Sky and sword with .png added.
    EXPECT_EQ(a->texture()->name, c.lookedUp);
    EXPECT_TRUE(a->smoothing);
  }
  EXPECT_THROW(sprites->fetchImage("no_such_key"), engine::AssetError);
}

TEST(TextureKeys, MatchTheArtList) {
  std::ifstream in(SKYHOP_TEST_KEYS_FILE);
  ASSERT_TRUE(in) << SKYHOP_TEST_KEYS_FILE;
  // A multiset keeps repeats, so a key given twice on one side and once on the other shows up as a
  // difference.
  std::multiset<std::string> listed;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key;
    // Only the first word of a line counts as the key. Blank lines and those starting with # are
    // passed over.
    if (!(fields >> key) || key[0] == '#') continue;
    listed.insert(key);
  }
  std::multiset<std::string> code(SpriteManager::kTextureKeys.begin(), SpriteManager::kTextureKeys.end());
  std::vector<std::string> onlyInCode, onlyListed;
  // set_difference needs both ranges sorted, which the multisets already are. Running it both ways
  // tells a key missing from the file from one missing from the code.
  std::set_difference(code.begin(), code.end(), listed.begin(), listed.end(), std::back_inserter(onlyInCode));
  std::set_difference(listed.begin(), listed.end(), code.begin(), code.end(), std::back_inserter(onlyListed));
  EXPECT_TRUE(onlyInCode.empty()) << "not in keys.txt: " << testing::PrintToString(onlyInCode);
  EXPECT_TRUE(onlyListed.empty()) << "not in the code: " << testing::PrintToString(onlyListed);
}

}  // namespace
}  // namespace skyhop::test
