#include "skyhop/screens/parts/background/Back_Rail.h"

#include <cmath>

#include "skyhop/screens/parts/background/TileStrip.h"

namespace skyhop {

Back_Rail::Back_Rail(SpriteManager& spriteManager) {
  // The first copy starts where the stage's left edge falls at the widest zoom.
  TileStrip tiles = buildTileStrip(spriteManager, "Vangrail", 6, -1250, 0, 0);
  railWidth = tiles.W;
  rails = tiles.strip;
  addChild(rails);
}

void Back_Rail::moveIt(double offset, double s, bool scaleChanged) {
  if (scaleChanged) rails->setScale(s / 100);
  // The position always uses this call's scale, even when the strip's own
  // scale was not updated (as right after construction).
  rails->x = std::fmod(offset, railWidth) * s / 100;
}

}  // namespace skyhop
