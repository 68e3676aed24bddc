#pragma once

#include <memory>

#include "skyhop/screens/parts/characters/MainCharacterCode.h"

namespace skyhop {

class Anim_Crash_Brugo;
class Anim_LirraBlockFail;

// Slows the flier and sends it upward. Lirra's guard fails in front of him.
class Character_Brugo : public MainCharacterCode {
 public:
  explicit Character_Brugo(GameManager& gm);

  void reset() override;
  void doCrash(double vx, double vy, double pos, bool special = false) override;
  void doBlock(double vx, double vy, double pos) override;

  static constexpr double e = 0.7;
  std::shared_ptr<Anim_Crash_Brugo> crashAnimation;
  std::shared_ptr<Anim_LirraBlockFail> blockFailAnimation;
};

}  // namespace skyhop
