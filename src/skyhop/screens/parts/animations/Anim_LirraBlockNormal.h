#pragma once

#include "skyhop/screens/parts/animations/CutinAnimation.h"

namespace skyhop {

// Lirra blocks the flier at another character: a panel and five ghosts of
// her slide in, stand, and slide on while fading.
class Anim_LirraBlockNormal : public CutinAnimation {
 public:
  Anim_LirraBlockNormal(SpriteManager& spriteManager, SoundManager& soundManager);
  static const cutin::CutinScript& table();

  // While set the cut-in holds its frame: it neither counts nor moves.
  bool pause = false;

 protected:
  bool held() const override { return pause; }
};

}  // namespace skyhop
