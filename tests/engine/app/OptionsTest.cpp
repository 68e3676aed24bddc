#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Options.h"

namespace engine {
namespace {

std::optional<std::string> parse(std::vector<std::string> args, Options& o) {
  args.insert(args.begin(), "skyhop");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return Options::parse(static_cast<int>(argv.size()), argv.data(), o, {"--launch"});
}

TEST(Options, HeadlessRun) {
  Options o;
  auto err = parse({"--headless", "--seed", "7", "--frames", "90", "--input", "in.txt", "--trace", "t.jsonl",
                    "--screenshot", "15:a.png", "--screenshot", "30:b.png", "--size", "800x600", "--data", "/tmp/d",
                    "--launch", "50:45"},
                   o);
  ASSERT_FALSE(err) << *err;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.frames, 90);
  EXPECT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[1].first, 30);
  EXPECT_EQ(o.screenshots[1].second, "b.png");
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_TRUE(o.sizeGiven);
  EXPECT_EQ(o.extra, (std::vector<std::string>{"--launch", "50:45"}));
}

TEST(Options, FewerFlashesIsSetOnlyWhenAsked) {
  const std::vector<std::pair<std::vector<std::string>, std::optional<bool>>> cases = {
      {{}, std::nullopt},
      {{"--fewer-flashes"}, true},
      {{"--fewer-flashes=on"}, true},
      {{"--fewer-flashes=off"}, false},
  };
  for (const auto& [args, expected] : cases) {
    Options o;
    ASSERT_FALSE(parse(args, o));
    EXPECT_EQ(o.fewerFlashes, expected) << (args.empty() ? "(none)" : args.front());
  }
}

TEST(Options, MistakesAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--frames"},                               // missing value
      {"--headless", "--frames", "-3"},           // negative
      {"--headless", "--size", "800"},            // no height
      {"--headless", "--screenshot", "x:a.png"},  // bad frame
      {"--trace", "t.jsonl"},                     // needs --headless
      {"--headless", "--record", "r.txt"},        // recording is for the window
      {"--bogus"},
      {"--fewer-flashes=maybe"},
  };
  for (const auto& c : cases) {
    Options o;
    EXPECT_TRUE(parse(c, o)) << c.front();
  }
}

}  // namespace
}  // namespace engine
