#pragma once

#include "skyhop/screens/parts/meters/DistanceMeter.h"

namespace skyhop {

// The best distance ("TOP SCORE:").
class MeterBest : public DistanceMeter {
 public:
  explicit MeterBest(bool large = false);
};

}  // namespace skyhop
