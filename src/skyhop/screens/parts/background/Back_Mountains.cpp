#include "skyhop/screens/parts/background/Back_Mountains.h"

#include <cmath>

#include "skyhop/screens/parts/background/TileStrip.h"

namespace skyhop {

Back_Mountains::Back_Mountains(SpriteManager& spriteManager) {
  TileStrip tiles = buildTileStrip(spriteManager, "Berg", 2, 0, overlap, 0);
  mountWidth = tiles.W - overlap;
  mountains = tiles.strip;
  // Their lower edge floats above the ground line, behind the bushes.
  mountains->y = -25;
  addChild(mountains);
}

void Back_Mountains::moveIt(double offset, double scale) {
  (void)scale;
  // floor, not truncation: any offset below 0 moves the strip by one at once.
  // fmod keeps the sign of the offset, so x stays in (-mountWidth, 0].
  mountains->x = std::fmod(std::floor(offset / 300), mountWidth);
}

}  // namespace skyhop
