#pragma once

#include "skyhop/screens/parts/animations/PairSpecialCutin.h"

namespace skyhop {

// Halde's special: she runs ahead carrying the flier, rises and loops off
// towards Dova. Gravity stays off after the hand-back until Dova's combo.
class Anim_Special_Halde : public PairSpecialCutin {
 public:
  static constexpr int kHandBack = 43, kLastFrame = 65;

  explicit Anim_Special_Halde(GameManager& gm);
  static const cutin::PairSpecialMember& member();
  static const cutin::CutinScript& table();
};

}  // namespace skyhop
