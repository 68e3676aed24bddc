#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "skyhop/screens/parts/animations/CutinAnimation.h"
#include "skyhop/screens/parts/animations/CutinScript.h"

namespace skyhop::test {

// A value an element must hold at the end of a frame of the play, worked
// out by hand; without a property, whether the element is shown.
struct Key {
  int frame;
  const char* element;
  std::optional<cutin::Prop> prop;
  double value;
};
Key shown(int frame, const char* e, bool on = true);

// A property as the keys give it: angles in degrees.
double read(const engine::Node& n, cutin::Prop p);

// Checks the keys of `frame` against the cut-in's elements, values to within
// `tolerance`. A missing element is a fatal failure: wrap the call in
// ASSERT_NO_FATAL_FAILURE.
void expectKeysAt(const CutinAnimation& c, const std::vector<Key>& keys, int frame, double tolerance);

// The names of the sound operations in one trace line, in their order.
std::vector<std::string> soundsIn(const std::string& traceLine);

}  // namespace skyhop::test
