/*
 * Lays out a speed and its unit side by side and rewrites only the value on each update.
 */
#include "skyhop/screens/parts/meters/MeterSpeed.h"

#include "skyhop/Units.h"
#include "skyhop/screens/parts/meters/NumberText.h"

namespace skyhop {

namespace {
constexpr double kFontSize = 16;
}

MeterSpeed::MeterSpeed()
    : value_(engine::make<ShadowText>(140, 40, "0.00", kFontSize, engine::HAlign::Right)),
      unit_(engine::make<ShadowText>(40, 40, "m/s", kFontSize, engine::HAlign::Left)) {
  // The value box ends at -170 + 140 = -30, where the unit begins.
  value_->x = -170;
  unit_->x = -30;
  addChild(value_);
  addChild(unit_);
}

void MeterSpeed::updateSpeed(double vx, double /*vy*/) {
  value_->setText(numbertext::shortest(roundTwo(vx)));
}

}  // namespace skyhop
