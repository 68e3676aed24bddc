#pragma once

#include <memory>

#include "skyhop/screens/parts/animations/Anim_Special_Quenna.h"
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
  std::shared_ptr<Anim_Special_Quenna> specialAnimation = engine::make<Anim_Special_Quenna>(gm);
  // Counts on the special cut-in's node, so each frame it runs after the
  // cut-in's own step: the flight is handed back before her boost.
  FrameCounter ef_special{*specialAnimation};

 protected:
  bool promptArmed() const override;

 private:
  void crashNormal();
  void crashSpecial(double pos);
  void startSpecialCutIn(double pos);
};

}  // namespace skyhop
