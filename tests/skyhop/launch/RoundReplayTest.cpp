#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "TraceReader.h"
#include "engine/app/InputScript.h"

namespace skyhop::test {
namespace {

// Whole rounds played from an input script, as `skyhop --headless --input`
// plays one, and judged on the trace alone.

constexpr const char* kPlay = "350 372";   // on the title's play button
constexpr const char* kGauge = "350 200";  // the gauge listens to the whole stage
constexpr int kCutInFrames = 45;
constexpr int kResultsDelayFrames = 30;  // 1000 ms on the virtual clock

int64_t clockAt(int64_t frame) { return engine::Clock::virtualFrameTime(frame); }

// The gauge as the player reads it, t ms after it appeared: the launch angle
// in degrees and the power in percent.
double gaugeAngle(double t) {
  const double a = std::floor(std::fmod(t * 0.18, 180) + 0.5);
  return 90 - std::min(a, 180 - a);
}
double gaugePower(double t) {
  const double b = std::floor(std::fmod(t * 0.3, 200) + 0.5);
  return std::min(b, 200 - b) / 100 * 100;
}

struct TraceFrame {
  int64_t f = 0;
  JsonValue json;

  const JsonValue& operator[](const std::string& key) const { return json[key]; }
  std::vector<std::string> eventTypes() const {
    std::vector<std::string> out;
    for (const auto& e : json["events"].array) out.push_back(e["type"].string);
    return out;
  }
  std::optional<JsonValue> event(const std::string& type) const {
    for (const auto& e : json["events"].array)
      if (e["type"].string == type) return e;
    return std::nullopt;
  }
  std::vector<std::string> sounds() const {
    std::vector<std::string> out;
    for (const auto& e : json["events"].array)
      if (e["type"].string == "sound") out.push_back(e["name"].string);
    return out;
  }
};

// The game driven by a script that grows as the round goes on; a line is
// only ever added for a frame that has not run yet.
class Replay {
 public:
  // On the baked art, so the play button has its real size and place.
  explicit Replay(const std::string& name, uint64_t seed = 7) : h(name, 1, false, 160, SKYHOP_TEST_DATA_DIR) {
    h.rt.random.seed(seed);
    h.boot();
  }

  void at(int64_t frame, const std::string& what) {
    ASSERT_GE(frame, h.next) << "the script may not reach back";
    script_ << frame << ' ' << what << '\n';
  }

  void runTo(int64_t frame) {
    std::istringstream in(script_.str());
    const engine::InputScript script = engine::InputScript::parse(in, "round");
    while (h.next <= frame) h.frame(script.frameEvents(h.next));
  }

  // The trace so far, each line read once.
  const std::vector<TraceFrame>& trace() const {
    const auto& lines = h.traceLines();
    for (size_t i = read_.size(); i < lines.size(); ++i) {
      JsonValue j = parseJson(lines[i]);
      read_.push_back({static_cast<int64_t>(j["f"].number), std::move(j)});
    }
    return read_;
  }
  const TraceFrame& frame(int64_t f) const {
    for (const auto& t : trace())
      if (t.f == f) return t;
    ADD_FAILURE() << "no trace line for frame " << f;
    static const TraceFrame none;
    return none;
  }
  // The frames from `from` on that hold an event of this type.
  std::vector<int64_t> framesWith(const std::string& type, int64_t from = 0) const {
    std::vector<int64_t> out;
    for (const auto& t : trace())
      if (t.f >= from && t.event(type)) out.push_back(t.f);
    return out;
  }

  // Runs until an event of this type has happened, at most `limit` frames.
  std::optional<int64_t> runUntil(const std::string& type, int limit) {
    const int64_t from = h.next;
    for (int i = 0; i < limit; ++i) {
      runTo(h.next);
      const auto hits = framesWith(type, from);
      if (!hits.empty()) return hits.front();
    }
    return std::nullopt;
  }

  Harness h;

 private:
  std::ostringstream script_;
  mutable std::vector<TraceFrame> read_;
};

// One gauge from its start to the first flight step: the touch `after`
// frames after the gauge started, the release `hold` frames later.
struct Launched {
  int64_t launch = 0;
  double angle = 0, power = 0;
};

void gaugeRound(Replay& r, int64_t gaugeFrame, int after, int hold, Launched& out) {
  const int64_t down = gaugeFrame + after, up = down + hold;
  r.at(down, std::string("down ") + kGauge);
  r.at(up, std::string("up ") + kGauge);
  r.runTo(up + kCutInFrames + 1);

  const auto launches = r.framesWith("launch", gaugeFrame);
  ASSERT_EQ(launches.size(), 1u);
  out.launch = launches[0];
  // The release's gap starts the cut-in, whose frame 1 is that frame; frame 45 launches.
  EXPECT_EQ(out.launch, up + kCutInFrames - 1);
  const JsonValue e = *r.frame(out.launch).event("launch");
  out.angle = e["angle"].number;
  out.power = e["power"].number;
  const double t0 = static_cast<double>(clockAt(gaugeFrame));
  EXPECT_EQ(out.angle, gaugeAngle(static_cast<double>(clockAt(down)) - t0)) << "the arrow at the touch";
  EXPECT_EQ(out.power, gaugePower(static_cast<double>(clockAt(up)) - t0)) << "the fill at the release";

  EXPECT_EQ(r.frame(up).sounds(), (std::vector<std::string>{"playPutoYell", "playLaunchGil"}));
  EXPECT_EQ(r.frame(up + 34).sounds(), std::vector<std::string>{"playGameTune"})
      << "at the cut-in's frame 35";
  for (int64_t f = gaugeFrame; f <= out.launch; ++f) {
    const TraceFrame& t = r.frame(f);
    EXPECT_TRUE(t["dt"].isNull()) << "no flight step before the launch, frame " << f;
    if (f < out.launch) {
      EXPECT_TRUE(t["vx"].isNull()) << "frame " << f;
    }
  }
  EXPECT_FALSE(r.frame(out.launch + 1)["dt"].isNull()) << "the first step follows the cut-in's last frame";
}

TEST(RoundReplay, TitleGaugeFlightResultsAndPlayAgain) {
  Replay r("round_replay");
  const int64_t play = r.h.next + 5;
  r.at(play, std::string("down ") + kPlay);
  r.at(play + 1, std::string("up ") + kPlay);
  r.runTo(play + 1);

  // The play button acts when its touch ends: the gauge starts in that gap.
  const int64_t gauge = play + 1;
  EXPECT_EQ(r.framesWith("gauge"), std::vector<int64_t>{gauge});
  EXPECT_EQ(r.frame(gauge).event("gauge").value()["start"].number, clockAt(gauge));
  EXPECT_EQ(r.frame(gauge).sounds(), std::vector<std::string>{"playPutoLoop"});
  EXPECT_TRUE(r.frame(play)["px"].isNull()) << "no world before play";
  EXPECT_EQ(r.frame(gauge)["px"].number, 0);
  EXPECT_EQ(r.frame(gauge)["py"].number, 0.5);

  // A touch 30 frames (1000 ms) after the gauge started: straight up.
  Launched first;
  ASSERT_NO_FATAL_FAILURE(gaugeRound(r, gauge, 30, 3, first));
  EXPECT_EQ(first.angle, 90);
  EXPECT_EQ(first.power, 70);
  // launchIt flies a straight-up arrow at 89 degrees.
  const TraceFrame& launch = r.frame(first.launch);
  EXPECT_EQ(launch["vx"].number, 0.3 * 70 * std::cos(89 * std::numbers::pi / 180));
  EXPECT_EQ(launch["vy"].number, 0.3 * 70 * std::sin(89 * std::numbers::pi / 180));

  // The flight: a step in every frame until the standstill.
  const auto over = r.runUntil("gameOver", 3000);
  ASSERT_TRUE(over);
  double top = 0;
  for (int64_t f = first.launch + 1; f <= *over; ++f) {
    const TraceFrame& t = r.frame(f);
    ASSERT_FALSE(t["dt"].isNull()) << "frame " << f;
    top = std::max(top, t["py"].number);
  }
  EXPECT_GT(top, 20) << "21 m/s straight up climbs over 20 m";
  EXPECT_TRUE(r.framesWith("hit").empty()) << "nearly straight up, the flier reaches no character";
  const TraceFrame end = r.frame(*over);  // a copy: the trace grows on
  EXPECT_EQ(end["vx"].number, 0);
  EXPECT_EQ(end["vy"].number, 0);
  EXPECT_LT(end["py"].number, 0.1);
  EXPECT_EQ(r.framesWith("gameOver"), std::vector<int64_t>{*over});

  // The results, 1000 ms after the end; the world stands still meanwhile.
  r.runTo(*over + kResultsDelayFrames + 5);
  EXPECT_EQ(r.framesWith("results"), std::vector<int64_t>{*over + kResultsDelayFrames});
  for (int64_t f = *over + 1; f <= *over + kResultsDelayFrames; ++f) {
    EXPECT_TRUE(r.frame(f)["dt"].isNull()) << "frame " << f;
    EXPECT_EQ(r.frame(f)["px"].number, end["px"].number) << "frame " << f;
  }
  const JsonValue results = *r.frame(*over + kResultsDelayFrames).event("results");
  const double score = std::floor(end["px"].number * 100 + 0.5) / 100;
  EXPECT_EQ(results["score"].number, score);
  EXPECT_EQ(results["record"].number, score) << "a first flight is a record";
  EXPECT_EQ(results["duration"].number, clockAt(*over) - clockAt(first.launch));
  EXPECT_GT(results["maxHeight"].number, 20);

  // Play again: the old game goes and a new one starts straight at its gauge.
  const int64_t again = *over + kResultsDelayFrames + 10;
  r.at(again, std::string("down ") + kPlay);
  r.at(again + 1, std::string("up ") + kPlay);
  r.runTo(again + 1);
  const TraceFrame fresh = r.frame(again + 1);
  const auto types = fresh.eventTypes();
  const auto reset = std::find(types.begin(), types.end(), "reset");
  const auto restarted = std::find(types.begin(), types.end(), "gauge");
  ASSERT_NE(reset, types.end());
  ASSERT_NE(restarted, types.end());
  EXPECT_LT(reset, restarted) << "the reset builds the next gauge";
  EXPECT_EQ(r.framesWith("reset"), std::vector<int64_t>{again + 1});
  EXPECT_EQ(fresh.event("gauge").value()["start"].number, clockAt(again + 1));
  EXPECT_EQ(fresh["px"].number, 0);
  EXPECT_EQ(fresh["py"].number, 0.5);
  EXPECT_TRUE(fresh["vx"].isNull()) << "the new game has not launched";

  // A touch 8 frames after the new gauge started: 42 degrees.
  Launched second;
  ASSERT_NO_FATAL_FAILURE(gaugeRound(r, again + 1, 8, 6, second));
  EXPECT_EQ(second.angle, 42);
  EXPECT_EQ(second.power, 60);
}

// Rounds in which the flier goes past a character whose prompt is still
// open: the answer comes after the passing and still gives the reaction.
struct PendingRound {
  const char* name;
  uint64_t seed;
  int gaugeDown, gaugeUp;
  std::optional<int64_t> touch;  // the touch that answers the prompt, if any
  std::string character;
  int64_t promptFrame, decisionFrame;
  int status;
  // A touch is heard before the frame's flight step, a time-out after it.
  int64_t reactionFrame;
};

void PrintTo(const PendingRound& k, std::ostream* os) { *os << k.name; }

class PassedBeforeTheAnswer : public ::testing::TestWithParam<PendingRound> {};

TEST_P(PassedBeforeTheAnswer, TheHitGetsItsReactionAfterTheDecision) {
  const PendingRound& k = GetParam();
  Replay r(std::string("pending_") + k.name, k.seed);
  r.at(30, std::string("down ") + kPlay);
  r.at(31, std::string("up ") + kPlay);
  r.at(k.gaugeDown, std::string("down ") + kGauge);
  r.at(k.gaugeUp, std::string("up ") + kGauge);
  if (k.touch) {
    r.at(*k.touch, std::string("down ") + kGauge);
    r.at(*k.touch + 1, std::string("up ") + kGauge);
  }
  r.runTo(k.decisionFrame + 60);

  const auto prompt = r.frame(k.promptFrame).event("hit");
  ASSERT_TRUE(prompt);
  ASSERT_EQ((*prompt)["name"].string, k.character);
  ASSERT_EQ((*prompt)["reaction"].string, "prompt");
  ASSERT_EQ(r.framesWith("decision", k.promptFrame).at(0), k.decisionFrame);
  EXPECT_EQ(r.frame(k.decisionFrame).event("decision").value()["status"].number, k.status);

  // The step that reads the answer has the flier more than a metre beyond her...
  double pos = -1;
  for (int64_t f : r.framesWith("place", 0))
    if (f <= k.promptFrame && r.frame(f).event("place").value()["name"].string == k.character)
      pos = r.frame(f).event("place").value()["pos"].number;
  EXPECT_GT(r.frame(k.reactionFrame)["px"].number, pos + 1);
  // ...and gives her reaction all the same.
  EXPECT_EQ(r.framesWith("hit", k.promptFrame + 1), std::vector<int64_t>{k.reactionFrame})
      << "one reaction, none before the decision";
  const JsonValue reaction = r.frame(k.reactionFrame).event("hit").value();
  EXPECT_EQ(reaction["name"].string, k.character);
  EXPECT_EQ(reaction["reaction"].string, k.status == 1 ? "special" : "crash");
}

INSTANTIATE_TEST_SUITE_P(Seeds, PassedBeforeTheAnswer,
                         ::testing::Values(PendingRound{"Seed7VessaTimesOut", 7, 71, 78, std::nullopt,
                                                        "Vessa", 1675, 1697, 0, 1698},
                                           PendingRound{"Seed69VessaConfirmed", 69, 72, 79, 364, "Vessa", 342,
                                                        364, 1, 364}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace skyhop::test
