/*
 * Redirects the flier without changing its speed. newAngle turns the incoming direction into a
 * leaving angle, and doCrash splits the old speed along it and gives the same angle to the cut-in.
 * A guarded hit drops the guard, then takes the same path with the failed guard's cut-in on top.
 */
#include "skyhop/screens/parts/characters/Character_Grondel.h"

#include <cmath>

#include "engine/display/Image.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Grondel.h"
#include "skyhop/screens/parts/animations/Anim_LirraBlockFail.h"
#include "skyhop/utils/SoundManager.h"

namespace skyhop {

namespace {
// The decimals the game was tuned with, not the full-precision ones.
constexpr double kRadiansPerDegree = 0.017453;
constexpr double kPi = 3.141593;
}  // namespace

Character_Grondel::Character_Grondel(GameManager& gm)
    : MainCharacterCode(gm, "Grondel", -0.166667, 1,
                        {.crashmaxX = 430, .blockmaxX = 430, .specialmaxX = {}, .combomaxX = {}}) {
  addStandImage("grondel_stand", 15);
  crashAnimation = engine::make<Anim_Crash_Grondel>(*gm.spriteManager, *gm.soundManager);
  blockFailAnimation = engine::make<Anim_LirraBlockFail>(*gm.spriteManager, *gm.soundManager);
  for (const auto& cutIn : {engine::NodePtr(crashAnimation), engine::NodePtr(blockFailAnimation)}) {
    cutIn->visible = false;
    addChild(cutIn);
  }
}

void Character_Grondel::reset() {
  crashAnimation->visible = false;
  blockFailAnimation->visible = false;
  standImage->visible = true;
}

// The flight angle's size, shifted by 45 and folded into 0..90, mapped onto
// 10..80.
double Character_Grondel::newAngle(double vx, double vy) {
  // Level flight gives 0 + 45 = 45, then 45 * 70 / 90 + 10 = 45 degrees. At 30 degrees the result
  // is about 68; just past 45 the sum wraps at 90 and the result drops to about 10. The absolute
  // value makes a climb and an equally steep dive leave alike.
  return std::fmod(std::abs(std::atan2(vy, vx)) / kRadiansPerDegree + 45, 90) * 70 / 90 + 10;
}

void Character_Grondel::doCrash(double vx, double vy, double, bool) {
  standImage->visible = false;
  const double a = newAngle(vx, vy);
  const double s = std::sqrt(vx * vx + vy * vy);
  // For (3, -4) the speed is 5 and the angle about 16.3, which gives roughly (4.8, 1.4). Between
  // 10 and 80 degrees both parts are positive, so a moving flier leaves forward and upward.
  gm.changeVector2(s * std::cos(a * kPi / 180), s * std::sin(a * kPi / 180));
  gm.slowDown2(36, 1);
  crashAnimation->visible = true;
  crashAnimation->startAnimation(a, [] {});
  gm.soundManager->playCrashGrondel();
}

void Character_Grondel::doBlock(double vx, double vy, double p) {
  gm.Lirra = false;
  doCrash(vx, vy, p);
  blockFailAnimation->visible = true;
  blockFailAnimation->startAnimation([] {});
  gm.soundManager->playCrashGrondelBlock();
}

}  // namespace skyhop
