/*
 * Turns a hit into a guard for the next one: doCrash raises gm.Lirra and plays the cut-in, with no
 * change to the velocity. The doBlock methods of other characters lower the flag again.
 */
#include "skyhop/screens/parts/characters/Character_Lirra.h"

#include "engine/display/Image.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Lirra.h"

namespace skyhop {

Character_Lirra::Character_Lirra(GameManager& gm)
    : MainCharacterCode(gm, "Lirra", 0.166667, 0.833333,
                        {.crashmaxX = 0, .blockmaxX = {}, .specialmaxX = {}, .combomaxX = {}}) {
  addStandImage("lirra_stand", 0);
  crashAnimation = engine::make<Anim_Crash_Lirra>(gm);
  addChild(crashAnimation);
}

// Restores the picture only; a guard already won stays up.
void Character_Lirra::reset() { standImage->visible = true; }

void Character_Lirra::doCrash(double, double, double, bool) {
  gm.Lirra = true;
  standImage->visible = false;
  // The cut-in shows and hides itself.
  crashAnimation->startAnimation([] {});
  gm.slowDown2(25, 1);
}

}  // namespace skyhop
