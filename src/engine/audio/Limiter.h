#pragma once

namespace engine {

// A peak limiter for the final mix: the gain drops at once wherever a frame
// would pass the ceiling, and comes back up smoothly after it, so the output
// never passes the ceiling and nothing clips, however many sounds add up.
// The channels of a frame share one gain, so the stereo picture holds.
class Limiter {
 public:
  // The ceiling in dB below full scale: -1.5 leaves a little margin under -1.
  static constexpr double kCeilingDb = -1.5;
  static constexpr double kReleaseSeconds = 0.08;

  explicit Limiter(int sampleRate, double ceilingDb = kCeilingDb, double releaseSeconds = kReleaseSeconds);

  // Limits interleaved float samples in place.
  void process(float* samples, int frames, int channels);

  float ceiling() const { return ceiling_; }
  float gain() const { return gain_; }

 private:
  float ceiling_;
  float release_;  // the share of the way back to unity gain made each frame
  float gain_ = 1;
};

}  // namespace engine
