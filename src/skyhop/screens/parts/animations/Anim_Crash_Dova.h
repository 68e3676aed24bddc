#pragma once

#include "skyhop/screens/parts/animations/CutinAnimation.h"

namespace skyhop {

// Dova knocks the flier onwards (a boost crash). Ends without its callback.
class Anim_Crash_Dova : public CutinAnimation {
 public:
  explicit Anim_Crash_Dova(GameManager& gm);
  static const cutin::CutinScript& table();
};

}  // namespace skyhop
