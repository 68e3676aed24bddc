#pragma once

#include "skyhop/screens/parts/animations/CutinAnimation.h"

namespace skyhop {

// Lirra tries to block and is too late: four figures close in on where she
// ends up. The last pose stays until the owner hides the cut-in.
class Anim_LirraBlockFail : public CutinAnimation {
 public:
  Anim_LirraBlockFail(SpriteManager& spriteManager, SoundManager& soundManager);
  static const cutin::CutinScript& table();
};

}  // namespace skyhop
