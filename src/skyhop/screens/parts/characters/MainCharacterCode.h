#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Node.h"

namespace engine {
class Image;
}

namespace skyhop {

class GameManager;

// The base of the seven obstacle characters. It places a character on the
// course, shows or hides it each flight step, finds the step in which the
// flier touches it, picks the reaction (combo, then block, then crash, or the
// answer to a special prompt the character raised) and hands the character
// back to the game manager's pool once the flier has left it behind.
class MainCharacterCode : public engine::Node {
 public:
  // Extents are in line-up units (150 a metre); absent where the character
  // has no such reaction.
  struct Extents {
    double crashmaxX;
    std::optional<double> blockmaxX, specialmaxX, combomaxX;
  };

  MainCharacterCode(GameManager& gm, std::string charName, double hitX, double hitY, Extents extents);

  void setPos(int pos);
  void moveIt(double px, double py, double vx, double vy, double scale, double leftBound, double rightBound);

  // The character contract.
  const std::string charName;
  bool specialwait = false;
  const double crashmaxX;
  const std::optional<double> blockmaxX, specialmaxX, combomaxX;
  virtual void stand() {}
  virtual void pass() {}
  virtual void reset() = 0;
  virtual void doCrash(double vx, double vy, double pos, bool special = false) = 0;
  virtual void doBlock(double vx, double vy, double pos);
  virtual void doCombo(double pos);

  // Placement and hit state.
  double pos = 0;
  bool active = false;
  bool passed = false;  // "pass" in the line-up's own terms; pass() is the operation
  bool busy = false;
  double standminX = 0, standmaxX = 0;
  double hitminX = 0, hitmaxX = 0, hitmaxy = 0;
  double viewmaxX = 0;
  const double hitX, hitY;

 protected:
  // True when a crash now would raise the special prompt instead.
  virtual bool promptArmed() const { return false; }
  // Raises the special prompt; the answer comes back through moveIt.
  void prepareSpecial();

  // Adds the standing image, its foot `below` units under the ground line.
  void addStandImage(std::string_view key, double below);
  std::shared_ptr<engine::Image> standImage;
  GameManager& gm;

 private:
  bool isKeptOut() const;
  void hit(double vx, double vy);
  void readDecision(double vx, double vy);
  void traceHit(std::string_view reaction) const;
};

}  // namespace skyhop
