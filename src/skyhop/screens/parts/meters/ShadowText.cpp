/*
 * Keeps two text fields of the same size, font and alignment, one unit apart, and writes each new
 * text to both.
 */
#include "skyhop/screens/parts/meters/ShadowText.h"

namespace skyhop {

namespace {

std::shared_ptr<engine::TextField> copy(double w, double h, const std::string& text, double size,
                                        uint32_t color, engine::HAlign align) {
  auto field = engine::make<engine::TextField>(w, h, text, "Arial Black", size, color, true);
  field->hAlign = align;
  return field;
}

}  // namespace

ShadowText::ShadowText(double width, double height, const std::string& text, double fontSize,
                       engine::HAlign align)
    : shadow_(copy(width, height, text, fontSize, kShadow, align)),
      front_(copy(width, height, text, fontSize, kWhite, align)) {
  shadow_->x = 1;
  shadow_->y = 1;
  // Added first so that the white copy is drawn over it; the other way round the black would cover
  // the white.
  addChild(shadow_);
  addChild(front_);
}

void ShadowText::setText(const std::string& text) {
  shadow_->setText(text);
  front_->setText(text);
}

}  // namespace skyhop
