#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/Limiter.h"

namespace engine {
namespace {

constexpr int kRate = 44100;
const float kMinusOneDb = static_cast<float>(std::pow(10.0, -1.0 / 20));

// `sounds` full-scale tones of different pitches added up, as the mixer adds
// effects that play at once; stereo, the right channel a little behind.
std::vector<float> summedTones(int sounds, int frames) {
  std::vector<float> out(2 * static_cast<size_t>(frames));
  for (int f = 0; f < frames; ++f)
    for (int s = 0; s < sounds; ++s) {
      const double w = 2 * std::numbers::pi * (220.0 * (s + 1)) / kRate;
      out[2 * f] += static_cast<float>(std::sin(w * f));
      out[2 * f + 1] += static_cast<float>(std::sin(w * f + 0.3));
    }
  return out;
}

float peakOf(const std::vector<float>& v) {
  float p = 0;
  for (float x : v) p = std::max(p, std::fabs(x));
  return p;
}

TEST(Limiter, HoldsTheCeilingOnSummedFullScaleInput) {
  for (int sounds : {1, 2, 4, 8}) {
    SCOPED_TRACE(sounds);
    std::vector<float> mix = summedTones(sounds, kRate);
    ASSERT_GT(peakOf(mix), 0.99f * static_cast<float>(sounds > 1 ? 1.5 : 1.0));
    Limiter limiter(kRate);
    // In the mixer's blocks of 1024 frames, as the audio thread hands them over.
    for (size_t at = 0; at < mix.size(); at += 2048)
      limiter.process(mix.data() + at, static_cast<int>(std::min<size_t>(2048, mix.size() - at) / 2), 2);
    EXPECT_LE(peakOf(mix), limiter.ceiling());
    EXPECT_LT(limiter.ceiling(), kMinusOneDb);
    // Still loud: limited, not muted.
    EXPECT_GT(peakOf(std::vector<float>(mix.end() - kRate / 10, mix.end())), 0.8f * limiter.ceiling());
  }
}

TEST(Limiter, LeavesQuietSoundAloneAndRecoversAfterALoudOne) {
  Limiter limiter(kRate);
  std::vector<float> quiet = summedTones(1, 1000);
  for (float& x : quiet) x *= 0.5f;
  const std::vector<float> before = quiet;
  limiter.process(quiet.data(), 1000, 2);
  EXPECT_EQ(quiet, before) << "under the ceiling nothing changes";

  std::vector<float> burst = summedTones(6, 2000);
  limiter.process(burst.data(), 2000, 2);
  EXPECT_LT(limiter.gain(), 0.3f);
  std::vector<float> after(2 * kRate / 2, 0.1f);  // half a second of a quiet, steady level
  limiter.process(after.data(), kRate / 2, 2);
  EXPECT_GT(limiter.gain(), 0.99f) << "the gain comes back";
}

TEST(Limiter, ANonFiniteSampleIsSilencedNotPassedOn) {
  Limiter limiter(kRate);
  std::vector<float> v = {0.1f, NAN, INFINITY, 0.2f, 0.3f, 0.3f};
  limiter.process(v.data(), 3, 2);
  for (float x : v) EXPECT_TRUE(std::isfinite(x) && std::fabs(x) <= limiter.ceiling());
}

}  // namespace
}  // namespace engine
