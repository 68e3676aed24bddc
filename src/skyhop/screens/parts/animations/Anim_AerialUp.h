#pragma once

#include "skyhop/screens/parts/animations/CutinAnimation.h"

namespace skyhop {

// The launcher's bike strikes the flier from below: it comes up and knocks the flier upwards.
class Anim_AerialUp : public CutinAnimation {
 public:
  Anim_AerialUp(SpriteManager& spriteManager, SoundManager& soundManager, Back_Effects& back_Effects);
  static const cutin::CutinScript& table();
};

}  // namespace skyhop
