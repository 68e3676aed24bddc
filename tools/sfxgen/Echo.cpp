/*
 * Mixes delayed repeats into a signal, one frame per call, with one ring buffer per channel. Each
 * call reads the slot at pos_ before overwriting it, so what it reads is one full delay old.
 */
#include "Echo.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace sfxgen {

Echo::Echo(const EchoSettings& settings, int channels, int sampleRate)
    : settings_(settings),
      channels_(channels),
      lines_(channels,
             std::vector<double>(std::max<std::size_t>(1, std::lround(settings.time * sampleRate)))),
      damped_(channels, 0.0) {
  assert(channels == 1 || channels == 2);
}

void Echo::process(double* frame) {
  double delayed[2] = {0.0, 0.0};
  for (int c = 0; c < channels_; ++c) delayed[c] = lines_[c][pos_];
  if (channels_ == 1) {
    // A one-pole low-pass inside the loop, so each repeat is duller than the last; damp 0 leaves
    // it unchanged.
    damped_[0] += (1.0 - settings_.damp) * (delayed[0] - damped_[0]);
    lines_[0][pos_] = frame[0] + settings_.feedback * damped_[0];
  } else {
    // Left feeds right and right feeds left; the dry input enters on the left.
    const double mono = 0.5 * (frame[0] + frame[1]);
    for (int c = 0; c < 2; ++c) damped_[c] += (1.0 - settings_.damp) * (delayed[c] - damped_[c]);
    lines_[0][pos_] = mono + settings_.feedback * damped_[1];
    lines_[1][pos_] = settings_.feedback * damped_[0];
  }
  for (int c = 0; c < channels_; ++c) frame[c] += settings_.mix * delayed[c];
  pos_ = (pos_ + 1) % lines_[0].size();
}

double Echo::tailSeconds() const {
  if (settings_.feedback <= 0.0) return settings_.time;
  // Counts the repeats until they fall to a thousandth. Feedback 0.5 gives about 10, so a 0.25 s
  // delay rings for about 2.7 s.
  const double repeats = std::log(0.001) / std::log(settings_.feedback);
  return std::min(6.0, settings_.time * (repeats + 1.0));
}

}  // namespace sfxgen
