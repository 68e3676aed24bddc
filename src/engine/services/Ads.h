#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "engine/core/TouchEvent.h"

namespace engine {

// The ad unit identifiers a device is configured with.
struct AdUnits {
  std::string banner;
  std::string fullScreen;
};

// What the house ads draw: pictures built by the game from its own art. The
// banner is built in density-independent points (kBannerWidthPoints x
// kBannerPoints), the full-screen one in `fullWidth` x `fullHeight` units,
// fitted to the window over a fill of `fullColor` (nothing is drawn while
// the size is not given). A factory may return null when it cannot draw yet.
struct HouseArt {
  std::function<NodePtr()> banner;
  std::function<NodePtr()> fullScreen;
  double fullWidth = 0, fullHeight = 0;
  uint32_t fullColor = 0x000000;
};

// The ads service: one banner at the bottom centre of the window and
// full-screen ads, each prepared in advance and shown on request. Nothing it
// does is reported back; an ad that cannot be shown simply does not appear.
class Ads {
 public:
  // The standard banner, in density-independent points (160 per inch).
  static constexpr double kBannerPoints = 50;
  static constexpr double kBannerWidthPoints = 320;

  virtual ~Ads() = default;

  virtual void setUnits(const AdUnits& units) = 0;
  // Loads a full-screen ad in the background.
  virtual void prepareFullScreen() = 0;
  // Shows the prepared full-screen ad, if one is ready; it is then used up.
  virtual void showFullScreen() = 0;
  virtual void showBanner() = 0;

  // The art of the house ads; without it nothing is drawn.
  virtual void setHouseArt(HouseArt art) { (void)art; }

  // Offered every touch phase before the stage sees it; true when the touch
  // belongs to an ad and must not reach the game.
  virtual bool takeTouch(int id, TouchPhase phase, Point stagePoint) {
    (void)id, (void)phase, (void)stagePoint;
    return false;
  }
};

}  // namespace engine
