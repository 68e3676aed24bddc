// Input scripts and recordings come from the command line: a bad one is an
// error naming its line, never a crash; a good one survives being written out
// and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "ScriptText.h"
#include "engine/app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<engine::InputScript> parsed =
      fuzz::parseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  if (!parsed) return 0;
  const engine::InputScript& script = *parsed;
  std::string text;
  if (script.seed) text += "seed " + std::to_string(*script.seed) + "\n";
  for (const auto& e : script.events) text += engine::formatInputEvent(e) + "\n";
  const std::optional<engine::InputScript> reread = fuzz::parseScript(text, "fuzz-again");
  if (!reread) std::abort();
  const engine::InputScript& again = *reread;
  if (again.events.size() != script.events.size() || again.seed != script.seed) std::abort();
  for (std::size_t i = 0; i < script.events.size(); ++i) {
    const auto& a = script.events[i];
    const auto& b = again.events[i];
    if (a.frame != b.frame || a.kind != b.kind || a.key != b.key || a.keyDown != b.keyDown ||
        a.clockMs != b.clockMs)
      std::abort();
    if (a.kind != engine::InputEvent::Kind::Key && a.kind != engine::InputEvent::Kind::Clock &&
        (a.x != b.x || a.y != b.y))
      std::abort();
  }
  return 0;
}
