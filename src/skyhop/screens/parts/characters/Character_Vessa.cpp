/*
 * Boosts the flier on each hit that does not stop at the prompt. gm.Vessa carries the state from
 * one hit to the next: a finished crash raises it, the prompt lowers it. A special holds the
 * flight while a frame counter times the strike, the boost and its own stop.
 */
#include "skyhop/screens/parts/characters/Character_Vessa.h"

#include "engine/display/Image.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Vessa.h"
#include "skyhop/screens/parts/background/Back_Effects.h"

namespace skyhop {

namespace {
// The three frames have to keep this order, since nothing after kSpecialEnd is counted.
constexpr int kStrike = 64;
constexpr int kHandBack = 109;  // the special cut-in hands the flight back
constexpr int kSpecialEnd = 128;
}  // namespace

Character_Vessa::Character_Vessa(GameManager& gm)
    : BlockingCharacter(gm, "Vessa", 0.166667, 0.833333,
                        {.crashmaxX = 526, .blockmaxX = 245.8, .specialmaxX = 605.65, .combomaxX = {}}) {
  addStandImage("vessa_stand", 65);
  addBlockAnimation();
  crashAnimation = engine::make<Anim_Crash_Vessa>(gm);
  crashAnimation->visible = false;
  addChild(crashAnimation);
  addChild(specialAnimation);
}

bool Character_Vessa::promptArmed() const { return gm.Vessa; }

void Character_Vessa::doCrash(double, double, double p, bool special) {
  // Set ahead of the prompt test, so a hit that only prompts arms Quenna as well.
  gm.Quenna = true;
  // With the flag down, the first hit boosts and raises it. The second prompts, lowers it and
  // returns; the call after that, special or not, gets past this test and raises it again.
  if (promptArmed()) {
    prepareSpecial();
    gm.Vessa = false;
    return;
  }
  standImage->visible = false;
  if (special) {
    crashSpecial(p);
  } else {
    crashAnimation->visible = true;
    crashAnimation->startAnimation([] {});
    gm.boost(power, angle);
    gm.slowDown2(25, 1);
  }
  gm.Vessa = true;
}

void Character_Vessa::startSpecialCutIn(double p) {
  specialAnimation->visible = true;
  const auto played = [this] { crashMoviePlayed(); };
  specialAnimation->startAnimation(played, p);
}

// Runs at the end of the special only, as the plain crash passes an empty callback.
void Character_Vessa::crashMoviePlayed() {
  crashAnimation->visible = false;
  specialAnimation->visible = false;
}

void Character_Vessa::crashSpecial(double p) {
  startSpecialCutIn(p);
  gm.slowDown(1000, 0);
  ef_special.start([this](int count) {
    if (count == kStrike) {
      gm.slowDown(50, 0.01);
      gm.back_Effects->showWhite();
    }
    if (count == kHandBack) {
      gm.slowDown2(20, 1);
      gm.back_Effects->showTjineesFX();
      gm.boost(s_power, s_angle);
    }
    if (count == kSpecialEnd) ef_special.stop();
  });
}

}  // namespace skyhop
