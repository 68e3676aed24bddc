#pragma once

#include "skyhop/screens/parts/animations/ComboCutin.h"

namespace skyhop {

// Dova's combo after Halde's special: Dova hops high while Halde runs in and
// loops over her, and the flier is flung on with Dova's boost.
class Anim_Combo_Dova : public ComboCutin {
 public:
  explicit Anim_Combo_Dova(GameManager& gm);
  static const cutin::ComboMember& member();
  static const cutin::CutinScript& table();
};

}  // namespace skyhop
