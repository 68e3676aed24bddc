#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/app/InputEvent.h"
#include "engine/core/Runtime.h"

namespace engine {

// One display frame and the gap before it, in the order the game relies on:
// the clock is set, the storage tells what became of its saves, due timers fire, sound completions arrive,
// assets load a page, input is handled; then the frame's callbacks run, objects taken off the stage are
// released and the trace line is written. The window app, the headless runner and the tests all step through
// this.
class FrameLoop {
 public:
  FrameLoop(Runtime& rt, Stage& stage) : rt_(rt), stage_(stage) {}

  // Where input events other than touches go (keys).
  std::function<void(const InputEvent&)> onKey;
  // Headless runs and tests wait in the gap for the saves handed over
  // before it, so that what becomes of a save lands in the same frame in
  // every run; a window goes on and hears of it when it is done.
  bool waitForSaves = false;

  // Runs the gap before frame `frame` and, if the layer runs, the frame.
  void runFrame(int64_t frame, int64_t clockMs, const std::vector<InputEvent>& input,
                bool layerRunning = true);

  // Convenience for tests and the headless runner: the virtual clock.
  void runVirtualFrame(int64_t frame, const std::vector<InputEvent>& input = {}, bool layerRunning = true) {
    runFrame(frame, Clock::virtualFrameTime(frame), input, layerRunning);
  }

  void handleInput(const InputEvent& e);

 private:
  Runtime& rt_;
  Stage& stage_;
};

}  // namespace engine
