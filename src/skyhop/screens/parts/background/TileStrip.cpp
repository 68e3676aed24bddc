/*
 * Puts pictures into holder nodes and lines up copies of one picture, moving the holders and never
 * the pictures.
 */
#include "skyhop/screens/parts/background/TileStrip.h"

#include "engine/display/Image.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop {

engine::NodePtr holderOf(const std::shared_ptr<engine::Image>& image) {
  auto holder = engine::make<engine::Node>();
  holder->addChild(image);
  return holder;
}

TileStrip buildTileStrip(SpriteManager& spriteManager, std::string_view key, int copies, double firstX,
                         double overlap, double lift) {
  TileStrip tiles;
  tiles.strip = engine::make<engine::Node>();
  double x = firstX;
  for (int i = 0; i < copies; ++i) {
    auto image = spriteManager.fetchImage(key);
    // The first copy sizes the whole strip; with no copies W and H stay 0.
    if (i == 0) {
      tiles.W = image->textureWidth();
      tiles.H = image->textureHeight();
    }
    auto holder = holderOf(image);
    holder->x = x;
    holder->y = lift - tiles.H;
    tiles.strip->addChild(holder);
    // With W 200, overlap 10 and firstX 0 the holders stand at 0, 190 and 380.
    x += tiles.W - overlap;
  }
  return tiles;
}

}  // namespace skyhop
