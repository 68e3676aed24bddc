#pragma once

#include "skyhop/screens/parts/animations/CutinAnimation.h"

namespace skyhop {

// Halde knocks the flier onwards (a boost crash). Ends without its callback.
class Anim_Crash_Halde : public CutinAnimation {
 public:
  explicit Anim_Crash_Halde(GameManager& gm);
  static const cutin::CutinScript& table();
};

}  // namespace skyhop
