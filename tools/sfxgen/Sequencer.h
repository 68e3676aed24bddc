#pragma once

#include <vector>

#include "Recipe.h"

namespace sfxgen {

// Turns the recipe's placed patterns into voices: one per note, with the
// instrument's settings, the note's pitch, length and velocity.
class Sequencer {
 public:
  explicit Sequencer(const Recipe& recipe) : recipe_(recipe) {}

  std::vector<Voice> notes() const;
  // The end of the last placed bar in seconds; 0 without placements.
  double songLength() const;
  double barSeconds() const { return recipe_.beatsPerBar * 60.0 / recipe_.tempo; }

 private:
  void place(const Placement& placement, std::vector<Voice>& out) const;

  const Recipe& recipe_;
};

}  // namespace sfxgen
