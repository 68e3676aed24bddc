#pragma once

#include <vector>

#include "Recipe.h"

namespace sfxgen {

// A small room: parallel damped combs into series allpasses per channel, the
// right channel slightly longer so that the room is wide.
class Reverb {
 public:
  Reverb(const ReverbSettings& settings, int channels, int sampleRate);
  void process(double* frame);
  double tailSeconds() const { return 0.5 + 3.0 * settings_.size; }

 private:
  struct Line {
    std::vector<double> buffer;
    std::size_t pos = 0;
    double store = 0.0;
  };
  struct Channel {
    std::vector<Line> combs, allpasses;
  };

  ReverbSettings settings_;
  double feedback_;
  std::vector<Channel> channels_;
};

}  // namespace sfxgen
