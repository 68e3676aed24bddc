/*
 * Drives the game one virtual frame at a time: input lines become script text, then parsed events,
 * then translated keys, and at last the input of a harness frame. Taps, key presses and the walks
 * to the gauge and the flight are all built from that one step, so each moves the clock on.
 */
#include "DesktopGame.h"

#include <sstream>
#include <stdexcept>

#include "engine/app/InputScript.h"
#include "engine/core/Stage.h"
#include "skyhop/screens/GameManager.h"

namespace skyhop::test {

DesktopGame::DesktopGame(bool fewerFlashes)
    : h(harnessName("desktop_"), 1, false, 160, SKYHOP_TEST_DATA_DIR) {
  h.platform.fewer = fewerFlashes;
  // A window's size rather than a phone's.
  h.host.width = 1280;
  h.host.height = 720;
  // Booted last, so that the game starts with the flash setting and the window size already in
  // place.
  h.boot();
}

void DesktopGame::frame(const std::vector<std::string>& lines) {
  std::string script;
  // A script line begins with its frame number, so each gets that of the frame about to run: with
  // h.next at 12, "key space down" becomes "12 key space down".
  for (const auto& l : lines) script += std::to_string(h.next) + " " + l + "\n";
  std::istringstream in(script);
  std::vector<engine::InputEvent> input = engine::InputScript::parse(in, "test").events;
  keys.translate(input, h.host.stage(), h.host.keyTouches);
  h.frame(input);
}

void DesktopGame::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

void DesktopGame::tap(const std::string& name) {
  engine::Node* node = engine::KeyTouches::findNamed(h.host.stage(), name);
  if (!node) throw std::runtime_error("no " + name + " on the stage");
  const engine::Rect r = node->bounds(nullptr);
  const std::string at = std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + r.height / 2);
  frame({"down " + at});
  frame({"up " + at});
}

bool DesktopGame::showing(const std::string& name) {
  engine::Node* node = engine::KeyTouches::findNamed(h.host.stage(), name);
  // A hidden parent hides the node even when its own flag is true, so the walk goes up to the
  // root.
  for (engine::Node* n = node; n; n = n->parent())
    if (!n->visible) return false;
  return node != nullptr;
}

void DesktopGame::toGauge() {
  tap("play");
  frames(5);
}

void DesktopGame::toFlight() {
  toGauge();
  frame({"key space down"});
  frames(8);
  frame({"key space up"});
  frames(60);  // the launch cut-in, then the first flight steps
  if (!game().launched()) throw std::runtime_error("the gauge did not launch");
  game().hitenabled = false;  // nothing on the course interferes
}

void DesktopGame::press(const std::string& key) {
  frame({"key " + key + " down"});
  frame({"key " + key + " up"});
}

int DesktopGame::events(const std::string& type) const {
  int n = 0;
  const std::string needle = "\"type\":\"" + type + "\"";
  for (const auto& line : h.traceLines())
    for (size_t at = line.find(needle); at != std::string::npos; at = line.find(needle, at + 1)) ++n;
  return n;
}

}  // namespace skyhop::test
