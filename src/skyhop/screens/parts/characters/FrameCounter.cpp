#include "skyhop/screens/parts/characters/FrameCounter.h"

#include "engine/core/Node.h"

namespace skyhop {

FrameCounter::FrameCounter(engine::Node& owner) : owner_(owner) {
  // Counts start in play; their registration takes room made now.
  owner_.makeRoomForFrameListeners(1);
}

FrameCounter::~FrameCounter() { stop(); }

void FrameCounter::start(std::function<void(int)> step) {
  stop();
  step_ = std::move(step);
  listener_ = owner_.addFrameListener([this] { step_(++count); });
}

void FrameCounter::stop() {
  listener_.disconnect();
  count = 0;
}

}  // namespace skyhop
