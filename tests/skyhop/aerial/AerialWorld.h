#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/app/InputEvent.h"
#include "engine/core/Geometry.h"
#include "engine/core/TouchEvent.h"

namespace skyhop {
class Aerial;
class Character_Bexa;
class GameManager;
class InterfaceManager;
}  // namespace skyhop

namespace skyhop::test {

// A game in flight with its aerial gauge. The gauge can be fed directly,
// without flight steps, or the flight can be run frame by frame.
class AerialWorld {
 public:
  static constexpr engine::Point kAnywhere{350, 200};

  AerialWorld();

  // One gauge update as the HUD gives it; the flight itself does not move.
  void feed(double py, double vy, double step = 0, bool hitenabled = true);
  // A touch handled between frames, straight to the stage.
  void touch(engine::TouchPhase phase, engine::Point at = kAnywhere, int finger = 1);
  void tap(engine::Point at = kAnywhere) {
    touch(engine::TouchPhase::Began, at);
    touch(engine::TouchPhase::Ended, at);
  }
  // Taps and tells whether the tap started an aerial hit.
  bool strikes(engine::Point at = kAnywhere);
  // The end of a strike, as the launcher's completion reports it.
  void strikeDone();

  // Puts the flier at this height and velocity, characters hittable again.
  void fly(double py, double vx, double vy);
  // Runs the next frame with this input.
  void frame(const std::vector<engine::InputEvent>& input = {});
  static std::vector<engine::InputEvent> tapInput(engine::Point at = kAnywhere);

  GameManager& game();
  InterfaceManager& hud();
  Aerial& aerial();
  Character_Bexa& bexa();
  engine::Point pauseButton();

  Harness h;
};

}  // namespace skyhop::test
