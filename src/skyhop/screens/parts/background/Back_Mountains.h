#pragma once

#include "engine/core/Node.h"

namespace skyhop {

class SpriteManager;

// The far mountains: two overlapping copies of "Berg" that creep one unit
// per 300 units of offset and never zoom.
class Back_Mountains : public engine::Node {
 public:
  explicit Back_Mountains(SpriteManager& spriteManager);

  // The scale is taken for symmetry with the other layers and not used.
  void moveIt(double offset, double scale);

  static constexpr double overlap = 10;
  double mountWidth = 0;  // the tile period
  engine::NodePtr mountains;
};

}  // namespace skyhop
