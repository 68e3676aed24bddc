#pragma once

#include <memory>

#include "skyhop/screens/parts/characters/PairCharacter.h"

namespace skyhop {

class Anim_Crash_Halde;

// Boosts the flier forward; Dova's partner.
class Character_Halde : public PairCharacter {
 public:
  explicit Character_Halde(GameManager& gm);

  std::shared_ptr<Anim_Crash_Halde> crashAnimation;

 protected:
  void startCrashCutIn() override;
  void startSpecial(double pos) override;
  // Hook for her combo cut-in, which is not built yet.
  void startComboCutIn(double pos, int power, int angle) override { (void)pos, (void)power, (void)angle; }
};

}  // namespace skyhop
