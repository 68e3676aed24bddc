/*
 * Plays the special cut-ins of Quenna and Vessa in a SpecialWorld and checks where their pictures
 * are at chosen frames, which sounds and shakes come when, and how the flight is taken over and
 * handed back. playSpecial starts the cut-in by a hit inside a flight step and returns the flight
 * as it was just before, which later expectations are measured against. The tests then advance the
 * world frame by frame, frame 1 being the first after the hit. Pictures, sounds and shakes are
 * compared with tables, while the flight tests work out positions and velocities from the hit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "KeyFrames.h"
#include "SpecialWorld.h"
#include "engine/display/Image.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/CharacterController.h"
#include "skyhop/screens/parts/animations/Anim_Special_Quenna.h"
#include "skyhop/screens/parts/animations/Anim_Special_Vessa.h"
#include "skyhop/screens/parts/characters/Character_Morv.h"
#include "skyhop/screens/parts/characters/Character_Quenna.h"
#include "skyhop/screens/parts/characters/Character_Vessa.h"
#include "skyhop/utils/ScreenShaker.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop::test {
namespace {

using cutin::Prop;
using enum Prop;

// EXPECT_DOUBLE_EQ allows a difference of 4 units in the last place, so the rounding has to match:
// with a more exact pi a boost of 35 at 45 degrees would come out about 2e-6 off and fail.
constexpr double kPi = 3.141593;  // the boost's own constant

// A special as its owner plays it: hit in a flight step, the flight stilled,
// then the owner's special crash.
struct Special {
  std::string name;
  int lastFrame;
  // Looked up in a given world, since each test builds its own and the table entries outlive them
  // all.
  std::function<CutinAnimation&(CharacterController&)> cutin;
  // Calls the owner's crash directly with the hit's velocity and position, so a test needs no real
  // collision.
  std::function<void(CharacterController&, double vx, double vy, double pos)> crash;
  // Frames count from the hit, 1 being the first after it. A frame missing here is expected to be
  // silent, and the names of one frame must come in this order.
  std::map<int, std::vector<std::string>> sounds;
  std::map<int, int> shakes;  // frame → the shaker's strength at its end
};

// Parameters print as the special they name, not as an address.
void PrintTo(const Special* s, std::ostream* os) { *os << s->name; }

const Special kQuenna{
    "Quenna",
    Anim_Special_Quenna::kLastFrame,
    [](CharacterController& c) -> CutinAnimation& { return *c.char_Quenna->specialAnimation; },
    [](CharacterController& c, double vx, double vy, double pos) {
      c.char_Quenna->doCrash(vx, vy, pos, true);
    },
    {{8, {"playPats"}},
     {33, {"playPats"}},
     {58, {"playPats"}},
     {116, {"playExplosion1"}},
     {118, {"playExplosion1"}},
     {136, {"playCrashVessa"}}},
    // The second shake starts again from 50 after the first has run a step.
    {{116, 50}, {117, 49}, {118, 49}}};

const Special kVessa{
    "Vessa",
    Anim_Special_Vessa::kLastFrame,
    [](CharacterController& c) -> CutinAnimation& { return *c.char_Vessa->specialAnimation; },
    [](CharacterController& c, double vx, double vy, double pos) {
      c.char_Vessa->doCrash(vx, vy, pos, true);
    },
    {{1, {"playTeleport", "playPats", "playTjinees"}},
     {65, {"playPats"}},
     {71, {"playPats_ch2"}},
     {80, {"playExplosion1"}},
     {91, {"playExplosion2"}}},
    {{80, 30}}};

// The hit: the flier is `ahead` metres short of the owner's position.
struct Hit {
  // The flight as it was before the slow motion and the crash changed it; pos is the owner's
  // place, px plus `ahead`.
  double vx, vy, px, py, pos;
  // The trace's number for the frame of the hit, so that cut-in frame f is found in the trace at
  // frame + f.
  int64_t frame;
};

Hit playSpecial(SpecialWorld& w, const Special& s, double ahead = 0.2) {
  Hit h{};
  // The callback fills the whole struct with frame 0, and the number that afterStep returns is
  // stored after it, so this order keeps both.
  h.frame = w.afterStep([&] {
    GameManager& gm = w.gm();
    // Taken first, because slowDown and the crash alter the flight. With px 12 and the default
    // `ahead` of 0.2 the owner stands at 12.2; a negative `ahead` puts the flier past the owner
    // already.
    h = {gm.getVX(), gm.getVY(), gm.getPX(), gm.getPY(), gm.getPX() + ahead, 0};
    gm.slowDown(1000, 0);
    s.crash(w.cc(), h.vx, h.vy, h.pos);
  });
  return h;
}

// --- key frames against values worked out by hand ------------------------------

struct KeyFrames {
  const Special* special;
  std::vector<Key> keys;
};
void PrintTo(const KeyFrames& k, std::ostream* os) { *os << k.special->name; }

class SpecialKeyFrames : public ::testing::TestWithParam<KeyFrames> {};

TEST_P(SpecialKeyFrames, MatchTheTable) {
  SpecialWorld w;
  const Special& s = *GetParam().special;
  // Taken before the hit: the crash starts this same cut-in, and the object outlasts its end,
  // where the last expectations still read it.
  CutinAnimation& c = s.cutin(w.cc());
  playSpecial(w, s);
  EXPECT_TRUE(c.visible);
  // Stops one short of lastFrame, as the cut-in drops its pictures there; a key for lastFrame
  // itself would not be looked at. A fatal failure ends the test at its frame.
  for (int f = 1; f < s.lastFrame; ++f) {
    w.frame();
    ASSERT_NO_FATAL_FAILURE(expectKeysAt(c, GetParam().keys, f, 1e-6));
  }
  w.frame();
  EXPECT_FALSE(c.playing());
  EXPECT_EQ(c.numChildren(), 0);
  EXPECT_FALSE(c.visible) << "hidden by its completion";
}

// A key gives a frame, an element, a property and its value; shown gives a frame, an element and
// whether it is seen. Two shown keys on neighbouring frames pin a change: morv is hidden at 8 and
// seen at 9. Movements are pinned at their ends and sometimes between: morv's X grows by 6 a frame
// from 0 at 9, so 59 has 50 * 6 = 300. Values written as sums are a start plus the part run so
// far, as 325 + 375 * 36 / 37 for vessaStand at 110, 36 frames after 74.
const std::vector<KeyFrames> kKeyFrames = {
    {&kQuenna,
     {// The flier's picture: waits, drifts up a full turn, shoots up, drops back.
      shown(8, "morv", false),
      shown(9, "morv"),
      {9, "morv", X, 0},
      {9, "morv", Y, -75},
      {10, "morv", X, 6},
      {59, "morv", X, 300},
      {59, "morv", Y, -175},
      {59, "morv", Rotation, 360},
      {67, "morv", X, 300},
      {67, "morv", Y, -775},
      {67, "morv", Rotation, 360 + 8 * 102.857143},
      {105, "morv", Y, -775},
      {106, "morv", X, 0},
      {106, "morv", Y, -700},
      {114, "morv", Y, 0},
      {114, "morv", Rotation, 360 + 8 * 102.857143 + 8 * 60},
      shown(7, "quennaCatch"),
      shown(8, "quennaCatch", false),
      {1, "quennaCatch", X, -25},
      shown(8, "quennaHuh"),
      shown(111, "quennaHuh"),
      shown(112, "quennaHuh", false),
      shown(111, "quennaPwn", false),
      shown(112, "quennaPwn"),
      {112, "quennaPwn", X, -25},
      shown(1, "vessaPwn"),
      {1, "vessaPwn", X, -425},
      {7, "vessaPwn", X, 175},
      {8, "vessaPwn", X, 175},
      {11, "vessaPwn", X, 237.5},
      {14, "vessaPwn", X, 300},
      {14, "vessaPwn", Y, 0},
      shown(73, "vessaPwn"),
      shown(74, "vessaPwn", false),
      shown(73, "vessaStand", false),
      shown(74, "vessaStand"),
      {74, "vessaStand", X, 325},
      {110, "vessaStand", X, 325 + 375.0 * 36 / 37},
      shown(110, "vessaStand"),
      shown(111, "vessaStand", false),
      shown(26, "haldePwn", false),
      shown(27, "haldePwn"),
      {27, "haldePwn", X, 247},
      {33, "haldePwn", Y, 2},
      {40, "haldePwn", X, 317},
      {40, "haldePwn", Y, -20},
      {45, "haldePwn", X, 617},
      {45, "haldePwn", Y, -20 + 5 * 3.3333},
      shown(46, "haldePwn"),
      shown(47, "haldePwn", false),
      shown(51, "dovaPwn", false),
      shown(52, "dovaPwn"),
      {52, "dovaPwn", X, 700},
      {55, "dovaPwn", X, 543},
      {58, "dovaPwn", X, 386},
      {58, "dovaPwn", Y, 0},
      {65, "dovaPwn", X, 300},
      {65, "dovaPwn", Y, -175},
      {74, "dovaPwn", X, 250},
      {74, "dovaPwn", Y, 4},
      {80, "dovaPwn", X, 700},
      {80, "dovaPwn", Y, -150},
      shown(80, "dovaPwn"),
      shown(81, "dovaPwn", false),
      shown(1, "break"),
      {1, "break", X, -513},
      {13, "break", X, -69},
      {14, "break", X, -63},
      {14, "break", Y, -237},
      shown(64, "break"),
      shown(65, "break", false),
      shown(1, "stop"),
      {1, "stop", Y, -227},
      shown(64, "stop"),
      shown(65, "stop", false),
      shown(64, "question", false),
      shown(65, "question"),
      shown(79, "question"),
      shown(80, "question", false),
      shown(84, "excla", false),
      shown(85, "excla"),
      shown(99, "excla"),
      shown(100, "excla", false),
      // Boost text 1, twice, each time fading out.
      shown(7, "boost1", false),
      shown(8, "boost1"),
      {8, "boost1", X, 102},
      {8, "boost1", Scale, 0.2},
      {8, "boost1", SkewX, 10},
      {8, "boost1", SkewY, -8.8},
      {13, "boost1", X, 213},
      {13, "boost1", Y, -127},
      {13, "boost1", Scale, 1},
      {20, "boost1", X, 288},
      {27, "boost1", X, 363},
      {27, "boost1", Y, -165},
      {34, "boost1", Alpha, 1},
      {35, "boost1", Alpha, 0.67},
      {36, "boost1", Alpha, 0.34},
      {37, "boost1", Alpha, 0},
      shown(37, "boost1"),
      shown(38, "boost1", false),
      {38, "boost1", Alpha, 1},
      shown(58, "boost1"),
      {58, "boost1", X, 302},
      {58, "boost1", Y, -176},
      {58, "boost1", Scale, 0.2},
      {63, "boost1", X, 413},
      {63, "boost1", Scale, 1},
      {77, "boost1", X, 450},
      {77, "boost1", Y, -337},
      {87, "boost1", Alpha, 0},
      shown(88, "boost1", false),
      // Boost text 2: its second showing is at full opacity again.
      shown(33, "boost2"),
      {33, "boost2", X, 202},
      {33, "boost2", Y, -151},
      {38, "boost2", X, 313},
      {38, "boost2", Scale, 1},
      {52, "boost2", X, 425},
      {52, "boost2", Y, -315},
      {62, "boost2", Alpha, 0},
      shown(63, "boost2", false),
      shown(112, "boost2"),
      {112, "boost2", X, 41},
      {112, "boost2", Y, 0},
      {112, "boost2", Scale, 0.2},
      {112, "boost2", Alpha, 1},
      {117, "boost2", X, 226},
      {117, "boost2", Scale, 1.7},
      {131, "boost2", X, 475},
      {131, "boost2", Y, -150},
      {141, "boost2", Alpha, 0},
      shown(111, "zubaaan", false),
      shown(112, "zubaaan"),
      {112, "zubaaan", X, 167},
      {112, "zubaaan", Scale, 0.18},
      {112, "zubaaan", Rotation, 135},
      {116, "zubaaan", Y, -237},
      {116, "zubaaan", Scale, 0.75},
      {116, "zubaaan", Rotation, 60},
      {118, "zubaaan", X, 89},
      {120, "zubaaan", X, 11},
      {120, "zubaaan", Y, -198},
      {120, "zubaaan", Rotation, 0},
      {141, "zubaaan", X, -67},
      {141, "zubaaan", Y, -158},
      {141, "zubaaan", Scale, 1.8},
      // The splash: four bursts turned 90 degrees, then one unturned.
      shown(7, "yellow", false),
      shown(8, "yellow"),
      {8, "yellow", X, 250},
      {8, "yellow", Scale, 0.2},
      {8, "yellow", Rotation, 90},
      {10, "yellow", X, 162.5},
      {10, "yellow", Scale, 0.7},
      {12, "yellow", X, 75},
      {12, "yellow", Y, -75},
      {12, "yellow", Scale, 1.1},
      {13, "yellow", X, 250},
      {13, "yellow", Y, 0},
      {13, "yellow", Scale, 0.2},
      {15, "yellow", Scale, 0.7},
      {16, "yellow", X, 162.5},
      {16, "yellow", Y, -37.5},
      {16, "yellow", Scale, 0.9},
      shown(16, "yellow"),
      shown(17, "yellow", false),
      shown(33, "yellow"),
      {33, "yellow", X, 175},
      {33, "yellow", Y, -125},
      {33, "yellow", Scale, 0.2},
      {38, "yellow", Scale, 1.35},
      shown(44, "yellow", false),
      shown(58, "yellow"),
      {58, "yellow", X, 300},
      {58, "yellow", Y, -225},
      {63, "yellow", Scale, 1.35},
      shown(69, "yellow", false),
      {111, "yellow", Rotation, 90},
      shown(112, "yellow"),
      {112, "yellow", Rotation, 0},
      {112, "yellow", X, 50},
      {112, "yellow", Y, -100},
      {112, "yellow", Scale, 0.35},
      {120, "yellow", Scale, 1.6},
      {141, "yellow", Scale, 1.6}}},
    {&kVessa,
     {shown(1, "vessaPwn"),
      {1, "vessaPwn", X, 0},
      shown(51, "vessaPwn"),
      shown(52, "vessaPwn", false),
      // Three ninja copies.
      shown(51, "ninja1", false),
      shown(52, "ninja1"),
      shown(52, "ninja2"),
      shown(52, "ninja3"),
      {52, "ninja1", X, 0},
      {52, "ninja2", Alpha, 0.8},
      {52, "ninja3", Alpha, 0.6},
      {52, "ninja1", Alpha, 1},
      {63, "ninja1", X, 11 * 20.833333},
      {63, "ninja2", X, 11 * 16.666666},
      {63, "ninja3", X, 137.5},
      {100, "ninja3", X, 137.5},
      {109, "ninja1", X, 450},
      {109, "ninja2", X, 400},
      {109, "ninja3", X, 350},
      {121, "ninja1", X, 534},
      {121, "ninja2", X, 532},
      {121, "ninja3", X, 530},
      {122, "ninja1", X, 550},
      shown(121, "ninja2"),
      shown(122, "ninja2", false),
      shown(122, "ninja3", false),
      shown(126, "ninja1"),
      shown(127, "ninja1", false),
      // The summon text unfolds and folds away.
      shown(1, "summon"),
      {1, "summon", X, -12},
      {1, "summon", Y, -275},
      {1, "summon", ScaleY, 0},
      {1, "summon", SkewY, 180},
      {4, "summon", ScaleY, 0.33},
      {4, "summon", SkewY, 120},
      {5, "summon", ScaleY, 0.58},
      {6, "summon", ScaleY, 0.83},
      {6, "summon", SkewY, 30},
      {7, "summon", ScaleY, 1},
      {7, "summon", SkewY, 0},
      {20, "summon", ScaleX, 1},
      {31, "summon", ScaleY, 1},
      {31, "summon", SkewX, 0},
      {33, "summon", ScaleY, 0.66},
      {33, "summon", SkewX, 60},
      {34, "summon", ScaleY, 0.33},
      {34, "summon", SkewX, 120},
      {35, "summon", ScaleY, 0},
      {35, "summon", SkewX, 180},
      shown(35, "summon"),
      shown(36, "summon", false),
      // The sword swings down, always the same way round.
      shown(9, "sword", false),
      shown(10, "sword"),
      {10, "sword", Alpha, 0},
      {10, "sword", Rotation, 90},
      {13, "sword", Rotation, 90 - 180.0 * 3 / 7},
      {17, "sword", Alpha, 1},
      {17, "sword", Rotation, -90},
      {26, "sword", X, 250},
      {26, "sword", Y, -350},
      {26, "sword", Rotation, -180},
      {31, "sword", X, 225},
      {31, "sword", Y, -400},
      {31, "sword", Rotation, -270},
      {36, "sword", X, 175},
      {36, "sword", Rotation, -360},
      {41, "sword", X, 125},
      {41, "sword", Y, -350},
      {41, "sword", Rotation, -450},
      {46, "sword", X, 75},
      {46, "sword", Y, -225},
      {46, "sword", Rotation, -540},
      {51, "sword", X, 25},
      {51, "sword", Y, -25},
      {51, "sword", Rotation, -720},
      shown(51, "sword"),
      shown(52, "sword", false),
      shown(1, "zubaaan"),
      {1, "zubaaan", X, 150},
      {1, "zubaaan", Y, -137},
      {1, "zubaaan", Scale, 0.12},
      {1, "zubaaan", Rotation, 135},
      {5, "zubaaan", Y, -187},
      {5, "zubaaan", Scale, 0.5},
      {5, "zubaaan", Rotation, 60},
      {9, "zubaaan", X, 50},
      {9, "zubaaan", Y, -162},
      {9, "zubaaan", Scale, 1},
      {9, "zubaaan", Rotation, 0},
      {30, "zubaaan", X, 0},
      {30, "zubaaan", Y, -137},
      shown(30, "zubaaan"),
      shown(31, "zubaaan", false),
      shown(78, "zubaaan", false),
      shown(79, "zubaaan"),
      {79, "zubaaan", X, 480},
      {79, "zubaaan", Y, -137},
      {79, "zubaaan", Scale, 0.2},
      {79, "zubaaan", Rotation, 135},
      {83, "zubaaan", Y, -211},
      {83, "zubaaan", Scale, 0.8},
      {87, "zubaaan", X, 323},
      {87, "zubaaan", Scale, 1.4},
      {87, "zubaaan", Rotation, 0},
      {108, "zubaaan", X, 245},
      {108, "zubaaan", Y, -134},
      {108, "zubaaan", Scale, 1.8},
      shown(108, "zubaaan"),
      shown(109, "zubaaan", false),
      shown(1, "splash1"),
      {1, "splash1", X, 75},
      {1, "splash1", Y, -100},
      {1, "splash1", Scale, 0.25},
      {5, "splash1", Scale, 0.625},
      {9, "splash1", Scale, 1},
      shown(30, "splash1"),
      shown(31, "splash1", false),
      shown(64, "splash1"),
      {64, "splash1", X, 300},
      {64, "splash1", Y, -125},
      {64, "splash1", Scale, 0.25},
      {64, "splash1", Rotation, 90},
      {74, "splash1", Scale, 1.3},
      shown(92, "splash1"),
      shown(93, "splash1", false),
      shown(69, "splash2", false),
      shown(70, "splash2"),
      {70, "splash2", X, 325},
      {70, "splash2", Y, -25},
      {70, "splash2", Rotation, 90},
      {70, "splash2", Scale, 0.25},
      {80, "splash2", Scale, 1.3},
      shown(98, "splash2"),
      shown(99, "splash2", false),
      shown(79, "splash3"),
      {79, "splash3", X, 363},
      {79, "splash3", Y, -75},
      {79, "splash3", Scale, 0.25},
      {89, "splash3", Scale, 1.3},
      shown(108, "splash3"),
      shown(109, "splash3", false),
      shown(63, "burst1", false),
      shown(64, "burst1"),
      {64, "burst1", X, 250},
      {64, "burst1", Y, -125},
      {64, "burst1", Scale, 1},
      shown(92, "burst1"),
      shown(93, "burst1", false),
      shown(69, "burst2", false),
      shown(70, "burst2"),
      {70, "burst2", X, 275},
      {70, "burst2", Y, -25},
      shown(98, "burst2"),
      shown(99, "burst2", false),
      shown(78, "burst3", false),
      shown(79, "burst3"),
      {79, "burst3", X, 312},
      {79, "burst3", Y, -275},
      shown(108, "burst3"),
      shown(109, "burst3", false)}},
};

// The special's name takes the place of the index in the test's name; gtest allows letters, digits
// and underscores there, so a new special needs such a name.
INSTANTIATE_TEST_SUITE_P(Specials, SpecialKeyFrames, ::testing::ValuesIn(kKeyFrames),
                         [](const auto& i) { return i.param.special->name; });

// --- sounds and shakes -----------------------------------------------------------

class SpecialSounds : public ::testing::TestWithParam<const Special*> {};

TEST_P(SpecialSounds, AtTheirFramesOnly) {
  SpecialWorld w;
  const Special& s = *GetParam();
  const Hit h = playSpecial(w, s);
  // Runs through lastFrame itself, unlike the key frames, so that a sound from the completion
  // would be noticed too.
  for (int f = 1; f <= s.lastFrame; ++f) {
    w.frame();
    std::vector<std::string> played;
    for (const JsonValue& e : w.events(h.frame + f, "sound")) played.push_back(e["name"].string);
    const auto it = s.sounds.find(f);
    EXPECT_EQ(played, it == s.sounds.end() ? std::vector<std::string>{} : it->second) << "frame " << f;
    // Frames without an entry go unchecked, since a shake started at 116 is still at 49 a frame
    // later rather than gone.
    if (const auto sh = s.shakes.find(f); sh != s.shakes.end()) {
      EXPECT_EQ(w.gm().screenShaker->amount, sh->second) << "frame " << f;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Specials, SpecialSounds, ::testing::Values(&kQuenna, &kVessa),
                         [](const auto& i) { return i.param->name; });

// --- the flight: takeover and hand-back ---------------------------------------------

double boostedVX(double vx, int power, int angle) { return vx + power * std::cos(angle * kPi / 180); }
// A falling flier is thrown upwards: the sign of vy is dropped before the boost is added. With vy
// -3, power 25 and 30 degrees that gives about 3 + 12.5 = 15.5, and a rising flier at 3 gets the
// same.
double boostedVY(double vy, int power, int angle) {
  return std::abs(vy) + power * std::sin(angle * kPi / 180);
}

// Quenna: held still to frame 67, then a glide planned for 39 steps of
// 0.01 s that runs 45, and at 112 the hit's velocity back, 0.3 m on and up,
// with her boost added to it.
TEST(QuennaSpecial, HandsTheFlightBackBeforeHerBoost) {
  SpecialWorld w;
  GameManager& gm = w.gm();
  const Hit h = playSpecial(w, kQuenna, 0.2);
  const Character_Morv& flier = *w.cc().char_Morv;
  // The takeover is at 67, so this runs 66 frames and the single frame further down is the
  // takeover itself.
  w.frames(Anim_Special_Quenna::kTakeOver - 1);
  EXPECT_EQ(gm.getPX(), h.px) << "held still";
  EXPECT_TRUE(flier.hidden);
  w.frame();
  // 0.2 m to cover in 39 steps of 0.01 s is 0.2 / 0.39, about 0.513 m/s.
  EXPECT_NEAR(gm.getVX(), 0.2 / 0.39, 1e-9);
  // Without gravity and with no vertical speed the height stays at py, so the hand-back can be
  // checked against py + 0.3.
  EXPECT_EQ(gm.getVY(), 0);
  EXPECT_TRUE(gm.nogravity);
  w.frames(Anim_Special_Quenna::kHandBack - Anim_Special_Quenna::kTakeOver - 1);
  EXPECT_TRUE(flier.hidden);
  EXPECT_TRUE(gm.nogravity);
  w.frame();  // 112
  // The glide runs 45 steps, 6 more than planned, so it overshoots her by 0.2 * 6 / 39, about
  // 0.031 m; the hand-back then moves the flier 0.3 m on.
  EXPECT_NEAR(gm.getPX(), h.pos + 0.2 * 6 / 39 + 0.3, 1e-9);
  EXPECT_DOUBLE_EQ(gm.getPY(), h.py + 0.3);
  // The hit's velocity has to be back before the boost: added to the glide's instead, the boost
  // would stand on about 0.513 in place of h.vx.
  EXPECT_DOUBLE_EQ(gm.getVX(), boostedVX(h.vx, 35, 45));
  EXPECT_DOUBLE_EQ(gm.getVY(), boostedVY(h.vy, 35, 45));
  EXPECT_FALSE(gm.nogravity);
  EXPECT_FALSE(flier.hidden);
  EXPECT_TRUE(flier.visible);
  // Her slow motion is measured on the boosted velocity: half a metre in 20 steps.
  EXPECT_DOUBLE_EQ(gm.slowInterval(), 0.5 / std::hypot(gm.getVX(), gm.getVY()) / 20);
}

TEST(QuennaSpecial, AFlierAlreadyPastHerWaitsWhereItIs) {
  SpecialWorld w;
  GameManager& gm = w.gm();
  // The flier is 0.3 m past her, so the distance to glide would be negative; the speed expected
  // below is 0 rather than a glide backwards.
  const Hit h = playSpecial(w, kQuenna, -0.3);
  w.frames(Anim_Special_Quenna::kTakeOver);
  EXPECT_EQ(gm.getVX(), 0);
  w.frames(Anim_Special_Quenna::kHandBack - Anim_Special_Quenna::kTakeOver - 1);
  EXPECT_EQ(gm.getPX(), h.px);
  w.frame();
  // No glide means no overshoot: the hand-back's 0.3 m is the whole movement since the hit.
  EXPECT_DOUBLE_EQ(gm.getPX(), h.px + 0.3);
}

// Flier pictures that the player sees: shown down to the stage and on it.
int fliersOnStage(engine::Node& n) {
  // A hidden or fully transparent node hides what is under it, so its children aren't counted
  // either.
  if (!n.visible || n.alpha() <= 0) return 0;
  int count = 0;
  // Told by the texture, so the flight's own flier and the cut-in's picture of it count alike.
  if (auto* image = dynamic_cast<engine::Image*>(&n);
      image && image->texture()->name == SpriteManager::lookupName("morv_fubar")) {
    const engine::Rect r = image->bounds(nullptr);
    // Any overlap with the 700 by 400 stage counts, while touching its edge does not: a picture at
    // x -50 and 50 wide ends at 0 and adds nothing.
    count += r.x < 700 && r.x + r.width > 0 && r.y < 400 && r.y + r.height > 0;
  }
  for (const auto& c : n.children()) count += fliersOnStage(*c);
  return count;
}

// The flight's own flier stays hidden while her picture of it flies: one on
// the stage when Dova kicks it up out of view (frame 62), never two before
// the hand-back.
TEST(QuennaSpecial, ShowsOneFlierUntilTheHandBack) {
  SpecialWorld w;
  Character_Quenna& quenna = *w.cc().char_Quenna;
  // Rounded up to a whole metre, so she stands at or beyond the flier: px 12.4 gives 13 and an
  // `ahead` of 0.6. She is really moved there, while the other tests just pass a position to the
  // crash.
  const int pos = static_cast<int>(std::ceil(w.gm().getPX()));
  quenna.setPos(pos);
  playSpecial(w, kQuenna, pos - w.gm().getPX());
  for (int f = 1; f < Anim_Special_Quenna::kHandBack; ++f) {
    w.frame();
    ASSERT_LE(fliersOnStage(w.h.host.stage()), 1) << "frame " << f;
    // The limit above also accepts no flier, as the picture leaves the view for a while; without
    // this check a world that draws none at all would pass.
    if (f == 62) {
      EXPECT_EQ(fliersOnStage(w.h.host.stage()), 1);
    }
  }
}

// Vessa: the flier hangs at 0.666667 m from the start, glides from frame 65
// to 275 units beyond her by 109, and gets the hit's velocity back there,
// her boost on top of it.
class VessaSpecial : public ::testing::TestWithParam<double> {};

TEST_P(VessaSpecial, EndsTheGlide275UnitsBeyondHerAndHandsBackFirst) {
  SpecialWorld w;
  GameManager& gm = w.gm();
  // The parameter is how far short of her the flier is: with 0.3 the glide has 0.3 + 275 / 150 m
  // to go, with -0.3 it has 0.6 m less, and both must end at the same distance beyond her.
  const Hit h = playSpecial(w, kVessa, GetParam());
  const Character_Morv& flier = *w.cc().char_Morv;
  // Already so when playSpecial returns, before the cut-in's first frame.
  EXPECT_EQ(gm.getPY(), Anim_Special_Vessa::kHangHeight);
  // After frame 65 the glide has not moved the flier yet; its first step comes a frame later,
  // which leaves 44 frames until the hand-back at 109.
  w.frames(Anim_Special_Vessa::kGlide);
  EXPECT_EQ(gm.getPX(), h.px) << "held still";
  EXPECT_EQ(gm.getPY(), Anim_Special_Vessa::kHangHeight);
  EXPECT_TRUE(gm.nogravity);
  w.frames(Anim_Special_Vessa::kHandBack - Anim_Special_Vessa::kGlide - 1);
  // Unlike Quenna, she leaves the flight's own flier in view during the glide.
  EXPECT_FALSE(flier.hidden);
  w.frame();  // 109
  // Measured from her and not from the flier; 150 units make a metre, so 275 units are about 1.833
  // m.
  EXPECT_NEAR(gm.getPX(), h.pos + 275.0 / 150, 1e-9);
  EXPECT_EQ(gm.getPY(), Anim_Special_Vessa::kHangHeight);
  EXPECT_FALSE(gm.nogravity);
  EXPECT_DOUBLE_EQ(gm.getVX(), boostedVX(h.vx, 25, 30));
  EXPECT_DOUBLE_EQ(gm.getVY(), boostedVY(h.vy, 25, 30));
  // Her slow motion is measured on the restored velocity, before the boost.
  EXPECT_DOUBLE_EQ(gm.slowInterval(), std::min(0.033333, 1 / std::hypot(h.vx, h.vy) / 20));
}

// Short of her, and already past her.
INSTANTIATE_TEST_SUITE_P(Hits, VessaSpecial, ::testing::Values(0.3, -0.3));

// A pause holds the flight but not the cut-in: its changes wait in the
// flight until it resumes.
TEST(VessaSpecialPaused, PlaysToItsEndAndTheFlightTakesItUpLater) {
  SpecialWorld w;
  GameManager& gm = w.gm();
  const Hit h = playSpecial(w, kVessa);
  // Paused after the hit and before the cut-in's first frame, so the flight takes no step while
  // the cut-in runs its whole length.
  gm.togglePause();
  w.frames(Anim_Special_Vessa::kLastFrame);
  EXPECT_FALSE(w.cc().char_Vessa->specialAnimation->playing());
  // The glide and the hand-back have both come and gone, but with no step taken the position is
  // still the hit's.
  EXPECT_EQ(gm.getPX(), h.px);
  EXPECT_FALSE(gm.nogravity);
  EXPECT_DOUBLE_EQ(gm.getVX(), boostedVX(h.vx, 25, 30));
  gm.togglePause();
  // One step is enough to show it: vx holds the hit's speed plus about 21.65 from the boost, so px
  // must grow.
  w.frame();
  EXPECT_GT(gm.getPX(), h.px);
}

}  // namespace
}  // namespace skyhop::test
