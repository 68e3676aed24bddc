#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "ComboFixture.h"
#include "TraceReader.h"
#include "skyhop/screens/parts/characters/Character_Brugo.h"

namespace skyhop::test {
namespace {

constexpr double kPi = 3.141593;  // as the boost has it

// --- the specials: a glide without gravity, back at 30 m/s ---------------------

struct SpecialCase {
  std::string name;
  Play play;
  HitState hit;
  int handBack;
  double glideUnits;  // ahead of the owner, planned for glideSteps steps of 0.01 s
  int glideSteps;
  double heightAt0, heightPerMetre;  // the height after the hand-back, by the height of the hit
  double vy;
  bool gravity;
  int turn;  // of the flier picture up to the hand-back, plus what the hand-back adds
};
void PrintTo(const SpecialCase& c, std::ostream* os) { *os << c.name; }

class SpecialTakeover : public ComboFlight, public ::testing::WithParamInterface<SpecialCase> {
 protected:
  // Starts the case's special with its owner, already hit, at her place.
  MainCharacterCode& startWithOwnerHit() {
    const SpecialCase& c = GetParam();
    MainCharacterCode& owner =
        c.play == Play::SpecialDova ? static_cast<MainCharacterCode&>(*ctl.char_Dova) : *ctl.char_Halde;
    owner.setPos(static_cast<int>(kOwnerPos));
    owner.active = false;  // she has been hit
    start(c.play, c.hit);
    return owner;
  }
};

TEST_P(SpecialTakeover, GlidesAheadAndHandsBackWhereThePictureIs) {
  const SpecialCase& c = GetParam();
  start(c.play, c.hit);
  const double px0 = gm.getPX();
  EXPECT_EQ(gm.combo, c.play == Play::SpecialHalde)
      << "Halde raises it as she starts, Dova's cut-in at frame 1";

  toFrame(1);
  EXPECT_TRUE(gm.combo);
  EXPECT_TRUE(gm.nogravity);
  EXPECT_FALSE(flierShown());
  const double glide = (kOwnerPos - px0) * 150 + c.glideUnits;
  EXPECT_DOUBLE_EQ(gm.getVX(), glide / c.glideSteps / 150 / 0.01);
  EXPECT_EQ(gm.getVY(), 0);

  toFrame(c.handBack - 1);
  EXPECT_EQ(gm.getPY(), c.hit.height) << "glides at the height of the hit";
  EXPECT_TRUE(gm.nogravity);
  EXPECT_FALSE(flierShown());

  toFrame(c.handBack);
  // One step more than planned: it overshoots by one step's worth.
  EXPECT_NEAR(gm.getPX(), px0 + glide / 150 * (c.handBack - 1) / c.glideSteps, 1e-9);
  EXPECT_NEAR(gm.getPY(), c.heightAt0 - c.heightPerMetre * c.hit.height, 1e-5);
  EXPECT_EQ(gm.getVX(), 30);
  EXPECT_EQ(gm.getVY(), c.vy);
  EXPECT_EQ(gm.nogravity, !c.gravity);
  EXPECT_TRUE(flierShown());
  EXPECT_EQ(gm.rot, c.hit.rot + c.turn);
  EXPECT_DOUBLE_EQ(gm.slowInterval(), 1 / std::hypot(30, c.vy) / 20);
  EXPECT_FALSE(gm.flightHeld());

  // The velocity of the hit stays held for the partner's combo.
  gm.vpop();
  EXPECT_EQ(gm.getVX(), c.hit.vx);
  EXPECT_EQ(gm.getVY(), c.hit.vy);
}

INSTANTIATE_TEST_SUITE_P(
    Specials, SpecialTakeover,
    ::testing::Values(
        SpecialCase{
            "DovaLow", Play::SpecialDova, {.height = 0.3}, 33, 250, 30, 1.205128, 0.153846, 2, true, 485},
        SpecialCase{
            "DovaHigh", Play::SpecialDova, {.height = 1.3}, 33, 250, 30, 1.205128, 0.153846, 2, true, 485},
        // Already ahead of her: a shorter glide to the same point.
        SpecialCase{"DovaAhead",
                    Play::SpecialDova,
                    {.ahead = 1.2, .vx = 5, .vy = 3},
                    33,
                    250,
                    30,
                    1.205128,
                    0.153846,
                    2,
                    true,
                    485},
        SpecialCase{
            "HaldeLow", Play::SpecialHalde, {.height = 0.3}, 43, 700, 41, 0.682927, 0.024390, 1, false, 210},
        SpecialCase{"HaldeHigh",
                    Play::SpecialHalde,
                    {.height = 1.3, .rot = -7},
                    43,
                    700,
                    41,
                    0.682927,
                    0.024390,
                    1,
                    false,
                    210}),
    [](const auto& i) { return i.param.name; });

// The owner herself is flown past during her own glide: that is no missed
// combo, and gravity stays off until the hand-back.
TEST_P(SpecialTakeover, OwnersOwnPassingKeepsTheGlide) {
  const SpecialCase& c = GetParam();
  MainCharacterCode& owner = startWithOwnerHit();
  toFrame(c.handBack - 1);
  EXPECT_TRUE(owner.passed);
  EXPECT_TRUE(gm.nogravity);
}

// Paused through her whole glide, the flier is handed back short of her
// and passes her only later: still no missed combo, the partner's combo is
// what turns gravity back on.
TEST_P(SpecialTakeover, OwnerPassedAfterAPausedGlideIsNoMissedCombo) {
  const SpecialCase& c = GetParam();
  MainCharacterCode& owner = startWithOwnerHit();
  gm.togglePause();
  toFrame(c.handBack);
  gm.togglePause();
  for (int guard = 0; guard < 30 && !owner.passed; ++guard) h.frame();
  ASSERT_TRUE(owner.passed);
  EXPECT_EQ(gm.nogravity, !c.gravity);
  EXPECT_TRUE(gm.combo);
}

// --- the combos: lifted, gliding in slow motion, back with the held velocity ---

struct ComboCase {
  std::string name;
  Play play;
  double ahead;  // of the owner when the combo starts
  int power, angle;
};
void PrintTo(const ComboCase& c, std::ostream* os) { *os << c.name; }

class ComboTakeover : public ComboFlight, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboTakeover, LiftsGlidesAndHandsBackTheHeldVelocity) {
  const ComboCase& c = GetParam();
  // Held by the partner's special; the hit on the owner is another speed.
  gm.setVX(12);
  gm.setVY(-3);
  gm.vpush();
  start(c.play, {.ahead = c.ahead, .height = 0.6, .vx = 25, .vy = -8, .rot = 10});
  const double px0 = gm.getPX();

  toFrame(26);
  EXPECT_EQ(gm.getPX(), px0) << "held still since the hit";
  EXPECT_FALSE(flierShown());
  EXPECT_FALSE(gm.nogravity);

  toFrame(27);
  const double target = kOwnerPos + 2.166667;
  EXPECT_EQ(gm.getPY(), 2.333333);
  EXPECT_EQ(gm.getVY(), 0);
  EXPECT_DOUBLE_EQ(gm.getVX(), (target - px0) / 0.034);
  EXPECT_TRUE(gm.nogravity);
  EXPECT_EQ(gm.slowInterval(), 0.002);

  toFrame(43);
  EXPECT_NEAR(gm.getPX(), px0 + (target - px0) * 16 / 17, 1e-9);
  EXPECT_EQ(gm.getPY(), 2.333333);
  EXPECT_NEAR(gm.getVX(), 12 + c.power * std::cos(c.angle * kPi / 180), 1e-12);
  EXPECT_NEAR(gm.getVY(), 3 + c.power * std::sin(c.angle * kPi / 180), 1e-12);
  EXPECT_FALSE(gm.nogravity);
  EXPECT_TRUE(flierShown());
  // 26 frames of 15 degrees and 16 of 3 on top of the flier's own turn.
  EXPECT_EQ(gm.rot, 10 + 438);
  EXPECT_FALSE(gm.flightHeld());

  // The slow motion of the takeover runs on to frame 57.
  toFrame(60);
  auto dtOf = [&](int f) {
    return parseJson(h.traceLines().at(static_cast<size_t>(startFrame + f - 2)))["dt"].number;
  };
  EXPECT_LE(dtOf(44), 0.002);
  EXPECT_LE(dtOf(57), 0.002);
  EXPECT_GT(dtOf(58), 0.002);
}

INSTANTIATE_TEST_SUITE_P(Combos, ComboTakeover,
                         ::testing::Values(ComboCase{"Dova", Play::ComboDova, 0.2, 24, 45},
                                           ComboCase{"Halde", Play::ComboHalde, 0.2, 25, 60},
                                           // Behind her: faster forward; beyond the point: backwards.
                                           ComboCase{"DovaBehind", Play::ComboDova, -0.45, 24, 45},
                                           ComboCase{"HaldeBeyond", Play::ComboHalde, 3, 25, 60}),
                         [](const auto& i) { return i.param.name; });

// A pause holds the flight, not the cut-in: the takeover and the hand-back
// are applied on time, and the flight takes them up when it resumes.
TEST_F(ComboFlight, PausedComboStillHandsBack) {
  gm.setVX(12);
  gm.setVY(-3);
  gm.vpush();
  start(Play::ComboDova);
  const double px0 = gm.getPX();
  toFrame(20);
  gm.togglePause();
  toFrame(ComboCutin::kHandBack);
  EXPECT_EQ(gm.getPX(), px0);
  EXPECT_EQ(gm.getPY(), 2.333333);
  EXPECT_FALSE(gm.nogravity);
  EXPECT_NEAR(gm.getVX(), 12 + 24 * std::cos(45 * kPi / 180), 1e-12);
  EXPECT_TRUE(flierShown());
  gm.togglePause();
  h.frame();
  EXPECT_GT(gm.getPX(), px0);
}

// The hold on the flight ends with the play, however the play ends: a combo
// missed meanwhile leaves gravity as the cut-in set it.
TEST_F(ComboFlight, TheHoldEndsWithThePlay) {
  start(Play::ComboDova);
  toFrame(ComboCutin::kTakeOver);
  EXPECT_TRUE(gm.flightHeld());
  gm.comboMissed();
  EXPECT_TRUE(gm.nogravity) << "held: the glide keeps gravity off";

  // Started again halfway: one hold, handed back once.
  start(Play::ComboDova);
  toFrame(ComboCutin::kHandBack - 1);
  EXPECT_TRUE(gm.flightHeld());
  toFrame(ComboCutin::kHandBack);
  EXPECT_FALSE(gm.flightHeld());

  // Taken down with the world before its hand-back.
  start(Play::SpecialHalde);
  toFrame(5);
  ASSERT_TRUE(gm.flightHeld());
  cutin(Play::SpecialHalde).dispose();
  EXPECT_FALSE(gm.flightHeld());
  gm.comboMissed();
  EXPECT_FALSE(gm.nogravity);
}

// --- a combo that does not come after Halde's special -------------------------

class MissedCombo : public ComboFlight {
 protected:
  // Halde's special handed back: gravity off, combo pending.
  void afterHaldeSpecial() {
    start(Play::SpecialHalde);
    toFrame(Anim_Special_Halde::kHandBack);
    ASSERT_TRUE(gm.nogravity);
    ASSERT_TRUE(gm.combo);
  }
};

TEST_F(MissedCombo, DovaFlownPastBringsGravityBack) {
  afterHaldeSpecial();
  PairCharacter& dova = *ctl.char_Dova;
  dova.setPos(static_cast<int>(gm.getPX()) + 3);
  for (int guard = 0; guard < 60 && !dova.passed; ++guard) {
    EXPECT_TRUE(gm.nogravity);
    h.frame();
  }
  ASSERT_TRUE(dova.passed);
  EXPECT_FALSE(gm.nogravity);
  EXPECT_TRUE(gm.combo) << "still there for whoever is hit next";
}

TEST_F(MissedCombo, AnotherCharacterUsesItUpAndGravityComesBack) {
  afterHaldeSpecial();
  gm.togglePause();  // only the steps made here move the characters
  gm.hitenabled = true;
  Character_Brugo& brugo = *ctl.char_Brugo;
  brugo.setPos(static_cast<int>(gm.getPX()) + 3);
  constexpr double kScale = 75;
  brugo.moveIt((brugo.hitminX + brugo.hitmaxX) / 2, 0.7, 30, 1, kScale,
               CharacterController::leftViewBound(kScale), CharacterController::rightViewBound(kScale));
  EXPECT_FALSE(gm.combo);
  EXPECT_FALSE(gm.nogravity);
  EXPECT_NEAR(gm.getVX(), 30 * 0.7, 1e-12) << "and Brugo crashes as without it";
}

}  // namespace
}  // namespace skyhop::test
