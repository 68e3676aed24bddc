/*
 * Ends the flight on a plain hit or sends the flier on with a special. While armed, a hit only
 * raises the prompt and disarms it, so the confirmed call that follows gets through. The special
 * then holds the flight and lets a frame counter, in step with the cut-in, time the boost.
 */
#include "skyhop/screens/parts/characters/Character_Quenna.h"

#include "engine/display/Image.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Quenna.h"
#include "skyhop/screens/parts/background/Back_Effects.h"

namespace skyhop {

namespace {
// Has to stay below kSpecialEnd, or the counter stops before the boost.
constexpr int kHandBack = 112;  // the special cut-in hands the flight back
constexpr int kSpecialEnd = 142;
}  // namespace

Character_Quenna::Character_Quenna(GameManager& gm)
    : BlockingCharacter(gm, "Quenna", -0.083333, 0.666667,
                        {.crashmaxX = -60, .blockmaxX = 245.8, .specialmaxX = 664.3, .combomaxX = {}}) {
  addStandImage("quenna_stand", 10);
  addBlockAnimation();
  crashAnimation = engine::make<Anim_Crash_Quenna>(*gm.spriteManager, *gm.soundManager);
  crashAnimation->visible = false;
  addChild(crashAnimation);
  addChild(specialAnimation);
}

// A hit on Vessa arms this, as her doCrash raises gm.Quenna.
bool Character_Quenna::promptArmed() const { return gm.Quenna; }

void Character_Quenna::doCrash(double, double, double p, bool special) {
  if (promptArmed()) {
    prepareSpecial();
    gm.Quenna = false;
    return;
  }
  standImage->visible = false;
  if (special) {
    crashSpecial(p);
  } else {
    crashNormal();
  }
}

void Character_Quenna::crashNormal() {
  crashAnimation->visible = true;
  crashAnimation->startAnimation();
  gm.gameOver(true);
}

// Its completion hides it again.
void Character_Quenna::startSpecialCutIn(double p) {
  specialAnimation->visible = true;
  specialAnimation->startAnimation([this] { specialAnimation->visible = false; }, p);
}

void Character_Quenna::crashSpecial(double p) {
  startSpecialCutIn(p);
  gm.slowDown(1000, 0);
  // The counter runs on display frames, so it goes on while the flight is held.
  ef_special.start([this](int count) {
    if (count == kHandBack) {
      gm.back_Effects->showQuennaFX();
      gm.boost(s_power, s_angle);
      gm.slowDown2(20, 0.5);
    }
    if (count == kSpecialEnd) ef_special.stop();
  });
}

}  // namespace skyhop
