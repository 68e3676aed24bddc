/*
 * Builds the sky as one holder with the gradient as its first child and the clouds after it.
 * stretchSky() depends on that order, and by scaling the holder it stretches the clouds along with
 * the gradient.
 */
#include "skyhop/utils/SkyPicture.h"

#include <array>

#include "engine/display/Image.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop {

namespace {

// Where each cloud's anchor stands on the gradient, and its size.
struct CloudPlace {
  double x, y, scale;
};
constexpr std::array<CloudPlace, 4> kClouds = {
    {{60, 40, 0.8}, {218, 66, 0.55}, {252, 166, 0.6}, {22, 118, 0.45}}};
// The anchor's place in the cloud picture.
constexpr double kCloudAnchorX = 44, kCloudAnchorY = 31;

}  // namespace

engine::NodePtr skyPicture(const SpriteManager& sprites) {
  auto sky = engine::make<engine::Node>();
  sky->addChild(sprites.fetchImage("Sky"));
  for (const CloudPlace& place : kClouds) {
    auto cloud = sprites.fetchImage("Cloud");
    cloud->setScale(place.scale);
    // Moves the picture so that its anchor lands on the place: the first cloud gets x = 60 - 44 *
    // 0.8 = 24.8.
    cloud->x = place.x - kCloudAnchorX * place.scale;
    cloud->y = place.y - kCloudAnchorY * place.scale;
    sky->addChild(cloud);
  }
  return sky;
}

void stretchSky(engine::Node& sky, double w, double h) {
  // The cast is not checked, so the first child must be an Image.
  const auto& gradient = static_cast<const engine::Image&>(*sky.children().front());
  sky.scaleX = w / gradient.textureWidth();
  sky.scaleY = h / gradient.textureHeight();
}

}  // namespace skyhop
