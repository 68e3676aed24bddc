#pragma once

#include "skyhop/screens/parts/animations/CutinAnimation.h"

namespace skyhop {

// Brugo topples over and the flier is slowed: a slow-down sign drops below
// the ground line. Ends without its callback.
class Anim_Crash_Brugo : public CutinAnimation {
 public:
  Anim_Crash_Brugo(SpriteManager& spriteManager, SoundManager& soundManager);
  static const cutin::CutinScript& table();
};

}  // namespace skyhop
