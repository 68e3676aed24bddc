#pragma once

#include <functional>

#include "engine/core/Listeners.h"

namespace engine {
class Node;
}

namespace skyhop {

// A reaction's own frame count, run on display frames (also while the flight
// is paused). Its first step, in the frame after start(), sees 1, so frame n
// of the counter is frame n of a cut-in started in the same call.
class FrameCounter {
 public:
  explicit FrameCounter(engine::Node& owner);
  ~FrameCounter();
  FrameCounter(const FrameCounter&) = delete;
  FrameCounter& operator=(const FrameCounter&) = delete;

  // Restarts the count; `step` gets each frame's count after it was raised.
  void start(std::function<void(int)> step);
  void stop();
  bool running() const { return listener_.connected(); }
  int count = 0;

 private:
  engine::Node& owner_;
  std::function<void(int)> step_;
  engine::Connection listener_;
};

}  // namespace skyhop
