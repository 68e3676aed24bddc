#pragma once

#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/app/KeyTouches.h"

namespace skyhop {
class GameManager;
}  // namespace skyhop

namespace skyhop::test {

// The whole game on the real baked art and the virtual clock, with the keys
// going through the same translation as in the window.
class DesktopGame {
 public:
  explicit DesktopGame(bool fewerFlashes = false);

  // Runs one frame with input lines as in an input script ("key space down",
  // "down X Y"), without the frame number.
  void frame(const std::vector<std::string>& lines = {});
  void frames(int n);
  // A touch down and up on the centre of the object of that name.
  void tap(const std::string& name);
  // The object of that name is on the stage and drawn: it and every parent visible.
  bool showing(const std::string& name);
  // Up to the gauge: the title screen's play button pressed and let go.
  void toGauge();
  // Through the gauge to a flight in the air.
  void toFlight();
  // A press and release of a key, in two frames.
  void press(const std::string& key);

  GameManager& game() { return h.game(); }
  engine::Stage& stage() { return h.host.stage(); }
  // Trace events of that type since the start.
  int events(const std::string& type) const;

  Harness h;
  engine::KeyTouches keys;
};

}  // namespace skyhop::test
