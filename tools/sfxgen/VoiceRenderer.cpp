/*
 * Synthesises one voice into a mono buffer that starts at the voice's own beginning; start time,
 * pan and copies are not applied here. Each sample runs from the oscillator through added noise,
 * filters, formants and drive to the envelope. Curves are read only every few samples, while
 * phases and envelope advance on each one. The same voice and seed give the same samples.
 */
#include "VoiceRenderer.h"

#include <cmath>
#include <numbers>

#include "Random.h"
#include "Svf.h"

namespace sfxgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kControlInterval = 16;  // samples between updates of the slow parameters

// Softens the steps of saw and pulse waves, which would otherwise alias.
double polyBlep(double phase, double dt) {
  // Around the wrap the correction climbs from 0 to 1 just before it and from -1 to 0 just after.
  // A saw, which subtracts it, so passes through 0 on both sides instead of jumping from 1 to -1.
  if (phase < dt) {
    const double t = phase / dt;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - dt) {
    const double t = (phase - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// The slope of a Rosenberg glottal pulse: a smooth opening, a faster closing
// and a closed rest, scaled to a peak of 1 at the closure.
double glottal(double phase) {
  // Fractions of a cycle: the slope rises to 0.16 / 0.4 = 0.4 while opening, reaches -1 at the
  // closure, then rests at 0 for the remaining 0.44.
  constexpr double kOpen = 0.4, kClose = 0.16;
  constexpr double kScale = kClose / (std::numbers::pi / 2.0);
  if (phase < kOpen)
    return kScale * 0.5 * std::numbers::pi / kOpen * std::sin(std::numbers::pi * phase / kOpen);
  if (phase < kOpen + kClose)
    return -kScale * (std::numbers::pi / 2.0) / kClose *
           std::sin(std::numbers::pi / 2.0 * (phase - kOpen) / kClose);
  return 0.0;
}

// Typical bandwidths of the first formants of a voice, in Hz.
constexpr double kFormantBandwidth[] = {80.0, 100.0, 140.0, 180.0, 220.0};
constexpr double kFormantGain[] = {1.0, 0.6, 0.35, 0.2, 0.12};

}  // namespace

double envelopeLevel(const Envelope& env, double t, double gate) {
  // The level while the gate is open. With zero attack the first test fails for s >= 0, so nothing
  // is divided by zero.
  auto held = [&](double s) {
    if (s < env.attack) return s / env.attack;
    if (env.decay <= 0.0) return env.sustain;
    return env.sustain + (1.0 - env.sustain) * std::exp(-4.6 * (s - env.attack) / env.decay);
  };
  if (t < 0.0) return 0.0;
  if (t < gate) return held(t);
  if (env.release <= 0.0) return 0.0;
  const double x = (t - gate) / env.release;
  if (x >= 1.0) return 0.0;
  // The release starts from the level actually reached: attack 0.1 and gate 0.05 give 0.5, and
  // halfway through the release 0.5 * 0.25 = 0.125.
  return held(gate) * (1.0 - x) * (1.0 - x);
}

std::vector<double> VoiceRenderer::render(const Voice& v, std::uint64_t seed) const {
  const double sr = sampleRate_;
  const auto n = static_cast<std::size_t>(std::ceil((v.len + v.env.release) * sr));
  std::vector<double> out(n);
  Random rng(seed);
  Svf low, high, band;
  std::vector<Svf> formants(v.formants.size());
  double phase = v.startPhase - std::floor(v.startPhase);
  double modPhase = 0.0;
  double vibPhase = 0.0, tremPhase = 0.0;
  double hz = 0.0, width = 0.5, noise = 0.0, amp = 1.0, fmIndex = 0.0;
  // Keeps an input of 1 at an output of 1 however strong the drive.
  const double driveNorm = v.drive > 0.0 ? 1.0 / std::tanh(1.0 + v.drive) : 1.0;

  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / sr;
    if (i % kControlInterval == 0) {
      const double vib = v.vibDepth * std::sin(kTwoPi * vibPhase);
      // Bend, copy offset and vibrato add up in semitones before becoming a ratio, so +12 doubles
      // the frequency.
      hz = v.freq.at(t, v.len) * std::pow(2.0, (v.bend.at(t, v.len) + v.pitchOffset + vib) / 12.0);
      width = std::clamp(v.width.at(t, v.len), 0.02, 0.98);
      noise = v.noise.at(t, v.len);
      amp = v.amp.at(t, v.len);
      fmIndex = v.fmIndex.at(t, v.len);
      if (v.hasLowpass) low.tune(v.lowpass.at(t, v.len), v.q, sr);
      if (v.hasHighpass) high.tune(v.highpass.at(t, v.len), 0.707, sr);
      if (v.hasBandpass) band.tune(v.bandpass.at(t, v.len), v.q, sr);
      for (std::size_t f = 0; f < formants.size(); ++f) {
        const double centre = v.formants[f].at(t, v.len);
        const double bw = kFormantBandwidth[std::min<std::size_t>(f, 4)] * v.bandwidth;
        // Q is centre over bandwidth: a first formant at 800 Hz with 80 Hz gives 10.
        formants[f].tune(centre, centre / bw, sr);
      }
    }
    vibPhase += v.vibRate / sr;
    tremPhase += v.tremRate / sr;

    // At most half a cycle per sample, the highest frequency the sample rate can hold.
    const double dt = std::min(hz / sr, 0.5);
    double x = 0.0;
    switch (v.wave) {
      case Wave::Sine:
        x = std::sin(kTwoPi * phase + fmIndex * std::sin(kTwoPi * modPhase));
        break;
      case Wave::Triangle:
        x = 4.0 * std::abs(phase - 0.5) - 1.0;
        break;
      case Wave::Saw:
        x = 2.0 * phase - 1.0 - polyBlep(phase, dt);
        break;
      case Wave::Square:
      case Wave::Pulse: {
        const double w = v.wave == Wave::Square ? 0.5 : width;
        // This phase is 0 where the pulse falls, at phase == w, so the second correction softens
        // that edge.
        const double shifted = phase + 1.0 - w - std::floor(phase + 1.0 - w);
        // The last term removes the pulse's mean: at w = 0.25 the levels become 1.5 and -0.5.
        x = (phase < w ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(shifted, dt) - (2.0 * w - 1.0);
        break;
      }
      case Wave::Noise:
        x = rng.bipolar();
        break;
      case Wave::Dust:
        // Gives about hz random impulses per second.
        x = rng.uniform() < hz / sr ? rng.bipolar() : 0.0;
        break;
      case Wave::Glottal:
        x = glottal(phase);
        break;
    }
    phase += dt;
    phase -= std::floor(phase);
    modPhase += dt * v.fmRatio;
    modPhase -= std::floor(modPhase);
    if (noise != 0.0) x += noise * rng.bipolar();

    if (v.hasHighpass) x = high.process(x).high;
    if (v.hasLowpass) x = low.process(x).low;
    if (v.hasBandpass) x = band.peakBand(x);
    if (!formants.empty()) {
      double sum = 0.0;
      for (std::size_t f = 0; f < formants.size(); ++f)
        sum += kFormantGain[std::min<std::size_t>(f, 4)] * formants[f].peakBand(x);
      x = sum;
    }
    if (v.drive > 0.0) x = std::tanh((1.0 + v.drive) * x) * driveNorm;

    double level = amp * v.level * envelopeLevel(v.env, t, v.len);
    // Swings between 1 and 1 - tremDepth, starting at full level.
    if (v.tremDepth > 0.0) level *= 1.0 - v.tremDepth * 0.5 * (1.0 - std::cos(kTwoPi * tremPhase));
    out[i] = x * level;
  }
  return out;
}

}  // namespace sfxgen
