/*
 * Binds the downward strike's table to the sprite, sound and background-effect services; the
 * playing itself is inherited, and the table outlives each instance because it is static.
 */
#include "skyhop/screens/parts/animations/Anim_AerialDown.h"

#include "skyhop/screens/parts/animations/AerialScript.h"

namespace skyhop {

Anim_AerialDown::Anim_AerialDown(SpriteManager& spriteManager, SoundManager& soundManager,
                                 Back_Effects& back_Effects)
    : CutinAnimation(table(), Services::of(spriteManager, soundManager, back_Effects)) {}

const cutin::CutinScript& Anim_AerialDown::table() { return cutin::aerialDownScript(); }

}  // namespace skyhop
