#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "TraceReader.h"
#include "engine/display/TextField.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/LaunchControl.h"
#include "skyhop/screens/parts/animations/Anim_Launch.h"
#include "skyhop/screens/parts/background/Back_Effects.h"

namespace skyhop::test {
namespace {

using engine::InputEvent;
using engine::TouchPhase;

constexpr double kRad = std::numbers::pi / 180;
constexpr int64_t kOpenAt = 5000;  // well after the boot frames

InputEvent touch(InputEvent::Kind kind, int id, engine::Point p) {
  InputEvent e;
  e.kind = kind;
  e.x = p.x;
  e.y = p.y;
  e.touchId = id;
  return e;
}
InputEvent down(int id = 1, engine::Point p = {350, 200}) { return touch(InputEvent::Kind::Down, id, p); }
InputEvent up(int id = 1, engine::Point p = {350, 200}) { return touch(InputEvent::Kind::Up, id, p); }

engine::Node* named(engine::Node& n, const std::string& name) {
  if (n.name == name) return &n;
  for (const auto& c : n.children())
    if (engine::Node* found = named(*c, name)) return found;
  return nullptr;
}

// The middle of the title screen's play button, in stage coordinates.
engine::Point playButton(GameManager& game) {
  engine::Node* play = named(game, "play");
  if (!play) throw std::runtime_error("no play button");
  const engine::Rect r = play->bounds(nullptr);
  return {r.x + r.width / 2, r.y + r.height / 2};
}

template <typename T>
std::shared_ptr<T> findIn(engine::Node& n) {
  for (const auto& c : n.children()) {
    if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
    if (auto t = findIn<T>(*c)) return t;
  }
  return nullptr;
}

// One frame of the trace.
struct Line {
  int64_t f = 0;
  JsonValue json;
  std::optional<JsonValue> event(const std::string& type, const std::string& name = {}) const {
    for (const auto& e : json["events"].array)
      if (e["type"].string == type && (name.empty() || e["name"].string == name)) return e;
    return std::nullopt;
  }
};

// The game at its title screen, stepped on a clock the test sets.
class GameAtTitle {
 public:
  GameAtTitle() : h(harnessName("launch_")) { h.boot(); }

  Line frameAt(int64_t ms, const std::vector<InputEvent>& input = {}) {
    h.audio.setClock(ms);
    h.loop.runFrame(h.next++, ms, input);
    clock = ms;
    return lastLine();
  }
  Line nextFrame(const std::vector<InputEvent>& input = {}) { return frameAt(clock + 33, input); }

  Line lastLine() const {
    JsonValue j = parseJson(h.traceLines().back());
    return {static_cast<int64_t>(j["f"].number), j};
  }

  // Taps the title screen's play button in the gap before a frame at `ms`;
  // the gauge starts at that clock reading.
  LaunchControl& open(int64_t ms = kOpenAt) {
    const engine::Point play = playButton(h.game());
    opened = frameAt(ms, {down(1, play), up(1, play)});
    gauge = findIn<LaunchControl>(h.game());
    if (!gauge) throw std::runtime_error("no launch gauge after play");
    return *gauge;
  }

  // A touch handled between frames, with no timer fired since the clock moved.
  void touchBetweenFrames(int64_t ms, TouchPhase phase, int id = 1) {
    h.rt.clock.set(ms);
    clock = ms;
    h.host.stage().touch(id, phase, {350, 200});
  }

  // Frames until the launch, at most `limit`; the frame that launched.
  std::optional<Line> runToLaunch(int limit = 60) {
    for (int i = 0; i < limit; ++i) {
      Line l = nextFrame();
      if (l.event("launch")) return l;
    }
    return std::nullopt;
  }

  Harness h;
  int64_t clock = 0;
  std::shared_ptr<LaunchControl> gauge;
  Line opened;
};

// --- the meters -----------------------------------------------------------------

// Touch and release times after the gauge appeared, and what they launch
// with. The touches come between frames, so no timer has caught up with the
// clock: only the handler's own reading gives these values.
struct MeterCase {
  const char* name;
  int64_t down, up;
  double angle, power;
};

void PrintTo(const MeterCase& c, std::ostream* os) { *os << c.name; }

class Meters : public ::testing::TestWithParam<MeterCase> {};

TEST_P(Meters, ReadTheClockAtTheTouches) {
  const MeterCase& c = GetParam();
  GameAtTitle g;
  LaunchControl& gauge = g.open();
  EXPECT_EQ(gauge.arrowRotation(), -90 * kRad) << "straight up from the first frame";

  g.touchBetweenFrames(kOpenAt + c.down, TouchPhase::Began);
  EXPECT_EQ(gauge.arrowRotation(), -c.angle * kRad);
  EXPECT_TRUE(gauge.releaseShown());
  EXPECT_FALSE(gauge.pressShown());
  // While held, the arrow stays and the fill pulses on the timer.
  while (g.clock + 33 < kOpenAt + c.up) {
    g.nextFrame();
    EXPECT_EQ(gauge.arrowRotation(), -c.angle * kRad);
  }
  g.touchBetweenFrames(kOpenAt + c.up, TouchPhase::Ended);
  EXPECT_DOUBLE_EQ(gauge.fillLevel() * 100, c.power);
  EXPECT_FALSE(gauge.timerRunning());
  EXPECT_FALSE(gauge.listening());

  const auto launched = g.runToLaunch();
  ASSERT_TRUE(launched);
  const JsonValue e = *launched->event("launch");
  // Whole degrees, exactly: not a radian value converted back.
  EXPECT_EQ(e["angle"].number, c.angle);
  EXPECT_DOUBLE_EQ(e["power"].number, c.power);
  EXPECT_FALSE(std::signbit(e["angle"].number)) << "a horizontal arrow launches at +0";
  if (c.angle == 90) {
    // Exactly 90 reaches launchIt, which flies at 89.
    EXPECT_EQ(e["angle"].number, 90);
    EXPECT_NEAR(std::atan2(g.h.game().getVY(), g.h.game().getVX()) / kRad, 89, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(Gauge, Meters,
                         ::testing::Values(MeterCase{"quarter_sweep", 250, 250, 45, 75},
                                           MeterCase{"full_sweep_fill_starts_full", 1000, 1000, 90, 100},
                                           MeterCase{"held_pulse_not_restarted", 1000, 1100, 90, 70},
                                           MeterCase{"horizontal", 500, 600, 0, 20},
                                           MeterCase{"sixty_degrees", 167, 200, 60, 60},
                                           MeterCase{"released_empty", 1900, 2000, 72, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- touches the gauge must not act on ------------------------------------------

TEST(GaugeTouches, IgnoresTouchesBegunBeforeIt) {
  GameAtTitle g;
  // Finger 5 is held on the play button while finger 1 taps it.
  g.frameAt(kOpenAt - 100, {down(5, playButton(g.h.game()))});
  LaunchControl& gauge = g.open();
  EXPECT_EQ(g.opened.event("gauge").value()["start"].number, kOpenAt);
  EXPECT_TRUE(gauge.listening());
  EXPECT_TRUE(gauge.pressShown());
  EXPECT_FALSE(gauge.releaseShown());

  // Ends whose begin the stage never saw leave the gauge sweeping.
  g.frameAt(kOpenAt + 33, {up(1)});
  g.frameAt(kOpenAt + 66, {up(7)});
  EXPECT_FALSE(gauge.getReady);
  EXPECT_TRUE(gauge.pressShown());

  g.frameAt(kOpenAt + 100, {down(2)});
  EXPECT_TRUE(gauge.getReady);
  // Finger 5 began before the gauge: its end launches nothing.
  g.frameAt(kOpenAt + 133, {up(5)});
  EXPECT_TRUE(gauge.getReady);
  EXPECT_FALSE(gauge.cutIn()->playing());

  g.frameAt(kOpenAt + 166, {up(2)});
  EXPECT_FALSE(gauge.getReady);
  EXPECT_TRUE(gauge.cutIn()->playing());
}

// --- a headless run ---------------------------------------------------------------

// Frames between the gauge's start and the touch, on the virtual clock.
struct SequenceCase {
  int afterFrames;
  double angle;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.afterFrames << " frames"; }

class HeadlessLaunch : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(HeadlessLaunch, LaunchesFromTheTouchFrame) {
  const SequenceCase c = GetParam();
  Harness h(harnessName("launch_"));
  h.boot();
  const int64_t start = h.next;
  const engine::Point play = playButton(h.game());
  h.frame({down(1, play), up(1, play)});

  h.frames(c.afterFrames - 1);
  h.frame({down()});
  h.frame({up()});
  // Released in the gap before this frame, whose step is the cut-in's frame 1.
  const int64_t release = h.next - 1;

  std::optional<int64_t> launchFrame, firstStep;
  JsonValue launch;
  h.frames(50);
  for (const auto& text : h.traceLines()) {
    const JsonValue j = parseJson(text);
    const auto f = static_cast<int64_t>(j["f"].number);
    for (const auto& e : j["events"].array) {
      if (e["type"].string == "gauge") {
        EXPECT_EQ(f, start) << "traced in the frame the gauge starts";
        EXPECT_EQ(e["start"].number, engine::Clock::virtualFrameTime(start));
      }
      if (e["type"].string == "launch") {
        launchFrame = f;
        launch = e;
      }
    }
    if (!firstStep && !j["dt"].isNull()) firstStep = f;
  }
  ASSERT_TRUE(launchFrame);
  EXPECT_EQ(*launchFrame, release + 44) << "at the cut-in's frame 45";
  EXPECT_EQ(launch["angle"].number, c.angle);
  EXPECT_EQ(firstStep, release + 45) << "the flight's first step follows the cut-in's last frame";
}

INSTANTIATE_TEST_SUITE_P(Gauge, HeadlessLaunch, ::testing::Values(SequenceCase{30, 90}, SequenceCase{8, 42}),
                         [](const auto& info) {
                           return "touch_after_" + std::to_string(info.param.afterFrames);
                         });

// --- the launch cut-in -------------------------------------------------------------

TEST(LaunchCutIn, FollowsItsFrameTable) {
  GameAtTitle g;
  LaunchControl& gauge = g.open();
  Anim_Launch& cut = *gauge.cutIn();
  Back_Effects& flash = *g.h.game().back_Effects;

  // The waiting scene: Morv under the bobbing target arrow.
  engine::Node* arrow = cut.waitingArrow();
  ASSERT_TRUE(arrow);
  std::vector<double> bob;
  for (int i = 0; i < 19; ++i) {
    g.nextFrame();
    bob.push_back(arrow->y);
  }
  // The bobbing began in the gauge's first frame: 17 frames down, then the jump.
  EXPECT_DOUBLE_EQ(bob[15], -174.5);
  EXPECT_EQ(bob[16], -200);
  EXPECT_DOUBLE_EQ(bob[17], -198.5);

  // Released at 250 ms + a frame: angle 45, fill of 283 ms.
  g.touchBetweenFrames(kOpenAt + 250, TouchPhase::Began);
  g.touchBetweenFrames(kOpenAt + 283, TouchPhase::Ended);
  const double angle = -45 * kRad, force = LaunchControl::fillScale(283) * 100;
  EXPECT_EQ(cut.frameCount(), 0);
  EXPECT_EQ(cut.launchAngle, angle);
  EXPECT_EQ(cut.launchForce, force);
  ASSERT_TRUE(cut.element("bexa_bike"));
  EXPECT_TRUE(cut.element("bexa_bike")->visible);
  EXPECT_EQ(cut.waitingArrow(), nullptr) << "the cut-in's own elements replace the waiting scene";
  std::vector<std::string> drawn;
  for (const auto& c : cut.children()) drawn.push_back(c.get() == cut.targetText() ? "TARGET" : c->name);
  EXPECT_EQ(drawn, (std::vector<std::string>{"firstcontact", "targetarrow", "cartoon_zubaan", "yellowsplash",
                                             "bexa_bike", "TARGET", "morv_fubar", "morv_stand"}))
      << "back to front";

  struct Row {
    int frame;
    const char* what;
    std::function<double()> get;
    double want;
  };
  auto el = [&](const char* name) { return cut.element(name); };
  auto shown = [&](const char* name) {
    return [&cut, name] { return cut.element(name)->visible ? 1.0 : 0.0; };
  };
  const std::vector<Row> rows = {
      {14, "bike x", [&] { return el("bexa_bike")->x; }, -100},
      {14, "bike y", [&] { return el("bexa_bike")->y; }, -77},
      {14, "firstcontact x", [&] { return el("firstcontact")->x; }, -720},
      {14, "no burst yet", [&] { return flash.numChildren(); }, 0},
      {15, "bike takes the angle", [&] { return el("bexa_bike")->rotation; }, angle},
      {15, "target arrow hidden", shown("targetarrow"), 0},
      {15, "morv_stand hidden", shown("morv_stand"), 0},
      {15, "TARGET hidden", [&] { return cut.targetText()->visible ? 1.0 : 0.0; }, 0},
      {15, "zubaan shown", shown("cartoon_zubaan"), 1},
      {15, "fubar shown", shown("morv_fubar"), 1},
      {15, "splash shown", shown("yellowsplash"), 1},
      {15, "burst shown", [&] { return flash.numChildren(); }, 1},
      {15, "cut-in x", [&] { return cut.x; }, 450},
      {15, "zubaan x", [&] { return el("cartoon_zubaan")->x; }, 117 - 19},
      {23, "splash scale", [&] { return el("yellowsplash")->scaleX; }, 1.4},
      {23, "zubaan scale", [&] { return el("cartoon_zubaan")->scaleY; }, 1.5},
      {23, "zubaan rotation", [&] { return el("cartoon_zubaan")->rotation / kRad; }, 135 - 16.8 * 8},
      {23, "zubaan y", [&] { return el("cartoon_zubaan")->y; }, -133 - 39.0 / 8 * 9},
      {24, "zubaan rotation", [&] { return el("cartoon_zubaan")->rotation; }, 0},
      {44, "zubaan x", [&] { return el("cartoon_zubaan")->x; }, 117 - 19 * 9 - 77.0 / 22 * 21},
      {44, "zubaan scale", [&] { return el("cartoon_zubaan")->scaleX; }, 1.5 + 0.4 / 22 * 21},
      {44, "cut-in x", [&] { return cut.x; }, 450 - 6.666667 * 29},
  };

  int tuneFrame = 0;
  for (int frame = 1; frame <= 44; ++frame) {
    const Line l = g.nextFrame();
    ASSERT_EQ(cut.frameCount(), frame);
    if (l.event("sound", "playGameTune")) tuneFrame = frame;
    if (frame == 1) {
      // The release's sounds: the yell as the cut-in starts, then the launch sound.
      std::vector<std::string> sounds;
      for (const auto& e : l.json["events"].array)
        if (e["type"].string == "sound") sounds.push_back(e["name"].string);
      EXPECT_EQ(sounds, (std::vector<std::string>{"playPutoYell", "playLaunchGil"}));
    }
    for (const Row& r : rows) {
      if (r.frame != frame) continue;
      EXPECT_NEAR(r.get(), r.want, 1e-9) << "frame " << frame << ": " << r.what;
    }
  }
  EXPECT_EQ(tuneFrame, 35) << "the game music starts at frame 35";

  // Frame 45: launch, then the take-down.
  const Line last = g.nextFrame();
  ASSERT_TRUE(last.event("launch"));
  EXPECT_NEAR(cut.x, 450 - 6.666667 * 30, 1e-9);
  EXPECT_EQ(cut.frameCount(), 0);
  EXPECT_FALSE(cut.playing());
  EXPECT_EQ(cut.numChildren(), 0) << "all pictures and the text removed";
  EXPECT_EQ(cut.targetText(), nullptr);
  EXPECT_FALSE(gauge.onStage()) << "launchIt took the gauge off the world";
  EXPECT_FALSE(gauge.listening());
}

// --- the launch loop -----------------------------------------------------------------

TEST(GaugeSound, LoopPlaysWhileTheGaugeWaitsAndEndsWithIt) {
  {
    SCOPED_TRACE("released");
    GameAtTitle g;
    LaunchControl& gauge = g.open();
    // Each 1000 ms play is followed by the next until the release.
    while (g.clock < kOpenAt + 2500) g.nextFrame();
    EXPECT_EQ(g.h.soundLog("play snd_Puto_Loop").size(), 3u);
    EXPECT_TRUE(gauge.loopPlaying());
    g.touchBetweenFrames(kOpenAt + 2500, TouchPhase::Began);
    g.touchBetweenFrames(kOpenAt + 2600, TouchPhase::Ended);
    ASSERT_TRUE(g.runToLaunch());
    for (int i = 0; i < 90; ++i) g.nextFrame();
    EXPECT_EQ(g.h.soundLog("play snd_Puto_Loop").size(), 3u);
    EXPECT_EQ(g.h.soundLog("stop snd_Puto_Loop").size(), 1u) << "the yell's stop";
    EXPECT_FALSE(gauge.loopPlaying());
  }
  {
    // Launched at once, as --launch does: the gauge goes without its cut-in.
    SCOPED_TRACE("launched directly");
    Harness h(harnessName("launch_"));
    h.launch(50, 45);
    h.frames(100);
    EXPECT_EQ(h.soundLog("play snd_Puto_Loop").size(), 1u);
    EXPECT_EQ(h.soundLog("stop snd_Puto_Loop").size(), 1u);
    EXPECT_TRUE(h.soundLog("play snd_Puto_Yell").empty());
  }
}

}  // namespace
}  // namespace skyhop::test
