#include "skyhop/utils/ScreenShaker.h"

#include <algorithm>

#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"

namespace skyhop {

ScreenShaker::ScreenShaker(engine::Node& shakeMC) : shakeMC(shakeMC) {
  makeRoomForFrameListeners(1);  // shakes start in play
}

void ScreenShaker::shakeIt(std::int32_t strength) {
  amount = strength;
  if (!shaking()) shaker_ = addFrameListener([this] { shaker(); });
}

void ScreenShaker::shaker() {
  engine::Random& random = engine::Runtime::current().random;
  // Fewer flashes narrows only the reach of the strongest shakes: the length
  // and the random numbers drawn stay the same.
  const double reach = engine::fewerFlashesAsked() ? std::min(amount, kGentleShake) : amount;
  offsetX = -reach / 2.0 + random.next() * reach;
  offsetY = -reach / 2.0 + random.next() * reach;
  shakeMC.x = offsetX;
  shakeMC.y = offsetY;
  if (amount > 0) {
    --amount;
  } else {
    shaker_.disconnect();
    shakeMC.x = 0;
    shakeMC.y = 0;
  }
}

}  // namespace skyhop
