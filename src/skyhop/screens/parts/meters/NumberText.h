#pragma once

#include <string>

namespace skyhop {

// The number texts of the HUD and the results screen.
namespace numbertext {

// The shortest plain decimal text that reads back as the same number:
// 123.4 for 123.40, 40 for 40.00, never an exponent.
std::string shortest(double x);

// The HUD's distance text: the whole part, ".", then the last two digits of
// ⌊(|x| + 1) × 100⌋. For x ≥ 0 this cuts to two decimals, both always shown
// (7.5 gives 7.50); worked in doubles as it stands, so 0.13 gives 0.12.
std::string twoDecimals(double x);

}  // namespace numbertext
}  // namespace skyhop
