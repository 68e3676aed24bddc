/*
 * Checks the analytics that append each hit as one JSON line to a file, by sending hits through
 * trackers and reading the file back. Each test works in its own temporary folder and removes it
 * at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/services/OutboxAnalytics.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path freshFolder(const std::string& name) {
  // The process id keeps test runs going on at once out of each other's folders.
  const fs::path dir = fs::temp_directory_path() / ("skyhop_outbox_" + name + "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::vector<std::string> readLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(OutboxAnalytics, OneTrackerPerPropertyAppendingJsonLines) {
  const fs::path dir = freshFolder("lines");
  OutboxAnalytics analytics(dir / "outbox.jsonl", "XX-1-2");
  ASSERT_TRUE(analytics.isSupported());
  Tracker& a = analytics.tracker("XX-1-2");
  EXPECT_EQ(&analytics.tracker("XX-1-2"), &a);
  // This lookup adds a second tracker while `a` is still held and used below, so references must
  // survive later additions.
  EXPECT_NE(&analytics.tracker("XX-9-9"), &a);
  a.trackEvent("app", "say \"hi\"\n");
  analytics.tracker("XX-9-9").trackScreenView("Game");

  const auto lines = readLines(dir / "outbox.jsonl");
  // A raw newline in the action would split the first hit and give three lines.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind(R"({"property":"XX-1-2","hit":"event","time":)", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(R"("category":"app","action":"say \"hi\"\n"})"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind(R"({"property":"XX-9-9","hit":"screenview")", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find(R"("screen":"Game"})"), std::string::npos) << lines[1];
  fs::remove_all(dir);
}

TEST(OutboxAnalytics, UnsupportedOrUnwritableSendsNothingAndGoesOn) {
  const fs::path dir = freshFolder("none");
  OutboxAnalytics off(dir / "outbox.jsonl", "");
  EXPECT_FALSE(off.isSupported());
  // Even when unsupported, tracker() must return something callable.
  off.tracker("XX-1-2").trackEvent("app", "start");
  EXPECT_FALSE(fs::exists(dir / "outbox.jsonl"));

  OutboxAnalytics nowhere(dir / "missing" / "outbox.jsonl", "XX-1-2");
  nowhere.tracker("XX-1-2").trackEvent("app", "start");
  EXPECT_FALSE(fs::exists(dir / "missing"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
