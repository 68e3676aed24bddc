#pragma once

#include <memory>
#include <string>

#include "skyhop/screens/parts/characters/BlockingCharacter.h"

namespace skyhop {

class ComboCutin;
class CutinAnimation;
class PairSpecialCutin;

// Dova and Halde, one class with the data of each: she boosts the flier on a
// plain crash, and standing 10 m after her partner she arms the partner's
// special, whose confirmation makes the hit on her a combo.
class PairCharacter : public BlockingCharacter {
 public:
  struct Pair {
    const char* charName;
    double hitX, hitY;
    Extents extents;
    const char* standKey;
    bool GameManager::*ownFlag;      // her special is armed
    bool GameManager::*partnerFlag;  // the partner's special is armed
    const char* partnerName;
    int power, angle;      // plain crash
    int s_power, s_angle;  // handed to her combo cut-in
    // Her cut-ins: a boost crash, her special and her combo.
    std::shared_ptr<CutinAnimation> (*crashCutin)(GameManager&);
    std::shared_ptr<PairSpecialCutin> (*specialCutin)(GameManager&);
    std::shared_ptr<ComboCutin> (*comboCutin)(GameManager&);
  };
  static const Pair Dova, Halde;

  PairCharacter(GameManager& gm, const Pair& pair);

  void stand() override;
  void pass() override;
  void doCrash(double vx, double vy, double pos, bool special = false) override;
  void doCombo(double pos) override;

  const Pair pair;
  std::shared_ptr<CutinAnimation> crashAnimation;
  std::shared_ptr<PairSpecialCutin> specialAnimation;
  std::shared_ptr<ComboCutin> comboAnimation;

 protected:
  bool promptArmed() const override;

 private:
  // The completion of the special and combo cut-ins.
  void crashMoviePlayed();

  // Her own special raised the pending combo: it waits for the partner, so
  // flying past her is no missed combo.
  bool comboFromHere = false;
};

}  // namespace skyhop
