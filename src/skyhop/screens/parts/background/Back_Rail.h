#pragma once

#include "engine/core/Node.h"

namespace skyhop {

class SpriteManager;

// The guard rail: six copies of "Vangrail" that move and zoom exactly like
// the ground the characters stand on.
class Back_Rail : public engine::Node {
 public:
  explicit Back_Rail(SpriteManager& spriteManager);

  void moveIt(double offset, double scale, bool scaleChanged);

  double railWidth = 0;  // the tile period; the copies abut
  engine::NodePtr rails;
};

}  // namespace skyhop
