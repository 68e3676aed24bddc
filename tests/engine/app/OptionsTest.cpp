/*
 * Passes argument lists through the option parser and checks the fields they set. A returned
 * string is an error and an empty optional is success, which is why good input is asserted false
 * and bad input true. Later tests cover outputs a short run cannot reach, and how options saved in
 * a recording merge with those of the command line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Options.h"

namespace engine {
namespace {

// Puts a program name in front, as argv has one, and does so before taking pointers, because an
// insert may move the strings. The pointers stay good for the call since args lives until it
// returns. "--launch" is declared as an option the engine does not know itself; it and its value
// land in extra.
std::optional<std::string> parse(std::vector<std::string> args, Options& o) {
  args.insert(args.begin(), "skyhop");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return Options::parse(static_cast<int>(argv.size()), argv.data(), o, {"--launch"});
}

TEST(Options, HeadlessRun) {
  Options o;
  auto err = parse({"--headless", "--seed", "7", "--frames", "90", "--input", "in.txt", "--trace", "t.jsonl",
                    "--screenshot", "15:a.png", "--screenshot", "30:b.png", "--size", "800x600", "--data",
                    "/tmp/d", "--launch", "50:45"},
                   o);
  ASSERT_FALSE(err) << *err;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.frames, 90);
  // Repeated options add up in the order given, and each value splits at its colon into a frame
  // and a file name.
  EXPECT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[1].first, 30);
  EXPECT_EQ(o.screenshots[1].second, "b.png");
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_TRUE(o.sizeGiven);
  EXPECT_EQ(o.extra, (std::vector<std::string>{"--launch", "50:45"}));
}

// Dumps are taken in the window too; an output the run never reached is
// named, the first one first.
TEST(Options, DumpsAndTheOutputsARunDidNotReach) {
  Options o;
  ASSERT_FALSE(parse({"--dump", "40:a.json", "--dump", "20:b.json"}, o));
  EXPECT_FALSE(o.headless);
  ASSERT_EQ(o.dumps.size(), 2u);
  EXPECT_EQ(o.dumps[1], (std::pair<int64_t, std::string>{20, "b.json"}));
  // A run of 30 frames ends with frame 29, so the dump at 20 is taken and the one at 40 is not.
  EXPECT_EQ(o.unreached(30), "--dump 40:a.json: the run ends before frame 40 (its last frame is 29)");
  // With 41 frames the last one is frame 40, just enough for both dumps.
  EXPECT_EQ(o.unreached(41), std::nullopt);
  o.screenshots.push_back({50, "c.png"});
  // The dumps are reached by now, so the search goes on to the screenshots.
  EXPECT_EQ(o.unreached(45), "--screenshot 50:c.png: the run ends before frame 50 (its last frame is 44)");
}

// The third state, unset, must stay apart from off: a recording may fill in an unset value but may
// not override an explicit off.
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

// A recording replays alone: what it holds is taken where the command line
// is silent, and nothing that names a file or folder is taken at all.
TEST(Options, RecordedOptionsFillInWhatTheCommandLineLeavesOut) {
  Options window;
  ASSERT_FALSE(parse({"--launch", "60:45"}, window));
  std::vector<std::string> recorded;
  // Size and flash setting are passed in as values, so they are recorded though this command line
  // named neither. Each line holds the words of one option; they are joined into one flat list for
  // adopt.
  for (const auto& line : window.replayOptions(640, 360, true))
    recorded.insert(recorded.end(), line.begin(), line.end());
  EXPECT_EQ(recorded,
            (std::vector<std::string>{"--size", "640x360", "--fewer-flashes=on", "--launch", "60:45"}));

  // Silent on size, flashes and launch, so all three come from the recording.
  Options replay;
  ASSERT_FALSE(parse({"--headless"}, replay));
  ASSERT_FALSE(replay.adopt(recorded));
  EXPECT_EQ(replay.width, 640);
  EXPECT_EQ(replay.height, 360);
  EXPECT_EQ(replay.fewerFlashes, true);
  EXPECT_EQ(replay.extra, (std::vector<std::string>{"--launch", "60:45"}));

  Options given;
  ASSERT_FALSE(parse({"--headless", "--size", "800x600", "--fewer-flashes=off", "--launch", "10:20"}, given));
  ASSERT_FALSE(given.adopt(recorded));
  EXPECT_EQ(given.width, 800);
  EXPECT_EQ(given.fewerFlashes, false);
  EXPECT_EQ(given.extra, (std::vector<std::string>{"--launch", "10:20"})) << "the command line wins";

  // The first four name a file or folder; the last is an allowed option with an unreadable value.
  // A refusal must also leave the output fields empty.
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{"--data", "/home"},
                                             {"--trace", "t"},
                                             {"--screenshot", "1:a.png"},
                                             {"--dump", "1:a.json"},
                                             {"--size", "big"}}) {
    Options o;
    ASSERT_FALSE(parse({"--headless"}, o));
    EXPECT_TRUE(o.adopt(bad)) << bad.front();
    EXPECT_TRUE(o.dataDir.empty() && o.traceFile.empty() && o.screenshots.empty() && o.dumps.empty())
        << bad.front();
  }
}

}  // namespace
}  // namespace engine
