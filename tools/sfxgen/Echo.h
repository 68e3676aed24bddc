#pragma once

#include <vector>

#include "Recipe.h"

namespace sfxgen {

// A feedback delay with a darkening loop; with two channels the repeats
// bounce between left and right.
class Echo {
 public:
  Echo(const EchoSettings& settings, int channels, int sampleRate);
  // Processes one frame of `channels` samples in place.
  void process(double* frame);
  double tailSeconds() const;

 private:
  EchoSettings settings_;
  int channels_;
  std::vector<std::vector<double>> lines_;
  std::vector<double> damped_;
  std::size_t pos_ = 0;
};

}  // namespace sfxgen
