/*
 * Answers a hit by swapping the standing image for the crash cut-in and passing e to the game's
 * changeVector. A guarded hit runs the same crash and lays the failed guard's cut-in over it. The
 * completion callbacks are empty, so on this side it is reset that clears the cut-ins away.
 */
#include "skyhop/screens/parts/characters/Character_Brugo.h"

#include "engine/display/Image.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Brugo.h"
#include "skyhop/screens/parts/animations/Anim_LirraBlockFail.h"
#include "skyhop/utils/SoundManager.h"

namespace skyhop {

Character_Brugo::Character_Brugo(GameManager& gm)
    : MainCharacterCode(gm, "Brugo", -0.166667, 1,
                        {.crashmaxX = 217.9, .blockmaxX = 217.9, .specialmaxX = {}, .combomaxX = {}}) {
  addStandImage("brugo_stand", 15);
  crashAnimation = engine::make<Anim_Crash_Brugo>(*gm.spriteManager, *gm.soundManager);
  blockFailAnimation = engine::make<Anim_LirraBlockFail>(*gm.spriteManager, *gm.soundManager);
  // The two pointers differ in type, so each is converted to NodePtr for the braced list to hold
  // both.
  for (const auto& cutIn : {engine::NodePtr(crashAnimation), engine::NodePtr(blockFailAnimation)}) {
    cutIn->visible = false;
    addChild(cutIn);
  }
}

void Character_Brugo::reset() {
  crashAnimation->visible = false;
  blockFailAnimation->visible = false;
  standImage->visible = true;
}

void Character_Brugo::doCrash(double, double, double, bool) {
  standImage->visible = false;
  crashAnimation->visible = true;
  crashAnimation->startAnimation([] {});
  gm.soundManager->playCrashBrugo();
  gm.changeVector(e);
  gm.slowDown2(30, 1);
}

void Character_Brugo::doBlock(double vx, double vy, double p) {
  // The guard is spent at once, while a BlockingCharacter keeps it up until its cut-in has played.
  gm.Lirra = false;
  doCrash(vx, vy, p);
  gm.soundManager->playCrashBrugoBlock();
  blockFailAnimation->visible = true;
  blockFailAnimation->startAnimation([] {});
}

}  // namespace skyhop
