#pragma once

#include <cstdint>

namespace engine {

// The millisecond clock the game reads. The app sets it once per frame gap,
// so it reads the coming frame's time throughout the gap and the frame.
class Clock {
 public:
  int64_t now() const { return now_; }
  void set(int64_t ms) { now_ = ms; }

  // Start time of frame n of a headless run at 30 frames per second.
  static int64_t virtualFrameTime(int64_t frame) { return frame * 1000 / 30; }

 private:
  int64_t now_ = 0;
};

}  // namespace engine
