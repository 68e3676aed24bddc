// Checks the data folder that the art build wrote against keys.txt.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetLoader.h"

namespace engine {
namespace {

struct Key {
  std::string name;  // as the game asks for it: with ".png", "howto_high" as it is
  std::string folder;
};

std::vector<Key> keys() {
  std::ifstream in(SKYHOP_TEST_KEYS_FILE);
  std::vector<Key> out;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string key, folder;
    if (!(words >> key >> folder) || key[0] == '#') continue;
    out.push_back({key == "howto_high" ? key : key + ".png", folder});
  }
  return out;
}

std::vector<std::string> lookupNames() {
  std::vector<std::string> names;
  for (const auto& k : keys()) names.push_back(k.name);
  return names;
}

class BuiltData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    loader_ = new AssetLoader(SKYHOP_TEST_DATA_DIR);
    loader_->enqueue("lib/misc");
    loader_->enqueue("lib/textures/all/100");
    reports_ = new std::vector<double>;
    loader_->loadQueue([](double f) { reports_->push_back(f); });
    while (loader_->step()) {
    }
  }
  static void TearDownTestSuite() {
    delete loader_;
    delete reports_;
  }
  static AssetLoader* loader_;
  static std::vector<double>* reports_;
};

AssetLoader* BuiltData::loader_ = nullptr;
std::vector<double>* BuiltData::reports_ = nullptr;

TEST_F(BuiltData, EveryKeyResolves) {
  const auto names = lookupNames();
  ASSERT_EQ(names.size(), 82u);
  EXPECT_NO_THROW(loader_->require(names));
  for (const auto& name : names) {
    auto tex = loader_->texture(name);
    if (!tex) continue;  // reported by require
    const SDL_Rect& r = tex->region;
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= tex->page->width() && r.y + r.h <= tex->page->height())
        << name;
    EXPECT_GT(tex->width, 0) << name;
  }
}

// Zoomed pictures drawn at an eighth of their size are averaged in blocks of
// eight pixels: neighbours on their pages stay apart by two such blocks. The
// others share no page with them and stay apart by two blocks of a quarter.
TEST_F(BuiltData, NeighboursOnAPageStayApartForShrunkCopies) {
  const auto all = keys();
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      auto a = loader_->texture(all[i].name), b = loader_->texture(all[j].name);
      if (!a || !b || a->page != b->page) continue;
      EXPECT_EQ(all[i].folder, all[j].folder) << all[i].name << " and " << all[j].name << " share a page";
      const int gap = all[i].folder == "zoomed" ? 2 * 16 : 2 * 4;
      const SDL_Rect &p = a->region, &q = b->region;
      const bool apart = p.x + p.w + gap <= q.x || q.x + q.w + gap <= p.x || p.y + p.h + gap <= q.y ||
                         q.y + q.h + gap <= p.y;
      EXPECT_TRUE(apart) << all[i].name << " and " << all[j].name;
    }
}

TEST_F(BuiltData, HowtoHighUnchangedSkyWithPng) {
  EXPECT_NE(loader_->texture("howto_high"), nullptr);
  EXPECT_EQ(loader_->texture("howto_high.png"), nullptr);
  EXPECT_NE(loader_->texture("Sky.png"), nullptr);
  EXPECT_EQ(loader_->texture("Sky"), nullptr);
}

// The half set holds every key, on its own pages, at the same stage size.
TEST_F(BuiltData, HalfSetHoldsEveryKeyAtItsStageSize) {
  AssetLoader half(SKYHOP_TEST_DATA_DIR);
  half.setDensityNeeded(0.5);
  // Every page decoded at once on loading threads, as the window app does.
  half.decodeAhead(AlphaMode::Premultiplied);
  half.enqueue("lib/startup");
  half.enqueue("lib/misc");
  half.enqueue("lib/textures/all/100");
  half.loadQueue({});
  while (half.step()) {
  }
  for (const auto& name : lookupNames()) {
    auto light = half.texture(name), full = loader_->texture(name);
    ASSERT_TRUE(light && full) << name;
    EXPECT_NE(light->page->file.find("/half/"), std::string::npos) << name;
    EXPECT_EQ(light->width, full->width) << name;
    EXPECT_EQ(light->height, full->height) << name;
    const SDL_Rect& r = light->region;
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= light->page->width() &&
                r.y + r.h <= light->page->height())
        << name;
  }
  // The start-up picture covers the stage, from a page of its own.
  const auto startUp = half.texture("gr_Startup.png");
  ASSERT_TRUE(startUp);
  EXPECT_EQ(startUp->page->file, "lib/startup/half/gr_Startup.page");
  EXPECT_EQ(startUp->width, 700);
  EXPECT_EQ(startUp->height, 400);
}

TEST_F(BuiltData, ProgressRisesToOneReportedOnce) {
  ASSERT_FALSE(reports_->empty());
  EXPECT_EQ(reports_->back(), 1.0);
  EXPECT_EQ(std::count(reports_->begin(), reports_->end(), 1.0), 1);
  EXPECT_TRUE(std::is_sorted(reports_->begin(), reports_->end()));
}

}  // namespace
}  // namespace engine
