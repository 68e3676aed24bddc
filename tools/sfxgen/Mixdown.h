#pragma once

#include "AudioBuffer.h"
#include "Recipe.h"

namespace sfxgen {

// Renders a whole recipe: every layer and note, their copies and repeats,
// panned, through the echo and reverb, scaled to the recipe's peak.
//
// A loop is exactly `length` long (or its bars): what sounds past its end,
// note tails and echoes alike, is folded back onto its start, so that the
// last sample runs on into the first.
class Mixdown {
 public:
  explicit Mixdown(const Recipe& recipe) : recipe_(recipe) {}
  AudioBuffer render() const;

 private:
  std::vector<Voice> expandedVoices() const;
  void mixVoices(const std::vector<Voice>& voices, AudioBuffer& out, bool fold) const;
  void applyEffects(AudioBuffer& out) const;
  double effectTail() const;
  void normalise(AudioBuffer& out) const;

  const Recipe& recipe_;
};

}  // namespace sfxgen
