#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(int sampleRate, double ceilingDb, double releaseSeconds)
    : ceiling_(static_cast<float>(std::pow(10.0, ceilingDb / 20))),
      release_(static_cast<float>(1 - std::exp(-1 / (releaseSeconds * std::max(sampleRate, 1))))) {}

void Limiter::process(float* samples, int frames, int channels) {
  for (int f = 0; f < frames; ++f) {
    float* frame = samples + static_cast<long>(f) * channels;
    float peak = 0;
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(frame[c]));
    // The gain that keeps this frame under the ceiling; a non-finite sample
    // is silenced rather than passed on.
    const float allowed = !std::isfinite(peak) ? 0 : peak > ceiling_ ? ceiling_ / peak : 1;
    gain_ = std::min(allowed, gain_ + (1 - gain_) * release_);
    // The clamp only catches the rounding of ceiling / peak * peak.
    for (int c = 0; c < channels; ++c)
      frame[c] = std::isfinite(frame[c]) ? std::clamp(frame[c] * gain_, -ceiling_, ceiling_) : 0;
  }
}

}  // namespace engine
