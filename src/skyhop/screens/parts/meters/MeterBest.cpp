/*
 * Supplies the label text; layout and updates come from DistanceMeter.
 */
#include "skyhop/screens/parts/meters/MeterBest.h"

namespace skyhop {

MeterBest::MeterBest(bool large) : DistanceMeter("TOP SCORE:", large) {}

}  // namespace skyhop
