/*
 * Builds a row of three text boxes from one of two fixed layouts, the value reading 0.00 until
 * updateScore replaces it.
 */
#include "skyhop/screens/parts/meters/DistanceMeter.h"

namespace skyhop {

namespace {

struct Box {
  double width, height, x;
};

struct Layout {
  Box label, value, unit;
  double fontSize;
};

// Each x is a box's left edge, left of the origin: the value box ends at -170 + 140 = -30, where
// the unit box starts.
constexpr Layout kSmall{{175, 40, -350}, {140, 40, -170}, {20, 40, -30}, 18};
constexpr Layout kLarge{{350, 80, -700}, {280, 80, -350}, {40, 80, -50}, 36};

std::shared_ptr<ShadowText> place(const Box& box, const std::string& text, double size,
                                  engine::HAlign align) {
  auto t = engine::make<ShadowText>(box.width, box.height, text, size, align);
  t->x = box.x;
  return t;
}

}  // namespace

DistanceMeter::DistanceMeter(const std::string& label, bool large) {
  const Layout& l = large ? kLarge : kSmall;
  label_ = place(l.label, label, l.fontSize, engine::HAlign::Right);
  value_ = place(l.value, "0.00", l.fontSize, engine::HAlign::Right);
  unit_ = place(l.unit, "m", l.fontSize, engine::HAlign::Left);
  addChild(label_);
  addChild(value_);
  addChild(unit_);
}

}  // namespace skyhop
