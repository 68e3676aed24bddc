/*
 * Checks when the aerial gauge lights up, what it shows, and which touches turn it into a strike.
 * The tests feed height, vertical speed and elapsed time straight to the gauge through
 * AerialWorld::feed, so the flight stays put and the numbers are exact. A strike needs a lit gauge
 * and a lifted finger, and strikeDone must follow before the gauge can light again. Upward hits
 * draw on a stock of three, the downward hit on a charge that refills with time.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "AerialWorld.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "skyhop/DesktopKeys.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/InterfaceManager.h"
#include "skyhop/screens/parts/characters/Character_Bexa.h"
#include "skyhop/screens/parts/meters/Aerial.h"
#include "skyhop/screens/parts/meters/HudButton.h"

namespace skyhop::test {
namespace {

using engine::TouchPhase;

// Node rotations are in radians, so expected angles given in degrees are multiplied by this.
constexpr double kRad = std::numbers::pi / 180;

// Upward hits used, and the charge refilled after a downward hit, before the
// step under test.
struct LitCase {
  const char* name;
  // The window runs from 3 to 10 with both edges included, and a vy of 0 counts as falling.
  double py, vy;
  bool lit;
  // Orange offers an upward hit, light blue a downward one, and grey means dark.
  uint32_t tint;  // of the title
  bool hitenabled = true;
  // False stands for a hit that has started but whose completion has not yet been reported.
  bool active = true;
  int upHitsUsed = 0;
  // Zero still spends the charge and then refills nothing; only a negative value skips the
  // downward hit.
  double refillSeconds = -1;  // < 0: no downward hit before
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const LitCase& c, std::ostream* os) { *os << c.name; }

class LitRule : public ::testing::TestWithParam<LitCase> {};

TEST_P(LitRule, LitOnlyInTheWindowWithAHitToOffer) {
  const LitCase& c = GetParam();
  AerialWorld w;
  // Each pass needs all three steps: the feed lights the gauge, the strike spends one upward hit,
  // and strikeDone readies the gauge for the next pass.
  for (int i = 0; i < c.upHitsUsed; ++i) {
    w.feed(5, -1);
    ASSERT_TRUE(w.strikes());
    w.strikeDone();
  }
  if (c.refillSeconds >= 0) {
    // A positive vy makes this strike the downward one, which empties the charge.
    w.feed(5, 1);
    ASSERT_TRUE(w.strikes());
    w.strikeDone();
    // A full charge takes three seconds, so 2.98 seconds give about 99.3 percent and the gauge
    // stays dark, while 3 seconds light it again.
    w.feed(5, 1, c.refillSeconds);
  }
  // Set only now, because the strikes above change this flag themselves.
  w.aerial().active = c.active;
  // The step is zero, so this update judges the state without adding to the charge.
  w.feed(c.py, c.vy, 0, c.hitenabled);

  const Aerial& a = w.aerial();
  EXPECT_EQ(a.lit(), c.lit);
  EXPECT_EQ(a.title()->color, c.tint);
  EXPECT_EQ(a.glow()->visible, c.lit);
  // The glow's colour and the offered direction are compared only while lit; the table expects
  // nothing of them in the dark.
  if (c.lit) {
    EXPECT_EQ(a.glow()->color, c.tint);
    EXPECT_EQ(a.offersUpward(), c.vy <= 0);
  }
  // Comes last because a successful strike changes the gauge. It also turns the game's own
  // hitenabled on, so in the hits_disabled case it is the value fed above that must keep the gauge
  // from striking.
  EXPECT_EQ(w.strikes(), c.lit);
}

constexpr uint32_t kOrange = Aerial::kOrange, kBlue = Aerial::kLightBlue, kGrey = Aerial::kGrey;

INSTANTIATE_TEST_SUITE_P(
    Gauge, LitRule,
    ::testing::Values(LitCase{"falling_at_5m", 5, -1, true, kOrange},
                      LitCase{"level_counts_as_falling", 5, 0, true, kOrange},
                      LitCase{"rising_full_charge", 5, 2, true, kBlue},
                      LitCase{"rising_at_99_percent", 5, 2, false, kGrey, true, true, 0, 2.98},
                      LitCase{"rising_at_100_percent_again", 5, 2, true, kBlue, true, true, 0, 3},
                      LitCase{"window_bottom_edge", 3, -1, true, kOrange},
                      LitCase{"window_top_edge", 10, 2, true, kBlue},
                      LitCase{"just_below_window", 2.999, -1, false, kGrey},
                      LitCase{"just_above_window", 10.001, 2, false, kGrey},
                      LitCase{"hits_disabled", 5, -1, false, kGrey, false},
                      LitCase{"hit_in_progress", 5, -1, false, kGrey, true, false},
                      LitCase{"no_upward_hit_left", 5, -1, false, kGrey, true, true, 3},
                      LitCase{"downward_after_three_upward", 5, 2, true, kBlue, true, true, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Gauge, BuiltInTheHudBelowTheAgainButton) {
  AerialWorld w;
  const Aerial& a = w.aerial();
  const HudButton& again = w.hud().againButton();
  EXPECT_EQ(a.parent(), &w.hud());
  EXPECT_EQ(a.x, 10);
  // The expected place is computed from the button, so the gap of 7 holds even if the button moves
  // or changes height.
  EXPECT_DOUBLE_EQ(a.y, again.y + again.height() + 7);
  EXPECT_EQ(a.scaleX, 0.6);
  EXPECT_EQ(a.scaleY, 0.6);
  // The gauge must be the HUD child directly after the pause button.
  EXPECT_EQ(w.hud().childIndex(&a), w.hud().childIndex(&w.hud().pauseButton()) + 1);

  // Starts full and dark: "100%" in black, every dagger shown.
  EXPECT_EQ(a.chargeText()->text(), "100%");
  EXPECT_EQ(a.chargeText()->color, Aerial::kBlack);
  EXPECT_TRUE(a.blueDagger()->visible);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(a.redDagger(i)->visible);
    EXPECT_EQ(a.redDagger(i)->color, kOrange);
    EXPECT_DOUBLE_EQ(a.redDagger(i)->rotation, 15 * kRad);
  }
  EXPECT_EQ(a.blueDagger()->color, kBlue);
  EXPECT_FALSE(a.lit());
  EXPECT_FALSE(a.glow()->visible);
  EXPECT_TRUE(a.listening());
}

TEST(Gauge, UpwardHitsHideTheRedDaggersRightToLeft) {
  AerialWorld w;
  const Aerial& a = w.aerial();
  for (int left = 3; left >= 1; --left) {
    w.feed(5, -1);
    ASSERT_TRUE(w.strikes()) << left;
    EXPECT_EQ(a.upHitsLeft(), left - 1);
    // With left at 3 the strike leaves two hits, so daggers 0 and 1 stay and dagger 2 goes first.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a.redDagger(i)->visible, i < left - 1) << "dagger " << i;
    EXPECT_TRUE(w.bexa().upper);
    EXPECT_TRUE(w.bexa().flyGirl);
    // Dark until the launcher has finished, even in the window.
    w.feed(5, -1);
    EXPECT_FALSE(a.lit());
    EXPECT_FALSE(w.strikes());
    w.strikeDone();
  }
  // The last strikeDone has readied the gauge again, so only the empty stock can keep it dark
  // here.
  w.feed(5, -1);
  EXPECT_FALSE(a.lit());
  EXPECT_FALSE(w.strikes()) << "no fourth upward hit";
  EXPECT_EQ(a.charge(), 100) << "upward hits leave the charge";
}

TEST(Gauge, DownwardHitEmptiesTheChargeWhichRefillsInTheWindow) {
  AerialWorld w;
  const Aerial& a = w.aerial();
  const auto& text = *a.chargeText();
  w.feed(5, 2);
  ASSERT_TRUE(w.strikes());
  EXPECT_FALSE(w.bexa().upper);
  EXPECT_FALSE(a.blueDagger()->visible);
  EXPECT_EQ(a.charge(), 0);
  EXPECT_EQ(a.upHitsLeft(), 3);

  // The next step shows it; hits stay off until the boost.
  w.feed(5, 2, 1.0 / 30, false);
  EXPECT_EQ(text.text(), "0%");
  EXPECT_EQ(text.color, kGrey);
  w.strikeDone();

  // The rows run in order on one gauge and build on each other: 1.5 seconds give 50 percent, the
  // two rows outside the window add nothing, 1.47 more make 2.97 of 3 seconds or 99 percent, and
  // the last 0.03 fill it.
  struct Step {
    double py, seconds;
    const char* shown;
    bool full;
  } const steps[] = {
      {5, 1.5, "50%", false},   // a full charge takes three seconds in the window
      {2.5, 3, "50%", false},   // below the window nothing grows
      {11, 3, "50%", false},    // nor above it
      {5, 1.47, "99%", false},  // counts up in grey
      {5, 0.03, "100%", true},  // full: black, and the blue dagger is back
      {5, 5, "100%", true},     // and no further
  };
  for (const Step& s : steps) {
    w.feed(s.py, 2, s.seconds);
    EXPECT_EQ(text.text(), s.shown) << s.shown;
    EXPECT_EQ(text.color, s.full ? Aerial::kBlack : kGrey) << s.shown;
    EXPECT_EQ(a.blueDagger()->visible, s.full) << s.shown;
    EXPECT_EQ(a.lit(), s.full && s.py == 5) << s.shown;
  }
  EXPECT_EQ(a.charge(), 100);
}

TEST(Gauge, OnlyTheEndOfATouchStrikes) {
  AerialWorld w;
  // Unlike strikes(), touch() does not set this, so it is turned on by hand for the later change
  // to false to mean something.
  w.game().hitenabled = true;
  w.feed(5, -1);
  w.touch(TouchPhase::Began);
  EXPECT_TRUE(w.aerial().active);
  w.touch(TouchPhase::Moved, {360, 210});
  EXPECT_TRUE(w.aerial().active);
  EXPECT_TRUE(w.game().hitenabled);
  w.touch(TouchPhase::Ended, {360, 210});
  EXPECT_FALSE(w.aerial().active);
  EXPECT_FALSE(w.game().hitenabled);
  // A second finger lifted in the same gap finds the gauge dark.
  w.touch(TouchPhase::Began, AerialWorld::kAnywhere, 2);
  w.touch(TouchPhase::Ended, AerialWorld::kAnywhere, 2);
  EXPECT_EQ(w.aerial().upHitsLeft(), 2);
}

// The gauge hears the whole stage: the desktop's finger key, the far corner,
// the gauge itself.
TEST(Gauge, StrikesWhereverTheFingerIsLifted) {
  const engine::Point points[] = {DesktopKeys::kFingerPoint, {699, 399}, {40, 160}};
  for (const engine::Point p : points) {
    // A new world for each point, so that one strike cannot leave the next point a dark gauge.
    AerialWorld w;
    w.feed(5, -1);
    EXPECT_TRUE(w.strikes(p)) << p.x << "," << p.y;
  }
}

struct PauseCase {
  const char* name;
  bool paused;
  int pauseDelay;
  bool strikes;
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PausedTouch : public ::testing::TestWithParam<PauseCase> {};

// The gauge is fed, and so lit, before the pause state is set. Whatever stops the strike is then
// the pause or the remaining delay, and the "running" case proves that the same tap strikes
// without them.
TEST_P(PausedTouch, NoStrikeWhilePausedOrJustResumed) {
  const PauseCase& c = GetParam();
  AerialWorld w;
  w.feed(5, -1);
  w.game().paused = c.paused;
  w.game().pauseDelay = c.pauseDelay;
  EXPECT_EQ(w.strikes(), c.strikes);
}

INSTANTIATE_TEST_SUITE_P(Gauge, PausedTouch,
                         ::testing::Values(PauseCase{"paused", true, 0, false},
                                           PauseCase{"resumed_4_steps_left", false, 4, false},
                                           PauseCase{"resumed_1_step_left", false, 1, false},
                                           PauseCase{"running", false, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Gauge, StopsListeningWhenTheWorldGoes) {
  AerialWorld w;
  std::weak_ptr<engine::Node> gauge = w.aerial().weak_from_this();
  // Lit on purpose, so that a gauge still listening during the reset would have a hit to give.
  w.feed(5, -1);
  w.h.tapReset();
  // Drained before the check, so that a reference waiting in the pool does not keep the old gauge
  // alive.
  w.h.host.stage().drainReleasePool();
  EXPECT_TRUE(gauge.expired());
  // The new world's gauge starts full, with no strike from the reset's tap.
  EXPECT_TRUE(w.aerial().active);
  EXPECT_EQ(w.aerial().upHitsLeft(), 3);
}

}  // namespace
}  // namespace skyhop::test
