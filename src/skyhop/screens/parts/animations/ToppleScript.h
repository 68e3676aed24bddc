#pragma once

#include <string_view>
#include <vector>

#include "skyhop/screens/parts/animations/CutinScript.h"

namespace skyhop::cutin {

// What the toppling crashes of Grondel and Brugo share: the figure that
// falls flat, head forward, and the splash behind it.

// The standing image with its feet 13 below the holder's origin, so the
// figure turns about a point 13 above its feet.
ElementEntry toppleFigure(std::string_view name, std::string_view key);
ElementEntry toppleSplash();
// The figure's and the splash's rows, frames 1 to 20.
std::vector<Rule> toppleRows(std::string_view figure);

}  // namespace skyhop::cutin
