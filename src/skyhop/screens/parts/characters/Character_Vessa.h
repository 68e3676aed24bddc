#pragma once

#include <memory>

#include "skyhop/screens/parts/characters/BlockingCharacter.h"
#include "skyhop/screens/parts/characters/FrameCounter.h"

namespace skyhop {

class Anim_Crash_Vessa;

// Boosts the flier flat forward; from her second crash in a flight on, a hit
// raises her special prompt first.
class Character_Vessa : public BlockingCharacter {
 public:
  explicit Character_Vessa(GameManager& gm);

  void doCrash(double vx, double vy, double pos, bool special = false) override;

  static constexpr int power = 11, angle = 20;
  static constexpr int s_power = 25, s_angle = 30;
  std::shared_ptr<Anim_Crash_Vessa> crashAnimation;
  FrameCounter ef_special{*this};

 protected:
  bool promptArmed() const override;

 private:
  void crashSpecial(double pos);
  // Hook for her special cut-in (built with the game manager), not built yet.
  void startSpecialCutIn(double pos) { (void)pos; }
};

}  // namespace skyhop
