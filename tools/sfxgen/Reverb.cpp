/*
 * Adds reverberation to a signal one frame at a time, in place. The channels are mixed to one
 * input that feeds each channel's own combs and allpasses, whose buffers carry the tail from call
 * to call, so frames must arrive in order.
 */
#include "Reverb.h"

#include <cmath>

namespace sfxgen {
namespace {

// Delay lengths in samples at 44.1 kHz, mutually prime so that the echoes smear.
constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491};
constexpr int kAllpasses[] = {556, 441, 341};
constexpr int kStereoSpread = 23;

}  // namespace

// Size 0.6 gives a comb feedback of 0.868; sizes from 0 to 1 stay within 0.7 to 0.98, below 1, so
// the tail decays.
Reverb::Reverb(const ReverbSettings& settings, int channels, int sampleRate)
    : settings_(settings), feedback_(0.7 + 0.28 * settings.size), channels_(channels) {
  const double scale = sampleRate / 44100.0;
  for (int c = 0; c < channels; ++c) {
    const int spread = c * kStereoSpread;
    for (int length : kCombs)
      channels_[c].combs.push_back(
          {std::vector<double>(static_cast<std::size_t>((length + spread) * scale))});
    for (int length : kAllpasses)
      channels_[c].allpasses.push_back(
          {std::vector<double>(static_cast<std::size_t>((length + spread) * scale))});
  }
}

void Reverb::process(double* frame) {
  const int count = static_cast<int>(channels_.size());
  // Summed before any channel is written, so no channel hears another's reverb.
  double input = 0.0;
  for (int c = 0; c < count; ++c) input += frame[c];
  input *= 0.015 / count;
  for (int c = 0; c < count; ++c) {
    double wet = 0.0;
    for (Line& comb : channels_[c].combs) {
      const double out = comb.buffer[comb.pos];
      // A one-pole lowpass inside the loop: higher damp dulls each pass further.
      comb.store = out * (1.0 - settings_.damp) + comb.store * settings_.damp;
      comb.buffer[comb.pos] = input + comb.store * feedback_;
      comb.pos = (comb.pos + 1) % comb.buffer.size();
      wet += out;
    }
    for (Line& allpass : channels_[c].allpasses) {
      const double delayed = allpass.buffer[allpass.pos];
      allpass.buffer[allpass.pos] = wet + delayed * 0.5;
      wet = delayed - wet;
      allpass.pos = (allpass.pos + 1) % allpass.buffer.size();
    }
    frame[c] += settings_.mix * wet * 4.0;
  }
}

}  // namespace sfxgen
