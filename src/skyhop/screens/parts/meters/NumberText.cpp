#include "skyhop/screens/parts/meters/NumberText.h"

#include <cmath>

#include "engine/core/DecimalText.h"

namespace skyhop::numbertext {

std::string shortest(double x) {
  // A negative zero (a flier nudged back to the start) reads as plain 0.
  if (x == 0) x = 0;
  // Room for the widest fixed-notation double.
  char buf[400];
  return std::string(buf, engine::decimal::writeShortestFixed(buf, buf + sizeof buf, x));
}

std::string twoDecimals(double x) {
  std::string text = shortest(std::floor(x));
  const std::string digits = shortest(std::floor((std::abs(x) + 1) * 100));
  text += '.';
  text.append(digits, digits.size() - 2, 2);
  return text;
}

}  // namespace skyhop::numbertext
