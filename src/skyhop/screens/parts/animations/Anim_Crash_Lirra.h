#pragma once

#include "skyhop/screens/parts/animations/CutinAnimation.h"

namespace skyhop {

// Lirra lets the flier through: her figure steps aside and five fading
// ghosts of her block run after it. Shows and hides itself.
class Anim_Crash_Lirra : public CutinAnimation {
 public:
  explicit Anim_Crash_Lirra(GameManager& gm);
  static const cutin::CutinScript& table();
};

}  // namespace skyhop
