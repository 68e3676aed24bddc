#pragma once

#include <vector>

namespace sfxgen {

// Interleaved samples, nominally in [-1, 1].
struct AudioBuffer {
  int channels = 1;
  int sampleRate = 44100;
  std::vector<double> samples;

  std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

}  // namespace sfxgen
