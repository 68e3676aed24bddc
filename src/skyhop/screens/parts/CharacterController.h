#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/core/Node.h"

namespace skyhop {

class Character_Bexa;
class Character_Brugo;
class Character_Grondel;
class Character_Lirra;
class Character_Morv;
class Character_Quenna;
class Character_Vessa;
class GameManager;
class MainCharacterCode;
class PairCharacter;
class SpriteManager;

// Every figure on the course: the flier, the launcher and the seven obstacle
// characters, in one layer zoomed with the flight. Each flight step it hands
// them the flight state.
class CharacterController : public engine::Node {
 public:
  CharacterController(GameManager& gm, SpriteManager& spriteManager);
  ~CharacterController() override;

  void launch(const std::function<void()>& callback, double angle, double power);
  void moveIt(double px, double py, double vx, double vy, int rot, double scale, bool scaleChanged);
  void doAerial(bool upper);
  void hideMorv();
  void showMorv();

  // The stage's left and right edges in line-up units at a zoom scale.
  static double leftViewBound(double scale) { return -25000 / scale; }
  static double rightViewBound(double scale) { return 45000 / scale; }

  std::shared_ptr<engine::Node> lineUp;
  std::shared_ptr<Character_Morv> char_Morv;
  std::shared_ptr<Character_Bexa> char_Bexa;
  std::shared_ptr<PairCharacter> char_Halde;
  std::shared_ptr<PairCharacter> char_Dova;
  std::shared_ptr<Character_Quenna> char_Quenna;
  std::shared_ptr<Character_Grondel> char_Grondel;
  std::shared_ptr<Character_Brugo> char_Brugo;
  std::shared_ptr<Character_Vessa> char_Vessa;
  std::shared_ptr<Character_Lirra> char_Lirra;
  // Halde, Dova, Quenna, Grondel, Brugo, Vessa, Lirra: the order of the pool
  // filling and of the per-step calls.
  std::array<std::shared_ptr<MainCharacterCode>, 7> obstacles;

  // What the last launch handed over (the gauge's angle, not clamped).
  double launchAngle = 0, launchPower = 0;

 private:
  GameManager& gm;
};

}  // namespace skyhop
