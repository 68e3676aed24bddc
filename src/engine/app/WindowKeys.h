#pragma once

#include <string>
#include <string_view>

namespace engine {

// Keys the window handles itself, before the game hears of them. Key names
// are SDL's, lower case with '_' for spaces, after "ctrl+" and "alt+" for
// the modifiers held ("alt+return", "f11", "m").
enum class WindowAction { None, ToggleFullscreen, ToggleMute };

WindowAction windowActionFor(std::string_view keyName);

// The key without its modifiers: "alt+return" gives "return".
std::string_view baseKeyName(std::string_view keyName);
bool hasModifiers(std::string_view keyName);

}  // namespace engine
