#pragma once

// Input scripts and recordings from bytes, for the fuzz targets that read them.
#include <optional>
#include <sstream>
#include <string>

#include "engine/app/InputScript.h"

namespace fuzz {

// The script the text holds, or nothing when the parser refuses it.
inline std::optional<engine::InputScript> parseScript(const std::string& text, const char* name) {
  std::istringstream in(text);
  try {
    return engine::InputScript::parse(in, name);
  } catch (const engine::InputError&) {
    return std::nullopt;
  }
}

}  // namespace fuzz
