#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/InputEvent.h"

namespace engine {

class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An input script or a recording: one event a line,
//   FRAME down X Y | FRAME up X Y     a touch in stage coordinates
//   FRAME key back                    the back key
//   FRAME key NAME down|up            a keyboard key
//   FRAME clock MS                    the clock reading of a recorded frame
//   seed N                            the recorded seed
//   option ARG...                     command-line options the run was made with
// Lines starting with '#' and blank lines are ignored; anything else is an
// error naming the line.
struct InputScript {
  // The last frame a run may have: past a month of play at 30 frames a second.
  static constexpr int64_t kMaxFrame = 100'000'000;

  std::vector<InputEvent> events;  // in file order, grouped by frame when played
  std::optional<uint64_t> seed;
  std::vector<std::string> options;  // the words of every option line, in order
  bool hasClock = false;

  static InputScript parse(std::istream& in, const std::string& source);
  static InputScript read(const std::string& path);

  // The events of one frame (not clock lines), in file order.
  std::vector<InputEvent> frameEvents(int64_t frame) const;
  // The recorded clock of a frame, if the script holds one.
  std::optional<int64_t> clockOf(int64_t frame) const;
  int64_t lastFrame() const;
};

// Writes the line for one event in the same format.
std::string formatInputEvent(const InputEvent& e);
// The line that records one option with its value, if any.
std::string formatOptionLine(const std::vector<std::string>& words);

}  // namespace engine
