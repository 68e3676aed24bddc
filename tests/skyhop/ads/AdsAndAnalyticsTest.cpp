#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "GameHarness.h"
#include "engine/services/OutboxAnalytics.h"
#include "engine/services/RecorderAds.h"
#include "skyhop/Skyhop.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/utils/AdManager.h"

namespace skyhop::test {
namespace {

using Requests = std::vector<std::string>;

std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

std::string units(const char* banner, const char* full) {
  return std::string("units ") + banner + " " + full;
}

class MakerPlatform : public TestPlatform {
 public:
  std::string maker;
  std::string manufacturer() const override { return maker; }
};

// What a game screen's AdManager asks of the service when it is made, by the
// device's manufacturer text: the unit pair only where the text names the
// system, the rest always.
TEST(AdManager, ConstructionRequestsByManufacturer) {
  struct Case {
    const char* maker;
    Requests expected;
  } const cases[] = {
      {"Android", {units(settings::kAdAndroidBanner, settings::kAdAndroidFull), "prepare", "banner"}},
      {"Android 14 (Pixel)",
       {units(settings::kAdAndroidBanner, settings::kAdAndroidFull), "prepare", "banner"}},
      {"iOS", {units(settings::kAdIosBanner, settings::kAdIosFull), "prepare", "banner"}},
      {"Linux", {"prepare", "banner"}},
      {"Mac OS X", {"prepare", "banner"}},
      {"android", {"prepare", "banner"}},  // the text is matched as written
      {"", {"prepare", "banner"}},
  };
  for (const auto& c : cases) {
    engine::Runtime rt;
    MakerPlatform platform;
    platform.maker = c.maker;
    engine::RecorderAds ads;
    rt.platform = &platform;
    rt.ads = &ads;
    AdManager manager(0);
    EXPECT_EQ(ads.requests(), c.expected) << '"' << c.maker << '"';
  }
}

TEST(AdManager, BigAddShowsThenPreparesTheNextAndNoServiceIsNoHarm) {
  engine::Runtime rt;
  engine::RecorderAds ads;
  rt.ads = &ads;  // no platform: no manufacturer text
  AdManager manager(1);
  manager.adBigAdd();
  manager.adBigAdd();
  EXPECT_EQ(ads.requests(), (Requests{"prepare", "banner", "show", "prepare", "show", "prepare"}));

  rt.ads = nullptr;
  AdManager silent(0);
  silent.adBigAdd();
  silent.adBanner();
}

// Start, one flight with its results, play again: the requests the game
// screens make in this edition.
TEST(AdsFlow, FirstStartResultsAndReset) {
  engine::RecorderAds ads;  // outlives the game, which hands the ads layer back as it goes
  Harness h(testName(), settings::kEdition);
  h.rt.ads = &ads;
  h.boot();
  EXPECT_EQ(ads.requests(), (Requests{"prepare", "banner"}));  // the first start shows no full-screen ad

  GameManager& gm = h.launch(0, 45);
  ASSERT_EQ(gm.lv, settings::kEdition);
  for (int guard = 0; guard < 30 && gm.ticking(); ++guard) h.frame();
  h.frames(31);  // the results come 1000 ms after the end
  const Requests afterResults =
      gm.lv == 0 ? Requests{"prepare", "banner", "show", "prepare"} : Requests{"prepare", "banner"};
  EXPECT_EQ(ads.requests(), afterResults);

  // A fresh game screen makes its own requests again.
  ads.clear();
  h.tapReset();
  EXPECT_EQ(ads.requests(), (Requests{"prepare", "banner"}));
}

std::vector<std::string> readLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

// Skyhop's analytics: the start event and the one screen view at start-up,
// the quit event at exit; nothing at all where no property is configured.
TEST(Analytics, StartScreenViewAndQuitOnlyWithAProperty) {
  for (const bool configured : {true, false}) {
    Harness h(testName() + (configured ? "_on" : "_off"));
    const auto outbox = h.storageDir / "outbox.jsonl";
    engine::OutboxAnalytics analytics(outbox, configured ? "XX-1-1" : "");
    h.rt.analytics = &analytics;
    h.app.reset();  // the harness's app started without the service
    h.app = std::make_unique<Skyhop>(h.host, settings::kEdition);
    h.boot();
    h.host.onExit();

    const auto lines = readLines(outbox);
    if (!configured) {
      EXPECT_TRUE(lines.empty());
      EXPECT_EQ(h.app->tracker, nullptr);
      continue;
    }
    ASSERT_EQ(lines.size(), 3u);
    const std::string property = std::string("\"property\":\"") + settings::kAnalyticsProperty + '"';
    for (const auto& line : lines) EXPECT_TRUE(has(line, property)) << line;
    EXPECT_TRUE(has(lines[0], R"("hit":"event")") && has(lines[0], R"("category":"app","action":"start")"))
        << lines[0];
    EXPECT_TRUE(has(lines[1], R"("hit":"screenview")") && has(lines[1], R"("screen":"Game")")) << lines[1];
    EXPECT_TRUE(has(lines[2], R"("category":"app","action":"quit")")) << lines[2];
  }
}

}  // namespace
}  // namespace skyhop::test
