#pragma once

#include <memory>

#include "skyhop/screens/parts/characters/PairCharacter.h"

namespace skyhop {

class Anim_Combo_Dova;
class Anim_Crash_Dova;
class Anim_Special_Dova;

// Boosts the flier steeply upward; Halde's partner.
class Character_Dova : public PairCharacter {
 public:
  explicit Character_Dova(GameManager& gm);

  std::shared_ptr<Anim_Crash_Dova> crashAnimation;
  std::shared_ptr<Anim_Special_Dova> specialAnimation;
  std::shared_ptr<Anim_Combo_Dova> comboAnimation;

 protected:
  void startCrashCutIn() override;
  // Her special cut-in raises combo itself on its first frame.
  void startSpecial(double pos) override;
  void startComboCutIn(double pos, int power, int angle) override;
};

}  // namespace skyhop
