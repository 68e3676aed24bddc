/*
 * Strips modifier prefixes from key names and matches full names to window actions, so "ctrl+m"
 * does not mute.
 */
#include "engine/app/WindowKeys.h"

namespace engine {

namespace {
// Order matters, as baseKeyName() makes a single pass: "ctrl+alt+x" gives "x", but "alt+ctrl+x"
// would give "ctrl+x".
constexpr std::string_view kModifiers[] = {"ctrl+", "alt+"};
}

std::string_view baseKeyName(std::string_view keyName) {
  for (std::string_view m : kModifiers)
    if (keyName.starts_with(m) && keyName.size() > m.size()) keyName.remove_prefix(m.size());
  return keyName;
}

bool hasModifiers(std::string_view keyName) { return baseKeyName(keyName).size() != keyName.size(); }

WindowAction windowActionFor(std::string_view keyName) {
  if (keyName == "f11" || keyName == "alt+return" || keyName == "alt+keypad_enter")
    return WindowAction::ToggleFullscreen;
  if (keyName == "m") return WindowAction::ToggleMute;
  return WindowAction::None;
}

}  // namespace engine
