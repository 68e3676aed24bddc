#pragma once

#include "engine/core/Node.h"

namespace skyhop {

class SpriteManager;

// The bushes: six copies of "Bosje" that scroll at half the ground's speed
// and zoom out less than the ground does.
class Back_Trees : public engine::Node {
 public:
  explicit Back_Trees(SpriteManager& spriteManager);

  void moveIt(double offset, double scale, bool scaleChanged);

  static constexpr double overlap = 10;
  static constexpr double size = 0.5;
  double scale = 1;       // own zoom in percent, kept from the last change of the game's scale
  double mountWidth = 0;  // the tile period
  engine::NodePtr trees;
};

}  // namespace skyhop
