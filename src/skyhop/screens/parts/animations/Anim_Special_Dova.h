#pragma once

#include "skyhop/screens/parts/animations/PairSpecialCutin.h"

namespace skyhop {

// Dova's special: she springs straight up with the flier, flipping, comes
// down and dashes off towards Halde; it raises the combo on its first frame.
class Anim_Special_Dova : public PairSpecialCutin {
 public:
  static constexpr int kHandBack = 33, kLastFrame = 58;

  explicit Anim_Special_Dova(GameManager& gm);
  static const cutin::PairSpecialMember& member();
  static const cutin::CutinScript& table();
};

}  // namespace skyhop
