#pragma once

#include "skyhop/screens/parts/meters/DistanceMeter.h"

namespace skyhop {

// The distance so far ("SCORE:"); it turns into the orange "NEW RECORD" once
// the flight passes the best distance.
class MeterNow : public DistanceMeter {
 public:
  static constexpr uint32_t kRecordColor = 0xff6600;

  explicit MeterNow(bool large = false);

  // For the rest of this meter's life: nothing turns it back, a new flight
  // builds a new HUD.
  void broken();
  bool isBroken() const { return broken_; }

 private:
  bool broken_ = false;
};

}  // namespace skyhop
