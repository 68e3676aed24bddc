#pragma once

#include <cstdint>

#include "engine/core/Node.h"

namespace skyhop {

// Shakes the world container for a number of frames, one less strength each
// frame. It is the last child of the game screen, so its step runs after
// every other callback of a frame and its displacement is what gets drawn.
class ScreenShaker : public engine::Node {
 public:
  // With fewer flashes no shake reaches further than the ordinary crash shake.
  static constexpr std::int32_t kGentleShake = 10;

  explicit ScreenShaker(engine::Node& shakeMC);

  // Starts a shake, or restarts the running one from the new strength.
  void shakeIt(std::int32_t strength);
  bool shaking() const { return shaker_.connected(); }

  std::int32_t amount = 0;
  double offsetX = 0, offsetY = 0;

 private:
  void shaker();

  engine::Node& shakeMC;
  engine::Connection shaker_;
};

}  // namespace skyhop
