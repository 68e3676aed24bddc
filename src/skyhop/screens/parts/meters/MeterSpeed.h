#pragma once

#include <memory>

#include "engine/core/Node.h"
#include "skyhop/screens/parts/meters/ShadowText.h"

namespace skyhop {

// The horizontal speed in m/s, to two decimals in its shortest form.
class MeterSpeed : public engine::Node {
 public:
  MeterSpeed();

  // Only the horizontal speed is shown, however fast the flier falls.
  void updateSpeed(double vx, double vy);

  const ShadowText& value() const { return *value_; }
  const ShadowText& unit() const { return *unit_; }

 private:
  std::shared_ptr<ShadowText> value_, unit_;
};

}  // namespace skyhop
