#pragma once

#include <memory>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

namespace engine {
class Image;
}

namespace skyhop {

class SpriteManager;

// The muted speaker shown while the player has turned the sound off (M): a
// small key cap in the window's bottom-right corner, on the window's own
// display list, beside or below the stage where the window leaves room.
class MutedMark : public engine::Node {
 public:
  // Its side in density-independent points, and its distance from the edges.
  static constexpr double kSidePoints = 36, kMarginPoints = 6;
  // At the least this many pixels, even on a screen with no room beside the stage.
  static constexpr double kSmallestSide = 16;

  explicit MutedMark(const SpriteManager& sprites);

  // Where the mark goes on a W x H window (pixels) of that density with the
  // stage drawn at `viewport`: in the bottom-right corner, shrunk to fit the
  // letterbox strip below or beside the stage when that is narrower.
  static engine::Rect place(double W, double H, const engine::Rect& viewport, double density);
  void arrange(double W, double H, const engine::Rect& viewport, double density);

 private:
  std::shared_ptr<engine::Image> picture_;
};

}  // namespace skyhop
