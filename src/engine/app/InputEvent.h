#pragma once

#include <cstdint>
#include <string>

namespace engine {

// One line of an input script or a recording: a touch in stage coordinates,
// a key, or (in recordings) the clock reading of a frame.
struct InputEvent {
  enum class Kind { Down, Up, Key, Clock };
  int64_t frame = 0;
  Kind kind = Kind::Down;
  double x = 0, y = 0;
  std::string key;  // "back", or a key name for the keyboard
  bool keyDown = true;
  int64_t clockMs = 0;
  int touchId = 1;
};

}  // namespace engine
