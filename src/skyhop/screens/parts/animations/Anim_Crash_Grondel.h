#pragma once

#include "skyhop/screens/parts/animations/CutinAnimation.h"

namespace skyhop {

// Grondel topples over and the flier bounces off at a new angle; a text says
// whether it went up or down. Ends without its callback.
class Anim_Crash_Grondel : public CutinAnimation {
 public:
  Anim_Crash_Grondel(SpriteManager& spriteManager, SoundManager& soundManager);
  static const cutin::CutinScript& table();

  // The new flight angle in degrees chooses the text.
  void startAnimation(double angle, Callback callback);
};

}  // namespace skyhop
