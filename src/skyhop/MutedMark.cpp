/*
 * Computes a square in the window's bottom-right corner from the window, stage and density, then
 * moves and scales the picture to fill it.
 */
#include "skyhop/MutedMark.h"

#include <algorithm>

#include "engine/display/Image.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop {

MutedMark::MutedMark(const SpriteManager& sprites) : picture_(sprites.fetchImage("muted_mark")) {
  addChild(picture_);
  name = "mutedMark";
  touchable = false;
}

engine::Rect MutedMark::place(double W, double H, const engine::Rect& viewport, double density) {
  // At density 160 a point is one pixel; at 320 the margin is 12 pixels and the full side 72.
  const double points = density / 160;
  const double margin = kMarginPoints * points;
  const double below = H - (viewport.y + viewport.height), beside = W - (viewport.x + viewport.width);
  // The wider of the two strips the stage leaves free at this corner.
  const double room = std::max(below, beside) - 2 * margin;
  // A stage filling the window makes room negative, -12 at density 160, and the side stays at 16.
  const double side = std::max(kSmallestSide, std::min(kSidePoints * points, room));
  return {W - margin - side, H - margin - side, side, side};
}

void MutedMark::arrange(double W, double H, const engine::Rect& viewport, double density) {
  const engine::Rect r = place(W, H, viewport, density);
  x = r.x;
  y = r.y;
  picture_->scaleX = r.width / picture_->textureWidth();
  picture_->scaleY = r.height / picture_->textureHeight();
}

}  // namespace skyhop
