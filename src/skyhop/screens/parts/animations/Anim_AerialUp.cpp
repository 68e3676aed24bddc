/*
 * Same arrangement as the downward strike but with the mirrored table; since that table is
 * derived, a change of timing belongs in the shared script.
 */
#include "skyhop/screens/parts/animations/Anim_AerialUp.h"

#include "skyhop/screens/parts/animations/AerialScript.h"

namespace skyhop {

Anim_AerialUp::Anim_AerialUp(SpriteManager& spriteManager, SoundManager& soundManager,
                             Back_Effects& back_Effects)
    : CutinAnimation(table(), Services::of(spriteManager, soundManager, back_Effects)) {}

const cutin::CutinScript& Anim_AerialUp::table() { return cutin::aerialUpScript(); }

}  // namespace skyhop
