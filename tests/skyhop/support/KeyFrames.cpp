/*
 * Compares a cut-in's elements with hand-written keys and picks sound names out of trace text.
 * expectKeysAt() skips the keys of other frames, looks each element up by name and then tests
 * either a property through read() or plain visibility.
 */
#include "KeyFrames.h"

#include <gtest/gtest.h>

#include <numbers>
#include <regex>

namespace skyhop::test {

// The empty property marks a visibility key; its value is then 1 for shown and 0 for hidden.
Key shown(int frame, const char* e, bool on) { return {frame, e, std::nullopt, on ? 1.0 : 0.0}; }

double read(const engine::Node& n, cutin::Prop p) {
  constexpr double deg = 180 / std::numbers::pi;
  switch (p) {
    case cutin::Prop::X:
      return n.x;
    case cutin::Prop::Y:
      return n.y;
    case cutin::Prop::ScaleX:
    // A key for both axes is compared with the x axis alone; Skew below works the same way.
    case cutin::Prop::Scale:
      return n.scaleX;
    case cutin::Prop::ScaleY:
      return n.scaleY;
    case cutin::Prop::Rotation:
      return n.rotation * deg;
    case cutin::Prop::SkewX:
    case cutin::Prop::Skew:
      return n.skewX * deg;
    case cutin::Prop::SkewY:
      return n.skewY * deg;
    case cutin::Prop::Alpha:
      return n.alpha();
  }
  return 0;
}

void expectKeysAt(const CutinAnimation& c, const std::vector<Key>& keys, int frame, double tolerance) {
  for (const Key& key : keys) {
    if (key.frame != frame) continue;
    const engine::Node* e = c.element(key.element);
    ASSERT_NE(e, nullptr) << key.element << " frame " << frame;
    if (key.prop) {
      EXPECT_NEAR(read(*e, *key.prop), key.value, tolerance) << key.element << " frame " << frame;
    } else {
      EXPECT_EQ(e->visible, key.value != 0) << key.element << " frame " << frame;
    }
  }
}

std::vector<std::string> soundsIn(const std::string& traceLine) {
  // Static, so the pattern is compiled once; it needs the name to follow the type directly.
  static const std::regex op(R"re("type":"sound","name":"(\w+)")re");
  std::vector<std::string> out;
  for (std::sregex_iterator m(traceLine.begin(), traceLine.end(), op), end; m != end; ++m)
    out.push_back((*m)[1]);
  return out;
}

}  // namespace skyhop::test
