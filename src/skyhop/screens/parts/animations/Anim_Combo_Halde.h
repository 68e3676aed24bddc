#pragma once

#include "skyhop/screens/parts/animations/ComboCutin.h"

namespace skyhop {

// Halde's combo after Dova's special: Dova hops in low and far while Halde
// runs in and leaps straight up past her, and the flier is flung on with
// Halde's boost.
class Anim_Combo_Halde : public ComboCutin {
 public:
  explicit Anim_Combo_Halde(GameManager& gm);
  static const cutin::ComboMember& member();
  static const cutin::CutinScript& table();
};

}  // namespace skyhop
