#pragma once

#include "skyhop/screens/parts/animations/CutinAnimation.h"

namespace skyhop {

// Vessa knocks the flier onwards (a boost crash). Ends without its callback.
class Anim_Crash_Vessa : public CutinAnimation {
 public:
  explicit Anim_Crash_Vessa(GameManager& gm);
  static const cutin::CutinScript& table();
};

}  // namespace skyhop
