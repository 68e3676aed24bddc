#pragma once

#include <memory>

#include "engine/core/Node.h"

namespace skyhop {

class Back_Mountains;
class Back_Rail;
class Back_Trees;
class SpriteManager;

// The parallax scenery behind the world: a fixed sky and sun, creeping
// mountains, bushes at half speed and a rail that moves with the ground.
// It keeps no flight state; each step places the layers from the world's
// offset and the zoom alone.
class Background : public engine::Node {
 public:
  explicit Background(SpriteManager& spriteManager);

  // offset: stage units at scale 100, minus the flier's distance; scale: the
  // zoom in percent; scaleChanged: whether it differs from the last step's.
  void moveIt(double offset, double scale, bool scaleChanged);

  engine::NodePtr back_Sky;
  engine::NodePtr back_Sun;
  std::shared_ptr<Back_Mountains> back_Mountains;
  std::shared_ptr<Back_Trees> back_Trees;
  std::shared_ptr<Back_Rail> back_Rail;
};

}  // namespace skyhop
