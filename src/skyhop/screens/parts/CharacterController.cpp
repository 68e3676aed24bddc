/*
 * Creates the figures, layers them in lineUp and passes the flight on to them. launch records the
 * angle and power, starts the flier and hands each obstacle to the game manager. On each step
 * moveIt drives the flier, then the launcher, then the obstacles, while doAerial concerns the
 * launcher alone.
 */
#include "skyhop/screens/parts/CharacterController.h"

#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/characters/Character_Bexa.h"
#include "skyhop/screens/parts/characters/Character_Brugo.h"
#include "skyhop/screens/parts/characters/Character_Grondel.h"
#include "skyhop/screens/parts/characters/Character_Lirra.h"
#include "skyhop/screens/parts/characters/Character_Morv.h"
#include "skyhop/screens/parts/characters/Character_Quenna.h"
#include "skyhop/screens/parts/characters/Character_Vessa.h"
#include "skyhop/screens/parts/characters/PairCharacter.h"

namespace skyhop {

CharacterController::CharacterController(GameManager& gm, SpriteManager& spriteManager)
    : lineUp(engine::make<engine::Node>()), gm(gm) {
  (void)spriteManager;  // the figures fetch through the game manager's
  char_Morv = engine::make<Character_Morv>(gm);
  char_Bexa = engine::make<Character_Bexa>(gm);
  char_Halde = engine::make<PairCharacter>(gm, PairCharacter::Halde);
  char_Dova = engine::make<PairCharacter>(gm, PairCharacter::Dova);
  char_Quenna = engine::make<Character_Quenna>(gm);
  char_Grondel = engine::make<Character_Grondel>(gm);
  char_Brugo = engine::make<Character_Brugo>(gm);
  char_Vessa = engine::make<Character_Vessa>(gm);
  char_Lirra = engine::make<Character_Lirra>(gm);
  obstacles = {char_Halde, char_Dova, char_Quenna, char_Grondel, char_Brugo, char_Vessa, char_Lirra};
  // The launcher draws in front of the obstacles, the flier in front of all.
  for (const auto& c : obstacles) lineUp->addChild(c);
  lineUp->addChild(char_Bexa);
  lineUp->addChild(char_Morv);
  addChild(lineUp);
}

CharacterController::~CharacterController() = default;

void CharacterController::launch(const std::function<void()>&, double angle, double power) {
  launchAngle = angle;
  launchPower = power;
  char_Morv->launch();
  for (const auto& c : obstacles) gm.initCharacter(c);
}

void CharacterController::moveIt(double px, double py, double vx, double vy, int rot, double scale,
                                 bool scaleChanged) {
  // Scale is a percentage and must not be zero, since the bounds divide by it. At 100 they are
  // -250 and 450; at 50 the view is twice as wide, -500 to 900, matching the layer's scale of 0.5.
  const double left = leftViewBound(scale);
  const double right = rightViewBound(scale);
  // The layer keeps its scale between steps, so it is set only on a change, before any figure
  // moves.
  if (scaleChanged) lineUp->setScale(scale / 100);
  char_Morv->moveIt(py, rot, scale);
  char_Bexa->moveIt(px, left);
  for (const auto& c : obstacles) c->moveIt(px, py, vx, vy, scale, left, right);
}

void CharacterController::doAerial(bool upper) { char_Bexa->doAerial(upper, gm.getPX(), gm.getPY()); }

void CharacterController::hideMorv() {
  // The two flags are always changed together, to opposite values; showMorv reverses both.
  char_Morv->visible = false;
  char_Morv->hidden = true;
}

void CharacterController::showMorv() {
  char_Morv->visible = true;
  char_Morv->hidden = false;
}

}  // namespace skyhop
