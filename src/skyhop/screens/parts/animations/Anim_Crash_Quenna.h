#pragma once

#include "skyhop/screens/parts/animations/CutinAnimation.h"

namespace skyhop {

// Quenna catches the flier: a wobbling stop sign rises while she sinks. The
// last pose stays; the flight is over.
class Anim_Crash_Quenna : public CutinAnimation {
 public:
  Anim_Crash_Quenna(SpriteManager& spriteManager, SoundManager& soundManager);
  static const cutin::CutinScript& table();

  // Takes no completion callback.
  void startAnimation() { CutinAnimation::startAnimation({}); }
};

}  // namespace skyhop
