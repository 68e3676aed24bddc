#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Node.h"

namespace engine {
class Image;
}

namespace skyhop {

class SpriteManager;

// A picture in a holder container of its own, so the holder can be moved,
// scaled and faded without touching the picture.
engine::NodePtr holderOf(const std::shared_ptr<engine::Image>& image);

// A strip of copies of one picture laid side by side, for the scrolling
// layers. W and H are the first copy's size at scale 1.
struct TileStrip {
  engine::NodePtr strip;
  double W = 0;
  double H = 0;
};

// `copies` holders of `key`, the first at x = firstX and each further one
// W - overlap to the right of the one before; every copy's top at y = lift - H,
// so its lower edge lies `lift` below the strip's baseline.
TileStrip buildTileStrip(SpriteManager& spriteManager, std::string_view key, int copies, double firstX,
                         double overlap, double lift);

}  // namespace skyhop
