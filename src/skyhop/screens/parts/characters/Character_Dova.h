#pragma once

#include <memory>

#include "skyhop/screens/parts/characters/PairCharacter.h"

namespace skyhop {

class Anim_Crash_Dova;

// Boosts the flier steeply upward; Halde's partner.
class Character_Dova : public PairCharacter {
 public:
  explicit Character_Dova(GameManager& gm);

  std::shared_ptr<Anim_Crash_Dova> crashAnimation;

 protected:
  void startCrashCutIn() override;
  // Hook for her special cut-in, which is not built yet; it raises combo
  // itself on its first frame.
  void startSpecial(double pos) override { (void)pos; }
  // Hook for her combo cut-in, which is not built yet.
  void startComboCutIn(double pos, int power, int angle) override { (void)pos, (void)power, (void)angle; }
};

}  // namespace skyhop
