#include "skyhop/screens/parts/meters/NumberText.h"

#include <charconv>
#include <cmath>

namespace skyhop::numbertext {

std::string shortest(double x) {
  // A negative zero (a flier nudged back to the start) reads as plain 0.
  if (x == 0) x = 0;
  // Room for the widest fixed-notation double.
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  return std::string(buf, res.ptr);
}

std::string twoDecimals(double x) {
  std::string text = shortest(std::floor(x));
  const std::string digits = shortest(std::floor((std::abs(x) + 1) * 100));
  text += '.';
  text.append(digits, digits.size() - 2, 2);
  return text;
}

}  // namespace skyhop::numbertext
