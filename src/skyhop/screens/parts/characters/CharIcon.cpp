/*
 * Lays a portrait over a coloured square, with both pivots at the middle so that their centres
 * meet at the icon's origin.
 */
#include "skyhop/screens/parts/characters/CharIcon.h"

#include "engine/display/Image.h"

namespace skyhop {

CharIcon::CharIcon(const std::shared_ptr<engine::Image>& portrait, uint32_t colour) {
  auto frame = engine::make<engine::Quad>(kSize, kSize, colour);
  frame->pivotX = frame->pivotY = kSize / 2;
  addChild(frame);
  portrait->pivotX = portrait->textureWidth() / 2;
  portrait->pivotY = portrait->textureHeight() / 2;
  addChild(portrait);
}

}  // namespace skyhop
