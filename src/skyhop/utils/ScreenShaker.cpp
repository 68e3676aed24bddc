#include "skyhop/utils/ScreenShaker.h"

#include "engine/core/Runtime.h"

namespace skyhop {

ScreenShaker::ScreenShaker(engine::Node& shakeMC) : shakeMC(shakeMC) {}

void ScreenShaker::shakeIt(std::int32_t strength) {
  amount = strength;
  if (!shaking()) shakerId_ = addFrameListener([this] { shaker(); });
}

void ScreenShaker::shaker() {
  engine::Random& random = engine::Runtime::current().random;
  offsetX = -amount / 2.0 + random.next() * amount;
  offsetY = -amount / 2.0 + random.next() * amount;
  shakeMC.x = offsetX;
  shakeMC.y = offsetY;
  if (amount > 0) {
    --amount;
  } else {
    removeFrameListener(shakerId_);
    shakerId_ = 0;
    shakeMC.x = 0;
    shakeMC.y = 0;
  }
}

}  // namespace skyhop
