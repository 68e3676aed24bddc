/*
 * Drives a launched game for the aerial tests along two paths: feed and touch act on the gauge and
 * stage between frames, while fly and frame run the real flight. The accessors look the objects up
 * at each call, so they also work after a reset has replaced the world.
 */
#include "AerialWorld.h"

#include <stdexcept>

#include "NodeSearch.h"
#include "engine/core/Clock.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/CharacterController.h"
#include "skyhop/screens/parts/InterfaceManager.h"
#include "skyhop/screens/parts/meters/Aerial.h"
#include "skyhop/screens/parts/meters/HudButton.h"

namespace skyhop::test {

AerialWorld::AerialWorld() : h(harnessName("aerial_")) { h.launch(50, 45); }

void AerialWorld::feed(double py, double vy, double step, bool hitenabled) {
  aerial().updateAll(py, vy, step, hitenabled);
}

void AerialWorld::touch(engine::TouchPhase phase, engine::Point at, int finger) {
  // The touch gets the time of the frame about to run, so it falls in the gap before that frame.
  h.rt.clock.set(engine::Clock::virtualFrameTime(h.next));
  h.host.stage().touch(finger, phase, at);
}

bool AerialWorld::strikes(engine::Point at) {
  // Remembering the flag tells a strike from a gauge that was already inactive. Turning hitenabled
  // on before the tap means that a false afterwards comes from the tap itself.
  const bool wasActive = aerial().active;
  game().hitenabled = true;
  tap(at);
  return wasActive && !aerial().active && !game().hitenabled;
}

void AerialWorld::strikeDone() { game().resetAerial(); }

void AerialWorld::fly(double py, double vx, double vy) {
  game().setPY(py);
  game().setVX(vx);
  game().setVY(vy);
  game().hitenabled = true;
}

void AerialWorld::frame(const std::vector<engine::InputEvent>& input) { h.frame(input); }

// Both events go into one frame at the same point, a press and lift with no movement between.
std::vector<engine::InputEvent> AerialWorld::tapInput(engine::Point at) {
  engine::InputEvent down;
  down.kind = engine::InputEvent::Kind::Down;
  down.x = at.x;
  down.y = at.y;
  engine::InputEvent up = down;
  up.kind = engine::InputEvent::Kind::Up;
  return {down, up};
}

GameManager& AerialWorld::game() { return h.game(); }

InterfaceManager& AerialWorld::hud() {
  auto* hud = findIn<InterfaceManager>(game());
  if (!hud) throw std::runtime_error("no HUD");
  return *hud;
}

Aerial& AerialWorld::aerial() { return hud().aerial(); }

Character_Bexa& AerialWorld::bexa() { return *game().characters->char_Bexa; }

engine::Point AerialWorld::pauseButton() {
  // The middle of the button's bounds, so a tap there hits it wherever the HUD has placed it.
  const engine::Rect r = hud().pauseButton().bounds(nullptr);
  return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace skyhop::test
