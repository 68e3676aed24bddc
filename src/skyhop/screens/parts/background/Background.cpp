/*
 * Builds the scenery once and then only moves it: the constructor places sky and sun for good and
 * adds the five layers from the farthest to the nearest, and moveIt hands the world's offset and
 * zoom on to the scrolling ones.
 */
#include "skyhop/screens/parts/background/Background.h"

#include "engine/display/Image.h"
#include "skyhop/screens/parts/background/Back_Mountains.h"
#include "skyhop/screens/parts/background/Back_Rail.h"
#include "skyhop/screens/parts/background/Back_Trees.h"
#include "skyhop/screens/parts/background/TileStrip.h"
#include "skyhop/utils/SkyPicture.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop {

Background::Background(SpriteManager& spriteManager) {
  back_Sky = skyPicture(spriteManager);
  back_Sky->setScale(2);
  back_Sun = holderOf(spriteManager.fetchImage("Sun"));
  // Position and doubling go on the holder, so the image inside keeps its own transform.
  back_Sun->x = 525;
  back_Sun->y = 55;
  back_Sun->setScale(2);
  back_Mountains = engine::make<Back_Mountains>(spriteManager);
  back_Mountains->y = 400;
  // Bushes and rail zoom about the flier's point on the ground line.
  back_Trees = engine::make<Back_Trees>(spriteManager);
  back_Trees->x = 250;
  back_Trees->y = 400;
  back_Rail = engine::make<Back_Rail>(spriteManager);
  back_Rail->x = 250;
  back_Rail->y = 400;
  addChild(back_Sky);
  addChild(back_Sun);
  addChild(back_Mountains);
  addChild(back_Trees);
  addChild(back_Rail);
  // Places the strips for the launch without zooming them.
  moveIt(1, 75, false);
}

// Sky and sun are left out and so stay put. back_Mountains gets no scaleChanged and has to place
// itself from offset and scale alone.
void Background::moveIt(double offset, double scale, bool scaleChanged) {
  back_Trees->moveIt(offset, scale, scaleChanged);
  back_Rail->moveIt(offset, scale, scaleChanged);
  back_Mountains->moveIt(offset, scale);
}

}  // namespace skyhop
