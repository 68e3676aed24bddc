#pragma once

#include <memory>

#include "skyhop/screens/parts/animations/Anim_Special_Vessa.h"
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
  std::shared_ptr<Anim_Special_Vessa> specialAnimation = engine::make<Anim_Special_Vessa>(gm);
  // Counts on the special cut-in's node, so each frame it runs after the
  // cut-in's own step: the flight is handed back before her boost.
  FrameCounter ef_special{*specialAnimation};

 protected:
  bool promptArmed() const override;

 private:
  void crashSpecial(double pos);
  void startSpecialCutIn(double pos);
  void crashMoviePlayed();
};

}  // namespace skyhop
