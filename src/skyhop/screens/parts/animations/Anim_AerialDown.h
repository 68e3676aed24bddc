#pragma once

#include "skyhop/screens/parts/animations/CutinAnimation.h"

namespace skyhop {

// The launcher's bike strikes the flier from above: it swoops in and knocks the flier downwards.
class Anim_AerialDown : public CutinAnimation {
 public:
  Anim_AerialDown(SpriteManager& spriteManager, SoundManager& soundManager, Back_Effects& back_Effects);
  static const cutin::CutinScript& table();
};

}  // namespace skyhop
