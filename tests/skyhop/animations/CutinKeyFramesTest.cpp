/*
 * Compares cut-in animations, frame by frame, with tables of expected positions, scales,
 * rotations, alphas and visibility. Each table entry names a cut-in, whose row in cutinCases()
 * says how to build and start it and how many frames to run. Two further tests cover what the
 * tables do not: the last frame of Grondel's angle text, which is over once its elements are taken
 * down, and the mirror relation between the two aerial cut-ins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "CutinCases.h"
#include "CutinWorld.h"
#include "KeyFrames.h"
#include "engine/display/Image.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Grondel.h"

namespace skyhop::test {
namespace {

using namespace cutin;
using enum Prop;

// One cut-in with the values to check at chosen frames. Keys tend to come in pairs around a
// change: in Lirra, "lirra1" is hidden at frame 12 and shown at 13, which pins the switch to a
// single frame. In Dova, the boost is at 150 + 4 * 22.6 = 240.4 in frame 4 and at 263 in frame 5,
// and its equal X in frames 18 and 19 shows that it has come to rest.
struct KeyFrames {
  // Must be a name in cutinCases(), or the lookup throws. It also becomes part of the test's name,
  // so it may hold only letters and digits and must not occur twice.
  std::string cutin;
  std::vector<Key> keys;
};

void PrintTo(const KeyFrames& k, std::ostream* os) { *os << k.cutin; }

class KeyFramesOf : public ::testing::TestWithParam<KeyFrames> {
 protected:
  // Created anew for each table entry, so no cut-in sees what an earlier one left behind.
  CutinWorld w;
};

// Frame 0 is the start itself and is not compared here; the loop asks for frames 1 to lastFrame,
// so keys belong in that range.
TEST_P(KeyFramesOf, MatchItsTable) {
  const CutinCase& k = cutinCase(GetParam().cutin);
  auto c = k.make(w);
  // The callback is empty because only the pictures matter in this test.
  w.startInFrame([&] { k.start(*c, {}); });
  for (int f = 1; f <= k.lastFrame; ++f) {
    w.frame();
    // The tolerance is tight enough to tell the animation's own shortened steps from exact
    // fractions. Lirra's first ghost fades by 14 * 0.0666666, which differs from fourteen
    // fifteenths by about 0.0000009, far more than 1e-9. Expected values must therefore be written
    // with the same shortened step. The macro ends the test at the first frame with a fatal
    // failure, which would otherwise only leave the helper.
    ASSERT_NO_FATAL_FAILURE(expectKeysAt(*c, GetParam().keys, f, 1e-9));
  }
}

// Long additions of inexact steps: the expected values are the sums.
const std::vector<KeyFrames> kKeyFrames = {
    {"Lirra",
     {{6, "through", X, 200},
      {6, "lirranormal", X, 99.999996},
      {7, "lirranormal", X, 100},
      shown(12, "lirranormal"),
      shown(12, "lirra1", false),
      shown(13, "lirranormal", false),
      shown(13, "lirra1"),
      shown(13, "andrun"),
      shown(15, "lirra2", false),
      shown(16, "lirra2"),
      shown(25, "lirra5"),
      {25, "andrun", X, 378},
      {26, "andrun", X, 395},
      {27, "through", Alpha, 0.25},
      // All five ghosts at about one fifteenth.
      {27, "lirra1", Alpha, 1 - 14 * 0.0666666},
      {27, "lirra2", Alpha, 0.8 - 11 * 0.0666666},
      {27, "lirra3", Alpha, 0.6 - 8 * 0.0666666},
      {27, "lirra4", Alpha, 0.4 - 5 * 0.0666666},
      {27, "lirra5", Alpha, 0.2 - 2 * 0.0666666},
      {27, "lirra1", X, 100 + 14 * 16.666666},
      {27, "lirra5", X, 500 + 2 * 16.666666}}},
    {"BlockNormal",
     {{5, "block", X, 37},
      {5, "lirra5", X, -100},
      {5, "lirra3", Alpha, 0.6},
      {6, "block", Alpha, 1},
      {6, "lirra2", X, 50},
      {12, "lirra4", X, -50},
      {16, "lirra1", X, 240},
      {16, "lirra2", X, 230},
      {16, "lirra3", X, 220},
      {16, "lirra4", X, 210},
      {16, "lirra5", X, 200},
      {16, "lirra1", Alpha, 0.2},
      {16, "lirra2", Alpha, 0.16},
      {16, "lirra3", Alpha, 0.12},
      {16, "lirra4", Alpha, 0.08},
      {16, "lirra5", Alpha, 0.04},
      {16, "block", Alpha, 0.2}}},
    {"BlockFail",
     {shown(1, "lirra2", false),
      shown(2, "lirra2"),
      shown(3, "lirra3"),
      shown(3, "ballon", false),
      shown(4, "lirra4"),
      shown(4, "ballon"),
      {6, "lirra1", X, -325 + 2 * 66.66666},
      {6, "lirra4", X, -125},
      {7, "lirra4", X, -125},
      shown(7, "lirra1", false),
      shown(7, "lirra3", false),
      // The last pose, left on view.
      {8, "ballon", X, -91.66668},
      {8, "lirra4", Y, 20},
      shown(8, "ballon"),
      shown(8, "lirra4")}},
    {"Quenna",
     {{4, "stopSign", ScaleX, 0.9},
      {4, "stopSign", ScaleY, 1.1},
      {5, "stopSign", ScaleX, 1},
      {5, "stopSign", ScaleY, 1},
      {9, "stopSign", ScaleX, 1.5},
      {9, "stopSign", ScaleY, 0.5},
      {12, "stopSign", ScaleX, 1.05},
      {12, "stopSign", ScaleY, 0.95},
      {12, "stopSign", Y, -218.24},
      {12, "quennaCatch", Y, 28.8},
      {13, "stopSign", Y, -218.24},
      shown(13, "stopSign"),
      shown(13, "quennaCatch")}},
    {"Dova",
     {{1, "pwnChar", Y, 90},
      shown(1, "boost"),
      {4, "boost", X, 150 + 4 * 22.6},
      {4, "boost", Scale, 0.81},
      {4, "zubaaan", Rotation, 75},
      {5, "boost", X, 263},
      {5, "boost", Y, -78},
      {5, "boost", Scale, 1},
      {5, "zubaaan", Y, -187},
      {5, "zubaaan", Rotation, 60},
      {7, "yellowsplash", Scale, 0.2 + 7 * 0.1},
      {8, "yellowsplash", Scale, 1},
      {8, "zubaaan", X, 75},
      {8, "zubaaan", Rotation, 15},
      {9, "zubaaan", X, 50},
      {9, "zubaaan", Y, -62},
      {9, "zubaaan", Scale, 0.9},
      {9, "zubaaan", Rotation, 0},
      {18, "boost", X, 263 + 13 * 10.7143},
      {18, "boost", Y, -78 - 13 * 2.643},
      {19, "boost", X, 263 + 13 * 10.7143},
      {29, "zubaaan", X, 0},
      {29, "zubaaan", Y, -37},
      {29, "zubaaan", Scale, 0.9 + 20 * 0.125},
      {29, "boost", SkewX, 10},
      {29, "boost", SkewY, -8.8}}},
    {"Vessa", {{1, "pwnChar", Y, 20}, {1, "pwnChar", X, 0}}},
    {"Halde", {{1, "pwnChar", Y, 100}, {1, "pwnChar", X, 0}}},
    {"Grondel",
     {{5, "grondelDerp", Rotation, 20},
      {5, "grondelDerp", X, -20},
      {5, "grondelDerp", Y, 25},
      {6, "grondelDerp", Rotation, 24},
      {6, "grondelDerp", X, -24},
      {8, "angleText", Rotation, 320},
      {8, "angleText", Y, -300 - 8 * 5.55555555},
      {8, "angleText", Scale, 0.04 + 8 * 0.106666},
      {9, "angleText", Rotation, 0},
      {9, "angleText", Y, -350},
      {9, "angleText", Scale, 1},
      {10, "grondelDerp", X, -28.8},
      {10, "grondelDerp", Rotation, 33.6},
      {10, "yellowsplash", Scale, 1.2},
      {11, "grondelDerp", Rotation, 48},
      {11, "grondelDerp", X, -30},
      {16, "grondelDerp", X, -35},
      {16, "grondelDerp", Y, 30 + 5 * 0.3333},
      {16, "grondelDerp", Rotation, 48 + 5 * 4.6666},
      {17, "grondelDerp", X, -37},
      {17, "grondelDerp", Y, 32},
      {19, "grondelDerp", X, -29},
      {19, "grondelDerp", Rotation, 76 + 2 * 4.6666},
      {20, "grondelDerp", Rotation, 90},
      {20, "grondelDerp", X, -25},
      {20, "grondelDerp", Y, 25},
      {27, "angleText", Scale, 1},
      {35, "angleText", Scale, 1 - 8 * 0.106666},
      {35, "angleText", Rotation, -320}}},
    {"Brugo",
     {{5, "slowDown", Y, -312.5},
      {5, "slowDown", Scale, 0.84},
      {6, "slowDown", Y, -350},
      {6, "slowDown", Scale, 1},
      {20, "brugoDerp", Rotation, 90},
      shown(16, "death", false),
      shown(17, "death"),
      {17, "death", Y, -95},
      {25, "death", Y, -95 - 8 * 12.222},
      {26, "death", Y, -205},
      {29, "slowDown", Y, -350 + 9 * 53.7},
      {29, "slowDown", Rotation, 81},
      {30, "slowDown", Y, 187},
      {30, "slowDown", Rotation, 90}}},
    {"AerialDown",
     {shown(12, "bexa_bike1", false),
      shown(12, "teleport", false),
      shown(13, "bexa_bike1"),
      shown(13, "teleport"),
      {20, "bexa_bike1", X, -308},
      {20, "bexa_bike1", Y, -116 + 7 * 4.75},
      {20, "bexa_bike1", ScaleX, 2.4 - 7 * 0.175},
      {20, "bexa_bike1", ScaleY, 0.02 + 7 * 0.1225},
      {20, "bexa_bike1", SkewX, 15 - 7 * 1.6666666},
      {20, "bexa_bike1", SkewY, 15 - 7 * 1.6666666},
      {20, "bexa_bike1", Rotation, 7 * 1.6666666},
      {21, "bexa_bike1", X, -290},
      {21, "bexa_bike1", Y, -78},
      {21, "bexa_bike1", Scale, 1},
      {21, "bexa_bike1", SkewY, 0},
      {21, "bexa_bike1", Rotation, 15},
      {26, "bexa_bike1", X, -290 + 5 * 32.166666666666664},
      {26, "teleport", X, -75 + 13 * 26.7857},
      shown(26, "boost", false),
      {27, "teleport", X, 300},
      {27, "bexa_bike1", X, -96},
      {27, "bexa_bike1", Y, -26},
      shown(27, "yellowsplash"),
      shown(27, "boost"),
      shown(27, "zubaaan"),
      {27, "boost", Y, 24},
      {31, "boost", Y, 24 + 4 * 15.8},
      {31, "boost", Scale, 0.05 + 4 * 0.18},
      {32, "boost", X, 196},
      {32, "boost", Y, 55},
      {32, "zubaaan", Rotation, 60},
      {34, "zubaaan", X, 75 - 2 * 33.3333333},
      {34, "yellowsplash", Scale, 0.2 + 7 * 0.1},
      {35, "yellowsplash", Scale, 1},
      {35, "zubaaan", X, -25},
      {44, "boost", Y, 55 + 12 * 5.77},
      {45, "boost", X, 331},
      {45, "boost", Y, 130},
      {53, "bexa_bike1", ScaleX, 1 + 8 * 0.3},
      {53, "bexa_bike1", SkewX, 8 * 1.6666666},
      {53, "bexa_bike1", SkewY, 8 * 1.6666666},
      {53, "teleport", Alpha, 1 - 8 * 0.1111111},
      {55, "boost", Alpha, 1 - 2 * 0.3333333},
      {55, "zubaaan", X, -25 - 20 * 2.381}}},
};

// The name generator returns the cut-in's name, so a failing table shows up by name and can be run
// alone with a filter.
INSTANTIATE_TEST_SUITE_P(Cutins, KeyFramesOf, ::testing::ValuesIn(kKeyFrames),
                         [](const auto& info) { return info.param.cutin; });

// The angle text also moves in frame 36, before the take-down: nine
// shrinking steps against eight growing ones, back to its start.
TEST(GrondelAngleText, ShrinksNineStepsBackToItsStart) {
  CutinWorld w;
  auto g = w.add<Anim_Crash_Grondel>(*w.sprites, *w.sounds);
  // Started with another angle than the table's row, which uses 30; the movement checked here is
  // expected regardless of it.
  w.startInFrame([&] { g->startAnimation(60, {}); });
  // Taken while the play is running and held as a shared pointer, because frame 36 removes the
  // elements. Without it the text could be gone before its last values are read.
  const engine::NodePtr text = g->element("angleText")->shared_from_this();
  w.frames(36);
  EXPECT_EQ(g->numChildren(), 0);
  // Nine steps down from 1 give 0.040006, next to the starting scale of 0.04. Growing takes only
  // eight such steps, to 0.893328 in frame 8, and frame 9 then sets the scale to 1.
  EXPECT_NEAR(text->scaleX, 1 - 9 * 0.106666, 1e-9);
  // This comes to about -300, the height at which the text began.
  EXPECT_NEAR(text->y, -350 + 9 * 5.55555555, 1e-9);
  // The table has -320 at frame 35, so the last step adds another -40 and completes the turn. The
  // value is read in degrees through read(), whereas the node's own rotation field holds radians.
  EXPECT_NEAR(read(*text, Rotation), -360, 1e-9);
}

// Up is Down turned over for the bike and the boost panel: same frames, same
// events, opposite vertical positions, skews and rotations; all else equal.
TEST(AerialMirror, UpIsDownTurnedOverForTheBikeAndTheBoost) {
  // Both cut-ins live in one world, so each w.frame() moves them together and their frames can be
  // compared directly.
  CutinWorld w;
  auto down = cutinCase("AerialDown").make(w);
  auto up = cutinCase("AerialUp").make(w);
  w.startInFrame([&] {
    down->startAnimation({});
    up->startAnimation({});
  });
  // Only these two change sign; the other elements must match in every value, vertical ones
  // included.
  const std::set<std::string> turned = {"bexa_bike1", "boost"};
  // Stops at 55 because frame 56 is the last of both plays and takes the elements down. Frame 0 is
  // compared before any step, which covers the starting pose as well.
  for (int f = 0; f <= 55; ++f) {
    if (f > 0) w.frame();
    // The names come from Down's script, and each of them must exist in Up as well.
    for (const ElementEntry& entry : down->script().elements) {
      const engine::Node &d = *down->element(entry.name), &u = *up->element(entry.name);
      // Applied to y, rotation and both skews. Exact equality still works for the turned elements,
      // because adding negated steps rounds to exactly the negated sum, and a negative zero
      // compares equal to zero.
      const double sign = turned.count(std::string(entry.name)) ? -1 : 1;
      const std::string at = std::string(entry.name) + " frame " + std::to_string(f);
      EXPECT_EQ(u.visible, d.visible) << at;
      // Horizontal position, scale, alpha and visibility carry no sign, since turning over
      // vertically leaves them as they are.
      EXPECT_EQ(u.x, d.x) << at;
      EXPECT_EQ(u.scaleX, d.scaleX) << at;
      EXPECT_EQ(u.scaleY, d.scaleY) << at;
      EXPECT_EQ(u.alpha(), d.alpha()) << at;
      EXPECT_EQ(u.y, sign * d.y) << at;
      EXPECT_EQ(u.rotation, sign * d.rotation) << at;
      EXPECT_EQ(u.skewX, sign * d.skewX) << at;
      EXPECT_EQ(u.skewY, sign * d.skewY) << at;
    }
  }
  // This is frame 56, after which both plays must be over at the same time.
  w.frame();
  EXPECT_FALSE(down->playing());
  EXPECT_FALSE(up->playing());
}

}  // namespace
}  // namespace skyhop::test
