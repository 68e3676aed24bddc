/*
 * Groups an arrow, a height text and a figure; updateTF changes only the text.
 */
#include "skyhop/screens/parts/meters/OutArrow.h"

#include "engine/display/Image.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop {

OutArrow::OutArrow(SpriteManager& sprites)
    : arrow_(sprites.fetchImage("out")),
      tf_(engine::make<engine::TextField>(150, 100, "", "Arial Black", 18, 0xffffff, true)),
      morv_(sprites.fetchImage("morv_fubar")) {
  // The arrow hangs from its top centre.
  arrow_->pivotX = arrow_->textureWidth() / 2;
  tf_->hAlign = engine::HAlign::Left;
  tf_->x = 55;
  tf_->y = 90;
  // The centre pivot keeps the figure under the arrow, whose own pivot is also at half its width.
  morv_->pivotX = morv_->textureWidth() / 2;
  morv_->pivotY = morv_->textureHeight() / 2;
  morv_->y = 125;
  addChild(arrow_);
  addChild(tf_);
  addChild(morv_);
}

void OutArrow::updateTF(const std::string& text) {
  buffer_.assign(text);
  // A text of 12.5 is shown as 12.5m.
  buffer_ += 'm';
  tf_->setText(buffer_);
}

}  // namespace skyhop
