#pragma once

#include <cstdint>
#include <vector>

#include "Voice.h"

namespace sfxgen {

// Renders one voice, without its copies or repeats, into mono samples that
// start at the voice's start and last for its gate plus release.
class VoiceRenderer {
 public:
  explicit VoiceRenderer(int sampleRate) : sampleRate_(sampleRate) {}
  std::vector<double> render(const Voice& voice, std::uint64_t seed) const;

 private:
  int sampleRate_;
};

// The envelope's level `seconds` after the start of a gate of `gate` seconds.
double envelopeLevel(const Envelope& env, double seconds, double gate);

}  // namespace sfxgen
