/*
 * Drives the game harness frame by frame for the special tests. Frames run through frame(), which
 * picks the clock, runs the loop and advances the frame number; afterStep() slips a callback into
 * one such frame. The trace that the run leaves is then searched by line() and events().
 */
#include "SpecialWorld.h"

#include <stdexcept>

#include "NodeSearch.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/CharacterController.h"
#include "skyhop/screens/parts/InterfaceManager.h"
#include "skyhop/screens/parts/special/SpecialController.h"
#include "skyhop/screens/parts/special/SpecialWarning.h"

namespace skyhop::test {

namespace {

template <typename T>
T& found(engine::Node& root) {
  T* t = findIn<T>(root);
  // The callers return references, so a missing node ends the test here instead of yielding null.
  if (!t) throw std::runtime_error("not on the game screen");
  return *t;
}

}  // namespace

SpecialWorld::SpecialWorld() : h(harnessName("specials_")) {
  h.launch(70, 35);
  // Well into the air, rising.
  frames(5);
}

CharacterController& SpecialWorld::cc() { return *gm().characters; }
InterfaceManager& SpecialWorld::hud() { return found<InterfaceManager>(gm()); }
SpecialWarning& SpecialWorld::prompt() { return found<SpecialWarning>(gm()); }
SpecialController& SpecialWorld::roster() { return found<SpecialController>(gm()); }

void SpecialWorld::frame(const std::vector<engine::InputEvent>& input, std::optional<int64_t> clockMs) {
  // The default depends on the frame number alone, so a clock given for one frame doesn't shift
  // the later ones.
  lastClock_ = clockMs.value_or(engine::Clock::virtualFrameTime(h.next));
  h.loop.runFrame(h.next, lastClock_, input, h.host.layerRunning());
  ++h.next;
}

void SpecialWorld::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

int64_t SpecialWorld::afterStep(const std::function<void()>& fn, std::optional<int64_t> clockMs) {
  // The controller is the first child of the world after the flight step.
  CharacterController& c = cc();
  // Declared before the listener so that the listener can disconnect itself and fn runs once. The
  // captured reference stays valid because the frame runs before this method returns.
  engine::Connection once;
  once = c.addFrameListener([&once, fn] {
    once.disconnect();
    fn();
  });
  frame({}, clockMs);
  return lastFrame();
}

JsonValue SpecialWorld::line(int64_t f) const {
  // Searching from the end finds recent frames without parsing the whole trace.
  for (auto it = h.traceLines().rbegin(); it != h.traceLines().rend(); ++it) {
    JsonValue j = parseJson(*it);
    if (static_cast<int64_t>(j["f"].number) == f) return j;
  }
  throw std::runtime_error("no trace line for frame " + std::to_string(f));
}

std::vector<JsonValue> SpecialWorld::events(int64_t f, const std::string& type) const {
  std::vector<JsonValue> out;
  // The named copy keeps the parsed line alive while the loop walks its array.
  const JsonValue l = line(f);
  for (const JsonValue& e : l["events"].array)
    if (e["type"].string == type) out.push_back(e);
  return out;
}

engine::InputEvent down(double x, double y, int finger) {
  engine::InputEvent e;
  e.kind = engine::InputEvent::Kind::Down;
  e.x = x;
  e.y = y;
  e.touchId = finger;
  return e;
}

engine::InputEvent up(double x, double y, int finger) {
  engine::InputEvent e = down(x, y, finger);
  e.kind = engine::InputEvent::Kind::Up;
  return e;
}

engine::Point centreOf(const engine::Node& n) {
  const engine::Rect r = n.bounds(nullptr);
  return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace skyhop::test
