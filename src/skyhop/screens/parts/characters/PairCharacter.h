#pragma once

#include <string>

#include "skyhop/screens/parts/characters/BlockingCharacter.h"

namespace skyhop {

// Dova and Halde: each boosts the flier on a plain crash, and standing 10 m
// after her partner she arms the partner's special, whose confirmation makes
// the hit on her a combo.
class PairCharacter : public BlockingCharacter {
 public:
  struct Pair {
    bool GameManager::*ownFlag;      // her special is armed
    bool GameManager::*partnerFlag;  // the partner's special is armed
    const char* partnerName;
    int power, angle;      // plain crash
    int s_power, s_angle;  // handed to her combo cut-in
  };

  PairCharacter(GameManager& gm, std::string charName, double hitX, double hitY, Extents extents, Pair pair);

  void stand() override;
  void pass() override;
  void doCrash(double vx, double vy, double pos, bool special = false) override;
  void doCombo(double pos) override;

  const Pair pair;

 protected:
  bool promptArmed() const override;
  // The cut-ins differ per character.
  virtual void startCrashCutIn() = 0;
  virtual void startSpecial(double pos) = 0;
  virtual void startComboCutIn(double pos, int power, int angle) = 0;
  void crashMoviePlayed();

 private:
  // Her own special raised the pending combo: it waits for the partner, so
  // flying past her is no missed combo.
  bool comboFromHere = false;
};

}  // namespace skyhop
