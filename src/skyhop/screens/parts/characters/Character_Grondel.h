#pragma once

#include <memory>

#include "skyhop/screens/parts/characters/MainCharacterCode.h"

namespace skyhop {

class Anim_Crash_Grondel;
class Anim_LirraBlockFail;

// Turns the flier upward at a new angle, keeping its speed. Lirra's guard
// fails in front of him.
class Character_Grondel : public MainCharacterCode {
 public:
  explicit Character_Grondel(GameManager& gm);

  void reset() override;
  void doCrash(double vx, double vy, double pos, bool special = false) override;
  void doBlock(double vx, double vy, double pos) override;

  // The leaving angle in degrees (10 to 80) for a flight direction (vx, vy).
  static double newAngle(double vx, double vy);

  std::shared_ptr<Anim_Crash_Grondel> crashAnimation;
  std::shared_ptr<Anim_LirraBlockFail> blockFailAnimation;
};

}  // namespace skyhop
