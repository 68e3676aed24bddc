/*
 * Plays the pair's four cut-ins on a real flight, frame by frame, and compares their pictures with
 * hand-written tables. Each row of kPlays becomes one test: start() freezes the flight and sets
 * the reaction off, toFrame() advances it, and expectKeysAt() checks the keys against the cut-in
 * as it stands. After the last frame the test checks that the cut-in took itself down, and then
 * reads the sounds back from the harness's trace. The expected values are tied to the default
 * HitState, from which the flier's picture starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "ComboFixture.h"
#include "KeyFrames.h"
#include "engine/core/Node.h"
#include "skyhop/utils/ScreenShaker.h"

namespace skyhop::test {
namespace {

using cutin::Prop;
using enum cutin::Prop;

struct KeyFrames {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  std::string name;
  Play play;
  // Grouped by figure, not sorted by frame; the whole list is passed in at each frame. A key on
  // the script's last frame or later is not checked, because the loop stops before it.
  std::vector<Key> keys;
  // Pairs of frame and name, in the order they are heard.
  std::vector<std::pair<int, std::string>> sounds;  // every sound of the play
  int shakeFrame;                                   // the one shake of 30, or 0
};
// gtest finds this by the argument's namespace and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const KeyFrames& k, std::ostream* os) { *os << k.name; }

// The flier meets the owner 0.2 m beyond her, 0.6 m up, turned 10 degrees:
// its picture starts at (30, -90).
constexpr double kX0 = 30, kY0 = -90, kRot0 = 10;

// Combo picture: to (target, -300) in 24 frames, two more steps, the jump
// of (20, -20), then the glide drift.
double comboX(double target, int n, double drift) {
  // The target is reached at step 24, but the picture keeps its pace for two steps more. For
  // target 275, dx is 245 / 24 = 10.208333: x is 275 at frame 24 and 295.416667 at frame 26, then
  // jumps to 315.416667 plus one drift at frame 27.
  const double dx = (target - kX0) / 24;
  return n <= 26 ? kX0 + n * dx : target + 2 * dx + 20 + (n - 26) * drift;
}
double comboY(int n) {
  // Up is negative, and both combos rise to the same height, so no target is passed. dy is -210 /
  // 24 = -8.75: y is -300 at frame 24, -317.5 at frame 26 and -339.264706 at frame 27, after the
  // jump and one drift.
  const double dy = (-300 - kY0) / 24;
  return n <= 26 ? kY0 + n * dy : -300 + 2 * dy - 20 - (n - 26) * 1.764706;
}

// Dova's special: 30 frames to x 225, 13 frames up to -525 with the jumps.
constexpr double kDovaDx = (225 - kX0) / 30, kDovaDy = (kY0 + 525) / -13.0;
// Halde's special: 41 frames to x 550 and to 100 up.
constexpr double kHaldeDx = (550 - kX0) / 41, kHaldeDy = (-100 - kY0) / 41;

// Fractions spell out where a figure is between two waypoints. Squares mark a hop: Dova peaks at
// frame 21, so at frame 11 she is 10 of 20 frames away and (100 / 400 - 1) * 275 gives -206.25.
// Likewise 121 / 441 is 11 of 21 frames after a peak, squared. Plain ratios such as 5 / 9 are even
// motion. Two shown() rows on neighbouring frames pin the exact frame of a change: the combo's
// flier picture is there at 42 and gone at 43, the frame of the hand-back.
const std::vector<KeyFrames> kPlays = {
    {"ComboDova",
     Play::ComboDova,
     {// Dova's hop: its peak, its landing, and there she stays.
      {21, "dova", X, 100},
      {21, "dova", Y, -275},
      {11, "dova", Y, (100.0 / 400 - 1) * 275},
      {41, "dova", X, 200},
      {41, "dova", Y, 0},
      {55, "dova", X, 200},
      // Halde: in place, runs in, loops, falls.
      {6, "halde", X, 0},
      {7, "halde", X, -400},
      {7, "halde", Y, -150},
      {12, "halde", X, -400 + 5.0 / 11 * 400},
      {18, "halde", Y, 0},
      {19, "halde", X, -25.980352659815274},
      {19, "halde", Y, -38.66432812728013},
      {23, "halde", X, 182.23034179937736},
      {23, "halde", Y, -317.5856773029403},
      {23, "halde", Rotation, 225},
      {26, "halde", X, 275},
      {26, "halde", Y, -275},
      {35, "halde", X, 350},
      {35, "halde", Y, -300},
      {46, "halde", X, 425},
      {46, "halde", Y, -225},
      {57, "halde", X, 500},
      {57, "halde", Y, 0},
      {60, "halde", X, 500},
      // The flier picture.
      {1, "morv", X, comboX(275, 1, 0)},
      {1, "morv", Rotation, kRot0 + 15},
      {24, "morv", X, 275},
      {24, "morv", Y, -300},
      {27, "morv", X, comboX(275, 27, 1.764706)},
      {27, "morv", Y, comboY(27)},
      {42, "morv", Rotation, kRot0 + 26 * 15 + 16 * 3},
      shown(42, "morv"),
      shown(43, "morv", false),
      {50, "morv", X, comboX(275, 50, 1.764706)},
      // The decorations, at their waypoints and between them.
      shown(1, "yellow"),
      {5, "yellow", Scale, 0.6},
      {20, "yellow", Scale, 1},
      {28, "yellow", X, 300},
      {28, "yellow", Y, -325},
      {28, "yellow", Scale, 0.2},
      {37, "yellow", Scale, 1.6},
      {57, "yellow", Scale, 1.6},
      shown(58, "yellow", false),
      {1, "boost", X, 52},
      {1, "boost", SkewX, 10},
      {1, "boost", SkewY, -8.8},
      {13, "boost", X, 219},
      {13, "boost", Y, -308.5},
      {24, "boost", X, 275},
      {28, "boost", Scale, 0.03},
      {28, "boost", Y, 0},
      {40, "boost", X, 431.5},
      {47, "boost", Y, -275},
      {3, "zubaaan", Rotation, 97.5},
      {9, "zubaaan", X, 25},
      {20, "zubaaan", Rotation, 0},
      {28, "zubaaan", X, 417},
      {28, "zubaaan", Rotation, 135},
      {46, "zubaaan", X, 261 - 10.0 / 21 * 79},
      {57, "zubaaan", Scale, 1.8},
      shown(58, "zubaaan", false)},
     {{1, "playPats"}, {5, "playExplosion1"}, {50, "playCrashVessa"}},
     5},
    {"ComboHalde",
     Play::ComboHalde,
     {{21, "dova", X, 175},
      {21, "dova", Y, -175},
      {41, "dova", X, 350},
      {41, "dova", Y, 0},
      {7, "halde", X, -375},
      {7, "halde", Y, -125},
      {19, "halde", X, 34.375},
      {19, "halde", Y, -34.375},
      {26, "halde", X, 275},
      {26, "halde", Y, -275},
      {26, "halde", Rotation, 0},
      {46, "halde", X, 350 + 11.0 / 21 * 125},
      {46, "halde", Y, -300 + 121.0 / 441 * 300},
      {56, "halde", X, 475},
      {56, "halde", Y, 0},
      {60, "halde", X, 475},
      {24, "morv", X, 250},
      {24, "morv", Y, -300},
      {30, "morv", X, comboX(250, 30, 3.235294)},
      {30, "morv", Y, comboY(30)},
      {42, "morv", Rotation, kRot0 + 26 * 15 + 16 * 3},
      {13, "boost", X, 219},
      {28, "zubaaan", Y, -383}},
     {{1, "playPats"}, {5, "playExplosion1"}, {50, "playCrashVessa"}},
     50},
    {"SpecialDova",
     Play::SpecialDova,
     {// Up, flipping once, down, then the mirrored dash.
      {8, "figure", Y, -225},
      {8, "figure", ScaleX, std::cos(3.141593)},
      {15, "figure", Y, -450},
      {20, "figure", Y, -450 + 5.0 / 9 * 450},
      {24, "figure", Y, 0},
      {25, "figure", ScaleX, -1},
      {25, "figure", X, 37.5},
      {25, "figure", Y, -21.875},
      {32, "figure", X, 300},
      {32, "figure", Y, -175},
      {50, "figure", X, 300},
      // The picture: rises with her by the jumps, falls 525 in 9 frames.
      {1, "morv", X, kX0 + kDovaDx},
      {3, "morv", Y, kY0 + 3 * kDovaDy},
      {4, "morv", Y, kY0 + 4 * kDovaDy - 50},
      {15, "morv", Y, kY0 + 15 * kDovaDy - 100},
      {24, "morv", Y, kY0 + 15 * kDovaDy - 100 + 9 * 58.333333},
      {32, "morv", Y, kY0 + 15 * kDovaDy - 100 + 9 * 58.333333},
      {32, "morv", X, kX0 + 32 * kDovaDx},
      {32, "morv", Rotation, kRot0 + 480},
      shown(32, "morv"),
      {33, "morv", X, kX0 + 32 * kDovaDx + 25},
      shown(33, "morv", false),
      {40, "morv", X, kX0 + 32 * kDovaDx + 25},
      // Decorations.
      shown(2, "splash1", false),
      shown(3, "splash1"),
      {3, "splash1", X, 25},
      {3, "splash1", Y, -175},
      {3, "splash1", Rotation, 180},
      {10, "splash1", Scale, 1.3},
      shown(14, "splash1", false),
      {28, "splash1", X, 225},
      {28, "splash1", Y, -100},
      {30, "splash1", Scale, 0.4},
      {50, "splash1", Scale, 0.9},
      shown(57, "splash1"),
      {8, "splash2", Scale, 0.2 + 2.0 / 5 * 1.1},
      {6, "splash2", Y, -300},
      {16, "splash3", Scale, 1.3},
      {11, "splash3", Y, -450},
      {28, "boost", X, 352},
      {30, "boost", X, 352 + 2.0 / 5 * 111},
      {47, "boost", Y, -140},
      {56, "boost", Alpha, 0.5},
      shown(57, "boost", false),
      {34, "zubaaan", X, 250},
      {36, "zubaaan", Scale, 1},
      shown(56, "zubaaan"),
      shown(57, "zubaaan", false)},
     {{29, "playPats"}},
     0},
    {"SpecialHalde",
     Play::SpecialHalde,
     {{7, "figure", X, 200},
      {13, "figure", X, 400},
      {19, "figure", Y, -6.0 / 11 * 125},
      {24, "figure", Y, -125},
      {30, "figure", X, 467.59716760357844},
      {30, "figure", Y, -210.82346942735495},
      {30, "figure", Rotation, 196.36363636363635},
      {35, "figure", X, 575},
      {35, "figure", Y, 0},
      {60, "figure", X, 575},
      {3, "morv", X, kX0 + 3 * kHaldeDx + 50},
      {20, "morv", X, kX0 + 20 * kHaldeDx + 125},
      {42, "morv", X, kX0 + 42 * kHaldeDx + 150},
      {42, "morv", Y, kY0 + 42 * kHaldeDy},
      {42, "morv", Rotation, kRot0 + 210},
      shown(43, "morv", false),
      {11, "splash3", X, 375},
      {11, "splash3", Y, -100},
      {28, "splash1", X, 625},
      {28, "boost", X, 652},
      {47, "boost", X, 913},
      {36, "zubaaan", X, 600},
      {57, "zubaaan", X, 550}},
     {{29, "playPats"}},
     0},
};

// The fixture is built anew for each row, so no play starts on a flight that another has changed.
class PairCutin : public ComboFlight, public ::testing::WithParamInterface<KeyFrames> {};

TEST_P(PairCutin, KeyFramesMatchItsTables) {
  const KeyFrames& k = GetParam();
  // Uses the default HitState: 0.2 m ahead and 0.6 m up, at 150 units a metre, are the (30, -90)
  // of kX0 and kY0, and its rot is kRot0. Changing those defaults means changing the constants
  // too.
  start(k.play);
  CutinAnimation& c = cutin(k.play);
  const int last = c.script().lastFrame;
  // One frame at a time, since the keys are compared with the cut-in's present state, which cannot
  // be wound back.
  for (int f = 1; f <= last; ++f) {
    toFrame(f);
    // The last frame still has to run for the checks after the loop, but its figures are gone, so
    // there are no keys to compare.
    if (f == last) break;  // taken down
    // The loops' six-digit constants meet their ends to 1e-5.
    ASSERT_NO_FATAL_FAILURE(expectKeysAt(c, k.keys, f, 1e-5));
    // Frames start at 1, so a shakeFrame of 0 never matches.
    if (f == k.shakeFrame) {
      EXPECT_EQ(gm.screenShaker->amount, 30) << "frame " << f;
    }
  }
  EXPECT_FALSE(c.playing());
  EXPECT_EQ(c.numChildren(), 0);
  // A play without a shake must not have left one running.
  if (k.shakeFrame == 0) {
    EXPECT_FALSE(gm.screenShaker->shaking());
  }

  // Sounds, by the frame of the play they came in.
  std::vector<std::pair<int, std::string>> heard;
  const auto& lines = h.traceLines();
  for (int f = 1; f <= last; ++f)
    for (const std::string& name : soundsIn(lines.at(static_cast<size_t>(startFrame + f - 2))))
      heard.emplace_back(f, name);
  // Compares the whole list, so an extra, missing, late or reordered sound fails.
  EXPECT_EQ(heard, k.sounds);
}

INSTANTIATE_TEST_SUITE_P(Plays, PairCutin, ::testing::ValuesIn(kPlays),
                         [](const auto& i) { return i.param.name; });

}  // namespace
}  // namespace skyhop::test
