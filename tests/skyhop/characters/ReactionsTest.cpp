/*
 * Checks what a reaction does to the flight: the new velocity, the end of the flight, the prompts,
 * and the flags that arm or disarm later reactions. The flight is paused, so a test sets velocity
 * and flags, places a character, hits it with hitNow and reads the result at once. A prompt needs
 * display frames for its answer and one more step for the character to act on it. Flags carry over
 * from hit to hit within a test, so the order of the hits matters.
 */
#include <cmath>
#include <numbers>

#include "CharacterFixture.h"
#include "skyhop/screens/parts/characters/Character_Brugo.h"
#include "skyhop/screens/parts/characters/Character_Grondel.h"
#include "skyhop/screens/parts/characters/Character_Morv.h"
#include "skyhop/screens/parts/characters/Character_Quenna.h"
#include "skyhop/screens/parts/characters/Character_Vessa.h"
#include "skyhop/screens/parts/characters/PairCharacter.h"

namespace skyhop::test {
namespace {

using Reactions = CharacterTest;

double degrees(double vx, double vy) { return std::atan2(vy, vx) * 180 / std::numbers::pi; }

TEST_F(Reactions, GrondelTurnsTheFlierKeepingItsSpeed) {
  struct Case {
    double in, out;
  };
  // The expected angles fit 10 + 70 * ((|in| + 45) mod 90) / 90: 30 and -30 give 10 + 70 * 75 / 90
  // = 68.333, while 45 wraps to 0 and gives 10.
  for (const Case& k : {Case{0, 45}, Case{30, 68.333}, Case{-30, 68.333}, Case{45, 10}, Case{44, 79.222}}) {
    SCOPED_TRACE(k.in);
    const double speed = 20;
    fly(speed * std::cos(k.in * std::numbers::pi / 180), speed * std::sin(k.in * std::numbers::pi / 180));
    ctl.char_Grondel->setPos(100);
    hitNow(*ctl.char_Grondel);
    EXPECT_NEAR(degrees(gm.getVX(), gm.getVY()), k.out, 0.01);
    EXPECT_NEAR(std::hypot(gm.getVX(), gm.getVY()), speed, 1e-4);
    settle();
  }
}

TEST_F(Reactions, BrugoSlowsAndTurnsUpward) {
  fly(20, -10);
  ctl.char_Brugo->setPos(100);
  hitNow(*ctl.char_Brugo);
  // Both parts are scaled by 0.7 and the fall is turned round: 20 gives 14, -10 gives 7.
  EXPECT_NEAR(gm.getVX(), 14, 1e-12);
  EXPECT_NEAR(gm.getVY(), 7, 1e-12);
}

TEST_F(Reactions, QuennaCatchEndsTheFlightWithTheFlierHidden) {
  ctl.char_Quenna->setPos(100);
  hitNow(*ctl.char_Quenna);
  EXPECT_FALSE(gm.ticking());
  EXPECT_FALSE(ctl.char_Morv->visible);
  EXPECT_TRUE(ctl.char_Morv->hidden);
  EXPECT_EQ(events("gameOver").size(), 1u);
}

TEST_F(Reactions, QuennaMetAfterABounceCatches) {
  ctl.char_Dova->setPos(100);
  hitNow(*ctl.char_Dova);
  ASSERT_TRUE(gm.Quenna);
  // One flight step into the ground.
  gm.togglePause();
  gm.slowDown(0, 0);
  // At 0.01 up and falling, the single frame with the pause lifted is enough to reach the ground,
  // which clears the flag that Dova's crash had set.
  gm.setPY(0.01);
  fly(10, -5);
  h.frame();
  gm.togglePause();
  EXPECT_FALSE(gm.Quenna);
  ctl.char_Quenna->setPos(200);
  hitNow(*ctl.char_Quenna);
  EXPECT_FALSE(gm.ticking());
}

TEST_F(Reactions, QuennaWithHerFlagRaisesThePromptAndClearsIt) {
  gm.Quenna = true;
  ctl.char_Quenna->setPos(100);
  hitNow(*ctl.char_Quenna);
  EXPECT_TRUE(ctl.char_Quenna->specialwait);
  EXPECT_FALSE(gm.Quenna);
  EXPECT_TRUE(gm.ticking());
  // Nobody touched: her catch after all.
  ASSERT_EQ(awaitDecision(), 0);
  step(*ctl.char_Quenna, 100, 0.5);
  EXPECT_FALSE(gm.ticking());
  EXPECT_EQ(reactions(), (std::vector<std::string>{"Quenna:prompt", "Quenna:crash"}));
}

// While the prompt is open she waits; a touch in time gives her special,
// seen as far as its extent, and arms her again.
TEST_F(Reactions, AConfirmedPromptGivesTheSpecialCrash) {
  auto& v = *ctl.char_Vessa;
  gm.Vessa = true;
  v.setPos(100);
  hitNow(v);
  ASSERT_EQ(gm.getSpecialStatus(), -1);
  step(v, 100, 0.5);
  EXPECT_TRUE(v.specialwait);
  ASSERT_EQ(awaitDecision({touch()}), 1);
  step(v, 100, 0.5);
  EXPECT_FALSE(v.specialwait);
  EXPECT_EQ(v.viewmaxX, 605.65);
  EXPECT_TRUE(gm.Vessa);
  EXPECT_EQ(reactions(), (std::vector<std::string>{"Vessa:prompt", "Vessa:special"}));
}

TEST_F(Reactions, VessaFirstCrashPlainThenPrompts) {
  auto& v = *ctl.char_Vessa;
  fly(10, -4);
  v.setPos(100);
  hitNow(v);
  EXPECT_FALSE(v.specialwait);
  EXPECT_TRUE(gm.Vessa);
  // 10 plus the forward part of 11 at 20 degrees, about 20.337. The rounded pi matters: the full
  // value moves the result by about 1e-7, far over the 1e-12 allowed.
  EXPECT_NEAR(gm.getVX(), 10 + 11 * std::cos(20 * 3.141593 / 180), 1e-12);
  settle();
  // Each round uses the flag armed by the crash before it: the hit spends it on the prompt, and
  // the timed-out crash sets it again.
  for (int pos : {200, 300}) {
    SCOPED_TRACE(pos);
    v.setPos(pos);
    hitNow(v);
    EXPECT_TRUE(v.specialwait);
    EXPECT_FALSE(gm.Vessa);
    // The prompt that timed out gives her plain crash, which arms her again.
    ASSERT_EQ(awaitDecision(), 0);
    step(v, pos, 0.5);
    EXPECT_FALSE(v.specialwait);
    EXPECT_TRUE(gm.Vessa);
    settle();
  }
  EXPECT_EQ(reactions(), (std::vector<std::string>{"Vessa:crash", "Vessa:prompt", "Vessa:crash",
                                                   "Vessa:prompt", "Vessa:crash"}));
}

// Placing one of the pair 10 m after the other arms the first one's special;
// flying over her disarms it.
TEST_F(Reactions, PairRuleArmsTheFirstOfThePair) {
  struct Case {
    MainCharacterCode* first;
    MainCharacterCode* second;
    bool GameManager::*flag;
  };
  for (const Case& k : {Case{ctl.char_Dova.get(), ctl.char_Halde.get(), &GameManager::Dova},
                        Case{ctl.char_Halde.get(), ctl.char_Dova.get(), &GameManager::Halde}}) {
    SCOPED_TRACE(k.first->charName);
    k.first->setPos(120);
    // lastchara is written by hand, and before the second of the pair is placed, because that
    // placement is what arms the flag.
    gm.lastchara = k.first->charName;
    k.second->setPos(130);
    EXPECT_TRUE(gm.*k.flag);
    hitNow(*k.first);
    EXPECT_TRUE(k.first->specialwait);
    EXPECT_FALSE(gm.*k.flag);

    k.first->setPos(220);
    gm.lastchara = k.first->charName;
    k.second->setPos(230);
    ASSERT_TRUE(gm.*k.flag);
    // At height 3 she is flown over without a hit, and passing clears the flag.
    step(*k.first, 221.5, 3);
    EXPECT_FALSE(gm.*k.flag);
  }
}

TEST_F(Reactions, BlockKeepsTheVelocityAndEndsSeventeenFramesLater) {
  for (MainCharacterCode* c : std::initializer_list<MainCharacterCode*>{
           ctl.char_Quenna.get(), ctl.char_Dova.get(), ctl.char_Vessa.get(), ctl.char_Halde.get()}) {
    SCOPED_TRACE(c->charName);
    gm.Lirra = true;
    // On its own this flag would make Quenna's hit open a prompt; the block goes first and does
    // not spend it.
    gm.Quenna = true;
    const bool quenna = gm.Quenna;
    fly(12, -3);
    c->setPos(100);
    hitNow(*c);
    EXPECT_EQ(gm.getVX(), 12);
    EXPECT_EQ(gm.getVY(), -3);
    EXPECT_FALSE(c->specialwait);
    if (c == ctl.char_Quenna.get()) {
      EXPECT_EQ(gm.Quenna, quenna);  // her own flag stays as it was
    }
    // The guard's flag lasts through 16 display frames and falls in the 17th, unlike a failed
    // block, where the hit itself clears it.
    h.frames(16);
    EXPECT_TRUE(gm.Lirra);
    h.frame();
    EXPECT_FALSE(gm.Lirra);
  }
}

TEST_F(Reactions, BlockFailsAtGrondelAndBrugo) {
  struct Case {
    MainCharacterCode* c;
    double inX, inY, vx, vy;
    const char* crashSound;
    const char* blockSound;
  };
  // The expected velocities are those of the plain crash: Grondel turns a level 20 to 45 degrees,
  // about 14.142 each way, and Brugo gives 14 and 7.
  for (const Case& k :
       {Case{ctl.char_Grondel.get(), 20, 0, 20 * std::cos(std::numbers::pi / 4),
             20 * std::sin(std::numbers::pi / 4), "playCrashGrondel", "playCrashGrondelBlock"},
        Case{ctl.char_Brugo.get(), 20, -10, 14, 7, "playCrashBrugo", "playCrashBrugoBlock"}}) {
    SCOPED_TRACE(k.c->charName);
    gm.Lirra = true;
    fly(k.inX, k.inY);
    k.c->setPos(100);
    hitNow(*k.c);
    EXPECT_FALSE(gm.Lirra);
    EXPECT_NEAR(gm.getVX(), k.vx, 1e-4);
    EXPECT_NEAR(gm.getVY(), k.vy, 1e-4);
    std::vector<std::string> sounds;
    // The crash sound's name is also the start of the block sound's name, so one prefix finds
    // both, in the order they were played.
    for (const auto& e : events("sound"))
      if (e["name"].string.starts_with(k.crashSound)) sounds.push_back(e["name"].string);
    EXPECT_EQ(sounds, (std::vector<std::string>{k.crashSound, k.blockSound}));
  }
}

}  // namespace
}  // namespace skyhop::test
