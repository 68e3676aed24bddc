#pragma once

#include <cmath>

#include "engine/core/Geometry.h"

namespace skyhop {

// The flight and the course are reckoned in metres and seconds, the display
// tree in stage units: at display scale 100 a metre is drawn 150 units long.
inline constexpr double kUnitsPerMetre = 150;

// The virtual stage every layout is drawn in, whatever the window's size;
// the app is started with it.
inline constexpr double kStageWidth = 700;
inline constexpr double kStageHeight = 400;
inline constexpr engine::Size kStageSize{kStageWidth, kStageHeight};

// x to two decimals with halves going up, ⌊x × 100 + 0.5⌋ / 100: a distance
// to the centimetre, a speed to the hundredth.
inline double roundTwo(double x) { return std::floor(x * 100 + 0.5) / 100; }

}  // namespace skyhop
