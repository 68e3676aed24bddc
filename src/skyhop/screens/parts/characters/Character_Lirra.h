#pragma once

#include <memory>

#include "skyhop/screens/parts/characters/MainCharacterCode.h"

namespace skyhop {

class Anim_Crash_Lirra;

// Lets the flier through and runs along with it: the next hit is blocked.
class Character_Lirra : public MainCharacterCode {
 public:
  explicit Character_Lirra(GameManager& gm);

  void reset() override;
  void doCrash(double vx, double vy, double pos, bool special = false) override;

  std::shared_ptr<Anim_Crash_Lirra> crashAnimation;
};

}  // namespace skyhop
