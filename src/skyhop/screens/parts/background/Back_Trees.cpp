#include "skyhop/screens/parts/background/Back_Trees.h"

#include <cmath>

#include "skyhop/screens/parts/background/TileStrip.h"

namespace skyhop {

Back_Trees::Back_Trees(SpriteManager& spriteManager) {
  // The first copy starts where the stage's left edge falls at the widest
  // zoom; the bushes reach 20 units below the ground line.
  TileStrip tiles = buildTileStrip(spriteManager, "Bosje", 6, -750, overlap, 20);
  mountWidth = tiles.W - overlap;
  trees = tiles.strip;
  addChild(trees);
}

void Back_Trees::moveIt(double offset, double s, bool scaleChanged) {
  if (scaleChanged) {
    // 200 s / (100 + s): nearer than the ground, so it zooms out less.
    scale = 100 / (100 / s + 1) / size;
    trees->setScale(scale / 100);
  }
  trees->x = std::fmod(offset / 2, mountWidth) / 100 * scale;
}

}  // namespace skyhop
