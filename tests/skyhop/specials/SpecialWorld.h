#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "TraceReader.h"
#include "engine/app/InputEvent.h"

namespace skyhop {
class CharacterController;
class InterfaceManager;
class SpecialController;
class SpecialWarning;
}  // namespace skyhop

namespace skyhop::test {

// A flight in the air on the game harness, nobody in its way, with frames
// that can be run at any clock reading and code that can run inside a
// frame's flight step, where characters react.
class SpecialWorld {
 public:
  SpecialWorld();

  GameManager& gm() { return h.game(); }
  CharacterController& cc();
  InterfaceManager& hud();
  SpecialWarning& prompt();
  SpecialController& roster();

  // Runs the next frame; its clock is the virtual one unless given.
  void frame(const std::vector<engine::InputEvent>& input = {}, std::optional<int64_t> clockMs = {});
  void frames(int n);
  // Runs the next frame with `fn` called right after its flight step;
  // returns that frame's number.
  int64_t afterStep(const std::function<void()>& fn, std::optional<int64_t> clockMs = {});
  int64_t lastFrame() const { return h.next - 1; }
  int64_t lastClock() const { return lastClock_; }

  // The events of that type in the trace line of frame f.
  std::vector<JsonValue> events(int64_t f, const std::string& type) const;
  // The trace line of frame f.
  JsonValue line(int64_t f) const;

  Harness h;

 private:
  int64_t lastClock_ = 0;
};

engine::InputEvent down(double x, double y, int finger = 1);
engine::InputEvent up(double x, double y, int finger = 1);

// The middle of a node on the stage.
engine::Point centreOf(const engine::Node& n);

}  // namespace skyhop::test
