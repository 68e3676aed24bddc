/*
 * Declares Halde as a PairCharacter that adds only its own cut-ins and the overrides that start
 * them.
 */
#pragma once

#include <memory>

#include "skyhop/screens/parts/characters/PairCharacter.h"

namespace skyhop {

// Forward declarations are enough for the shared_ptr members; code that makes or starts a cut-in
// needs its full header.
class Anim_Combo_Halde;
class Anim_Crash_Halde;
class Anim_Special_Halde;

// Boosts the flier forward; Dova's partner.
class Character_Halde : public PairCharacter {
 public:
  explicit Character_Halde(GameManager& gm);

  std::shared_ptr<Anim_Crash_Halde> crashAnimation;
  std::shared_ptr<Anim_Special_Halde> specialAnimation;
  std::shared_ptr<Anim_Combo_Halde> comboAnimation;

 protected:
  void startCrashCutIn() override;
  void startSpecial(double pos) override;
  void startComboCutIn(double pos, int power, int angle) override;
};

}  // namespace skyhop
