#include "skyhop/utils/TextStyles.h"

#include <cmath>

namespace skyhop {

namespace {

constexpr const char* kFont = "Arial Black";
constexpr const char* kNumbers = "0123456789.-";

// The small sizes take every letter: the rank titles, labels and upsell lines
// are many and short.
std::string everyLetter() {
  std::string s;
  for (char c = ' '; c <= '~'; ++c) s += c;
  return s + "\u00fc";  // the rank "überpro"
}

engine::TextStyles make() {
  const std::string all = everyLetter();
  const std::string numbers = kNumbers;
  return {
      {kFont, true, 12, all},                      // the title's upsell line
      {kFont, true, 13, all},                      // the title's music link
      {kFont, true, 16, numbers + "m/s"},          // the speed meter
      {kFont, true, 18, all},                      // stats, rank, small meters, the arrow's height
      {kFont, true, 22 * 0.6, numbers + "%"},      // the aerial gauge's charge, on a gauge at 0.6
      {kFont, true, 24, "how to"},                 // the title's how-to link
      {kFont, true, 30, "Get the full version!"},  // the ad-supported edition's full-screen ad
      {kFont, true, 36, numbers + "SCORE: TOP NEW RECORD m"},  // the results' large meters
      {kFont, true, 45 * std::sqrt(0.7), "TARGET"},            // the launch's target, squashed to 0.7 high
  };
}

}  // namespace

const engine::TextStyles& textStyles() {
  static const engine::TextStyles styles = make();
  return styles;
}

}  // namespace skyhop
