/*
 * Checks how the desktop settings pass from one run to the next through a storage record, how
 * unreadable values fall back to defaults, and how a stored window is fitted to a display. Each
 * fixture test works in a temporary folder of its own. A second Storage on the same folder plays
 * the part of the next run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/DesktopSettings.h"
#include "engine/storage/Storage.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class DesktopSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (fs::temp_directory_path() / ("desktop-settings-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
    // folder.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path file() const { return Storage(folder).fileFor(DesktopSettings::kRecord); }
  // Counts whatever lies directly in the folder, so a damaged record that was set aside shows up
  // as one more entry.
  int filesBeside() const {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
    return n;
  }

  fs::path folder;
};

TEST_F(DesktopSettingsTest, MissingRecordGivesTheDefaults) {
  Storage storage(folder);
  const DesktopSettings s = DesktopSettings::load(storage);
  EXPECT_EQ(s, DesktopSettings{});
  EXPECT_FALSE(s.window);
  EXPECT_FALSE(s.fullscreen || s.muted || s.fewerFlashes);
  EXPECT_FALSE(fs::exists(file())) << "reading writes nothing";
}

TEST_F(DesktopSettingsTest, WhatIsSavedIsRememberedByTheNextRun) {
  DesktopSettings s;
  // The negative x checks that the sign survives the text form; a window may start left of the
  // main display.
  s.window = DesktopSettings::Window{-40, 25, 1920, 1080};
  s.fullscreen = true;
  s.muted = true;
  s.fewerFlashes = true;
  {
    // This Storage is gone before the next one is made, so the values read below can only come
    // from the file.
    Storage storage(folder);
    ASSERT_TRUE(s.save(storage));
  }
  Storage next(folder);
  EXPECT_EQ(DesktopSettings::load(next), s);
  // The game's own record is another file.
  EXPECT_NE(file().filename(), Storage(folder).fileFor("skhp").filename());
}

TEST_F(DesktopSettingsTest, DamagedRecordReadsAsDefaultsAndIsKeptAside) {
  std::ofstream(file(), std::ios::binary) << "not a record at all";
  Storage storage(folder);
  DesktopSettings s = DesktopSettings::load(storage);
  EXPECT_EQ(s, DesktopSettings{});
  s.muted = true;
  ASSERT_TRUE(s.save(storage));
  EXPECT_EQ(filesBeside(), 2) << "the damaged file stays beside the new one";
  Storage next(folder);
  EXPECT_TRUE(DesktopSettings::load(next).muted);
}

TEST_F(DesktopSettingsTest, ValuesThatDoNotReadBackGiveTheirDefaultOnly) {
  struct Case {
    const char* key;
    const char* value;
  };
  const std::vector<Case> cases = {
      {"window", "10 10 20 20"},      // too small to be a choice
      {"window", "10 10 800"},        // a number short
      {"window", "10 10 800 600 7"},  // one too many
      {"window", "x 10 800 600"},     //
      {"window", "0 0 99999 600"},    // larger than any screen
      {"fullscreen", "yes"},          //
      {"muted", ""},                  //
      {"fewerFlashes", "2"},          //
  };
  for (const Case& c : cases) {
    // Each case starts from an empty folder, so nothing an earlier case wrote can be read here.
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
      Storage storage(folder);
      DesktopSettings good;
      good.window = DesktopSettings::Window{5, 6, 800, 600};
      good.fullscreen = good.muted = good.fewerFlashes = true;
      ASSERT_TRUE(good.save(storage));
      // Puts one bad value straight into the record, past the formatting in DesktopSettings, so
      // the record itself stays readable.
      ASSERT_FALSE(storage.open(DesktopSettings::kRecord).set(c.key, c.value));
    }
    Storage storage(folder);
    const DesktopSettings s = DesktopSettings::load(storage);
    const std::string key = c.key;
    // The good record sets every field and the defaults set none, so an unset field means it fell
    // back. With "muted" spoilt, the window and the other two switches must still be set.
    EXPECT_EQ(s.window.has_value(), key != "window") << c.key << "=" << c.value;
    EXPECT_EQ(s.fullscreen, key != "fullscreen") << c.key << "=" << c.value;
    EXPECT_EQ(s.muted, key != "muted") << c.key << "=" << c.value;
    EXPECT_EQ(s.fewerFlashes, key != "fewerFlashes") << c.key << "=" << c.value;
  }
}

TEST(WindowPlace, AStoredWindowIsFittedToItsDisplay) {
  using W = DesktopSettings::Window;
  const W display{1920, 0, 1280, 720};  // a second display, right of the first
  struct Case {
    W stored, fitted;
  };
  // The size is cut to the display and the position then moved so that the whole window shows. For
  // the third case the furthest x is 1920 + 1280 - 800 = 2400 and the furthest y is 720 - 600 =
  // 120.
  for (const Case& c : {
           Case{{2000, 100, 800, 600}, {2000, 100, 800, 600}},   // fits: untouched
           Case{{1920, 0, 16384, 16384}, {1920, 0, 1280, 720}},  // the largest ever stored
           Case{{3000, 500, 800, 600}, {2400, 120, 800, 600}},   // off the right and bottom edges
           Case{{1800, -50, 1280, 720}, {1920, 0, 1280, 720}},   // off the left and top edges
       }) {
    EXPECT_EQ(DesktopSettings::fitInto(c.stored, display), c.fitted)
        << DesktopSettings::formatWindow(c.stored);
  }
}

TEST_F(DesktopSettingsTest, AFailedSaveIsReportedOnceAndWrittenByTheNextOne) {
  // A regular file stands where the storage folder should be, so nothing can be created below it,
  // even as root.
  const fs::path blocked = folder / "data";
  std::ofstream(blocked) << "file";
  std::vector<StorageProblem> reports;
  Storage storage(blocked, [&](const StorageProblem& p) { reports.push_back(p); });
  DesktopSettings s;
  s.muted = s.fewerFlashes = true;
  s.window = DesktopSettings::Window{5, 6, 800, 600};
  EXPECT_FALSE(s.save(storage));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kind, StorageProblem::Kind::saveFailed);
  EXPECT_EQ(reports[0].file, blocked / "desktop.rec");
  // With the file out of the way the folder can be made. The settings are the same as in the
  // failed save, so a save that only compared them with memory would write nothing.
  fs::remove(blocked);
  EXPECT_TRUE(s.save(storage)) << "nothing new in memory, yet the changes are still to be written";
  Storage next(blocked);
  EXPECT_EQ(DesktopSettings::load(next), s);
}

}  // namespace
}  // namespace engine
