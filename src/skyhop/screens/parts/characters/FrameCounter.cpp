#include "skyhop/screens/parts/characters/FrameCounter.h"

#include "engine/core/Node.h"

namespace skyhop {

FrameCounter::~FrameCounter() { stop(); }

void FrameCounter::start(std::function<void(int)> step) {
  stop();
  step_ = std::move(step);
  id_ = owner_.addFrameListener([this] { step_(++count); });
}

void FrameCounter::stop() {
  if (id_ != 0) owner_.removeFrameListener(id_);
  id_ = 0;
  count = 0;
}

}  // namespace skyhop
