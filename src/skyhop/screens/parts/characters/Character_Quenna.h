#pragma once

#include <memory>

#include "skyhop/screens/parts/characters/BlockingCharacter.h"
#include "skyhop/screens/parts/characters/FrameCounter.h"

namespace skyhop {

class Anim_Crash_Quenna;

// Catches the flier and ends the flight, unless her special is armed: then
// she raises the prompt, and a confirmed one sends the flier on instead.
class Character_Quenna : public BlockingCharacter {
 public:
  explicit Character_Quenna(GameManager& gm);

  void doCrash(double vx, double vy, double pos, bool special = false) override;

  static constexpr int s_power = 35, s_angle = 45;
  std::shared_ptr<Anim_Crash_Quenna> crashAnimation;
  FrameCounter ef_special{*this};

 protected:
  bool promptArmed() const override;

 private:
  void crashNormal();
  void crashSpecial(double pos);
  // Starts her special cut-in once it exists; its completion hides it.
  void startSpecialCutIn(double pos) { (void)pos; }
};

}  // namespace skyhop
