/*
 * Runs whole aerial hits through the flight, frame by frame, and compares each frame's trace line
 * with the expected timeline. A tap freezes the flier and spends ten wind-up steps, then a cut-in
 * plays; its impact frame changes the velocity and its last frame readies the gauge. Further tests
 * check which cut-in plays and that taps around a pause do not strike. The world is always lit by
 * one plain frame before the tap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "AerialWorld.h"
#include "TraceReader.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/animations/Anim_AerialDown.h"
#include "skyhop/screens/parts/animations/Anim_AerialUp.h"
#include "skyhop/screens/parts/characters/Character_Bexa.h"
#include "skyhop/screens/parts/meters/Aerial.h"

namespace skyhop::test {
namespace {

// What one frame left behind: the flight in the trace and the gauge's and
// launcher's state.
struct Seen {
  double px, py, vx, vy;
  int slowcount;
  std::vector<std::string> sounds;
  bool hitenabled, gaugeReady, launcherShown;
};

// Must be called right after a frame, since it reads the newest trace line together with the live
// game state.
Seen see(AerialWorld& w) {
  const JsonValue j = parseJson(w.h.traceLines().back());
  Seen s{j["px"].number,
         j["py"].number,
         j["vx"].number,
         j["vy"].number,
         static_cast<int>(j["slowcount"].number),
         {},
         w.game().hitenabled,
         w.aerial().active,
         w.bexa().visible};
  // Other events of the frame are skipped; the sounds keep the order of the trace.
  for (const auto& e : j["events"].array)
    if (e["type"].string == "sound") s.sounds.push_back(e["name"].string);
  return s;
}

struct HitCase {
  const char* name;
  double vy;  // at the tap
  const char* startSound;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class AerialHit : public ::testing::TestWithParam<HitCase> {};

// Frames after the tap's frame: ten wind-up steps (the tap's frame counts
// the first), then the cut-in's frames.
constexpr int kStart = 9;
// These offsets match the sound frames 27, 45 and 56 in the aerial rows of cutinCases(). Counted
// from the tap's frame they fall on 36, 54 and 65, so a retimed cut-in needs both places changed.
constexpr int kImpact = kStart + 27;
constexpr int kSecondTeleport = kStart + 45;
constexpr int kEnd = kStart + 56;

TEST_P(AerialHit, TheImpactFrameChangesTheVelocityAndTheEndReadiesTheGauge) {
  const HitCase& c = GetParam();
  const bool upward = c.vy <= 0;
  AerialWorld w;
  // The flight sets the state, and the frame after it lets the gauge see it and light up.
  w.fly(6, 8, c.vy);
  w.frame();
  ASSERT_TRUE(w.aerial().lit());
  ASSERT_EQ(w.aerial().offersUpward(), upward);

  w.frame(AerialWorld::tapInput());
  const Seen tapped = see(w);
  EXPECT_EQ(w.bexa().upper, upward);
  // Index 0 is the tap's own frame, so an index equals the number of frames since the tap.
  std::vector<Seen> after{tapped};
  // One frame beyond the end is recorded too, which shows that no further sound follows.
  for (int i = 1; i <= kEnd + 1; ++i) {
    w.frame();
    after.push_back(see(w));
  }

  const std::map<int, std::vector<std::string>> sounds = {{kStart, {c.startSound, "playTeleport"}},
                                                          {kImpact, {"playPats"}},
                                                          {kSecondTeleport, {"playTeleport"}},
                                                          {kEnd, {"kill3"}}};
  for (int i = 0; i < static_cast<int>(after.size()); ++i) {
    const auto it = sounds.find(i);
    EXPECT_EQ(after[i].sounds, it == sounds.end() ? std::vector<std::string>{} : it->second) << "frame " << i;
  }

  // Frozen from the tap up to the impact, velocity included.
  const double vx0 = 8, vy0 = tapped.vy;
  // Exact comparison is right here, because a frozen flier's values are not recomputed into
  // something merely close.
  for (int i = 0; i < kImpact; ++i) {
    EXPECT_EQ(after[i].vx, vx0) << i;
    EXPECT_EQ(after[i].vy, vy0) << i;
    EXPECT_EQ(after[i].px, tapped.px) << i;
    EXPECT_EQ(after[i].py, tapped.py) << i;
    EXPECT_FALSE(after[i].hitenabled) << i;
  }
  // The boost of 10 points along nine tenths of the flight angle, and the vertical sum is then
  // turned over. With velocity (8, -3) the angle is about -0.359, theta about -0.323, and the
  // result about (17.48, 6.17).
  const double theta = std::atan2(vy0, vx0) * 0.9;
  const Seen& hit = after[kImpact];
  EXPECT_EQ(hit.vx, vx0 + 10 * std::cos(theta));
  EXPECT_EQ(hit.vy, -(vy0 + 10 * std::sin(theta)));
  EXPECT_EQ(hit.vy > 0, upward) << "a falling flier is sent up, a rising one down";
  EXPECT_TRUE(hit.hitenabled);
  EXPECT_EQ(hit.slowcount, 35);
  // The impact frame changes only the velocity, so the position must still be the frozen one.
  EXPECT_EQ(hit.px, tapped.px) << "the boosted velocity moves the flier from the next step";
  EXPECT_GT(after[kImpact + 1].px, tapped.px);

  // The completion readies the gauge and hides the launcher.
  for (int i = 0; i < kEnd; ++i) {
    EXPECT_FALSE(after[i].gaugeReady) << i;
    EXPECT_TRUE(after[i].launcherShown) << i;
  }
  EXPECT_TRUE(after[kEnd].gaugeReady);
  EXPECT_FALSE(after[kEnd].launcherShown);
  EXPECT_FALSE(w.bexa().upAnimation->playing());
  EXPECT_FALSE(w.bexa().downAnimation->playing());
}

INSTANTIATE_TEST_SUITE_P(Flight, AerialHit,
                         ::testing::Values(HitCase{"upward_while_falling", -3, "playAerialUp"},
                                           HitCase{"downward_while_rising", 3, "playAerialDown"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AerialHit, PlaysTheCutinOfItsDirection) {
  for (const double vy : {-3.0, 3.0}) {
    AerialWorld w;
    w.fly(6, 8, vy);
    w.frame();
    w.frame(AerialWorld::tapInput());
    // Runs up to the frame in which the wind-up ends and the cut-in starts; before it there is no
    // cut-in to look at.
    for (int i = 0; i < kStart; ++i) w.frame();
    EXPECT_EQ(w.bexa().upAnimation->playing(), vy < 0) << vy;
    EXPECT_EQ(w.bexa().downAnimation->playing(), vy > 0) << vy;
  }
}

// The pause button's own taps, and taps in the four steps after a resume,
// never strike; the first tap after them does.
TEST(AerialHit, PauseButtonTapsAndTheStepsAfterAResumeDoNotStrike) {
  AerialWorld w;
  w.fly(7, 4, -0.5);
  w.frame();
  ASSERT_TRUE(w.aerial().lit());

  w.frame(AerialWorld::tapInput(w.pauseButton()));
  ASSERT_TRUE(w.game().paused);
  EXPECT_TRUE(w.aerial().active);
  w.frame(AerialWorld::tapInput());
  EXPECT_TRUE(w.aerial().active) << "a tap while paused";

  w.frame(AerialWorld::tapInput(w.pauseButton()));
  ASSERT_FALSE(w.game().paused);
  EXPECT_TRUE(w.aerial().active) << "the resuming tap";
  // The delay reaches zero after three more frames, each carrying a tap, so every one of these
  // taps falls on a step that must refuse it.
  for (int i = 0; i < 3; ++i) {
    ASSERT_GT(w.game().pauseDelay, 0);
    w.frame(AerialWorld::tapInput());
    EXPECT_TRUE(w.aerial().active) << "tap " << i << " after the resume";
  }
  ASSERT_EQ(w.game().pauseDelay, 0);
  // Checked again because the flight has moved on; if the flier had left the window, the last tap
  // would prove nothing.
  ASSERT_TRUE(w.aerial().lit());
  w.frame(AerialWorld::tapInput());
  EXPECT_FALSE(w.aerial().active);
  EXPECT_EQ(w.aerial().upHitsLeft(), 2);
}

}  // namespace
}  // namespace skyhop::test
