/*
 * Renders a recipe to finished samples: layers and notes are expanded into single voices, summed,
 * sent through the effects and scaled to the wanted level. A loop has a fixed length, and whatever
 * rings past its end is wrapped to its start. A one-shot gets extra room for its tails and is then
 * trimmed and faded. Scaling comes last because the effects, the trim and the fade all change the
 * level.
 */
#include "Mixdown.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Echo.h"
#include "Random.h"
#include "RecipeError.h"
#include "Reverb.h"
#include "Sequencer.h"
#include "VoiceRenderer.h"

namespace sfxgen {
namespace {

constexpr double kSilence = 1e-3;  // -60 dB below the peak: the end of a one-shot sound
// The short ramp to zero keeps the cut from clicking.
constexpr double kEndFadeSeconds = 0.003;

// A one-pole high-pass at a few Hz: the mix carries no offset.
class DcBlocker {
 public:
  double process(double x) {
    // A constant input cancels in the difference, and what is left of it in the output shrinks by
    // 0.9995 per sample.
    const double y = x - previousIn_ + 0.9995 * previousOut_;
    previousIn_ = x;
    previousOut_ = y;
    return y;
  }

 private:
  double previousIn_ = 0.0, previousOut_ = 0.0;
};

}  // namespace

AudioBuffer Mixdown::render() const {
  AudioBuffer out;
  out.channels = recipe_.channels;
  out.sampleRate = recipe_.sampleRate;
  const std::vector<Voice> voices = expandedVoices();
  const Sequencer sequencer(recipe_);

  double seconds = 0.0;
  if (recipe_.loop) {
    seconds = recipe_.length ? *recipe_.length : sequencer.songLength();
  } else {
    // A length set in the recipe is not used here: for a one-shot it only shortens the result,
    // after the silence is trimmed.
    for (const Voice& v : voices) seconds = std::max(seconds, v.end());
    seconds += effectTail();
  }
  const auto frames = static_cast<std::size_t>(std::llround(seconds * out.sampleRate));
  if (frames == 0) throw RecipeError(0, "the sound is empty");
  out.samples.assign(frames * out.channels, 0.0);

  mixVoices(voices, out, recipe_.loop);
  applyEffects(out);

  if (!recipe_.loop) {
    double peak = 0.0;
    for (double s : out.samples) peak = std::max(peak, std::abs(s));
    std::size_t end = out.frames();
    while (end > 1) {
      // Whole frames are dropped, and only when every channel is quiet, so the channels stay the
      // same length. At least one frame remains.
      bool quiet = true;
      for (int c = 0; c < out.channels; ++c)
        quiet = quiet && std::abs(out.samples[(end - 1) * out.channels + c]) <= peak * kSilence;
      if (!quiet) break;
      --end;
    }
    if (recipe_.length)
      end = std::min(end, static_cast<std::size_t>(std::llround(*recipe_.length * out.sampleRate)));
    out.samples.resize(end * out.channels);
    // At 44100 Hz this is 132 frames, or the whole sound if that is shorter. The last frame is
    // multiplied by 0, the one before it by 1/132.
    const auto fade = std::min(end, static_cast<std::size_t>(kEndFadeSeconds * out.sampleRate));
    for (std::size_t i = 0; i < fade; ++i)
      for (int c = 0; c < out.channels; ++c)
        out.samples[(end - 1 - i) * out.channels + c] *= static_cast<double>(i) / static_cast<double>(fade);
  }
  normalise(out);
  return out;
}

std::vector<Voice> Mixdown::expandedVoices() const {
  std::vector<Voice> sources = recipe_.layers;
  const std::vector<Voice> notes = Sequencer(recipe_).notes();
  sources.insert(sources.end(), notes.begin(), notes.end());

  // All random values come from one generator in a fixed order, so a seed repeats its sound. An
  // added or moved draw changes every voice after it. A count of 3 with 2 copies turns one source
  // into 6 voices.
  Random rng(recipe_.seed);
  std::vector<Voice> out;
  for (const Voice& source : sources) {
    for (int r = 0; r < source.count; ++r) {
      for (int c = 0; c < source.copies; ++c) {
        Voice v = source;
        v.at += r * source.every + rng.uniform() * source.spreadTime;
        v.pitchOffset += rng.bipolar() * source.spreadPitch;
        v.pan = std::clamp(v.pan + rng.bipolar() * source.spreadPan, -1.0, 1.0);
        v.level *= 1.0 - rng.uniform() * source.spreadAmp;
        // Copies start out of phase, or they would add up to one louder voice.
        if (source.copies > 1) v.startPhase = rng.uniform();
        // A negative start would become a huge frame number when mixVoices converts it to an
        // unsigned type.
        v.at = std::max(0.0, v.at);
        out.push_back(v);
      }
    }
  }
  return out;
}

void Mixdown::mixVoices(const std::vector<Voice>& voices, AudioBuffer& out, bool fold) const {
  const VoiceRenderer renderer(out.sampleRate);
  const std::size_t frames = out.frames();
  std::uint64_t seed = recipe_.seed;
  for (const Voice& v : voices) {
    // Each voice gets a seed of its own that follows from its place in the list, so reordering
    // voices changes them.
    const std::vector<double> mono = renderer.render(v, ++seed * 7919);
    double gains[2] = {1.0, 0.0};
    if (out.channels == 2) {
      // Maps pan -1 to 1 onto a quarter circle, so the squared gains always add up to 2. The
      // centre gives 1 and 1, as loud as mono; hard left gives 1.414 and 0.
      const double angle = (v.pan + 1.0) * std::numbers::pi / 4.0;
      gains[0] = std::cos(angle) * std::numbers::sqrt2;
      gains[1] = std::sin(angle) * std::numbers::sqrt2;
    }
    const auto start = static_cast<std::size_t>(std::llround(v.at * out.sampleRate));
    for (std::size_t i = 0; i < mono.size(); ++i) {
      std::size_t frame = start + i;
      if (frame >= frames) {
        if (!fold) break;
        // In a loop of 1000 frames, a voice of 300 that starts at 900 continues on frames 0 to
        // 199. One longer than the loop wraps again.
        frame %= frames;
      }
      for (int c = 0; c < out.channels; ++c) out.samples[frame * out.channels + c] += mono[i] * gains[c];
    }
  }
}

void Mixdown::applyEffects(AudioBuffer& out) const {
  std::optional<Echo> echo;
  std::optional<Reverb> reverb;
  if (recipe_.echo) echo.emplace(*recipe_.echo, out.channels, out.sampleRate);
  if (recipe_.reverb) reverb.emplace(*recipe_.reverb, out.channels, out.sampleRate);
  // One filter per channel, since each remembers its last samples.
  std::vector<DcBlocker> dc(out.channels);

  // A loop runs through twice and keeps the second pass: the echoes of its
  // end then sound at its start, as they will when it repeats.
  const std::vector<double> dry = out.samples;
  // Both passes read the dry copy, as the first one already overwrites out.samples. The effects
  // and filters keep their state in between.
  const int passes = recipe_.loop ? 2 : 1;
  const std::size_t frames = out.frames();
  for (int pass = 0; pass < passes; ++pass) {
    for (std::size_t f = 0; f < frames; ++f) {
      double frame[2];
      for (int c = 0; c < out.channels; ++c) frame[c] = dry[f * out.channels + c];
      if (echo) echo->process(frame);
      if (reverb) reverb->process(frame);
      for (int c = 0; c < out.channels; ++c) out.samples[f * out.channels + c] = dc[c].process(frame[c]);
    }
  }
}

double Mixdown::effectTail() const {
  double tail = 0.0;
  // These instances are only asked for their tail, so one channel and a low rate keep their
  // buffers small. The tails add up because the echo feeds the reverb.
  if (recipe_.echo) tail += Echo(*recipe_.echo, 1, 100).tailSeconds();
  if (recipe_.reverb) tail += Reverb(*recipe_.reverb, 1, 100).tailSeconds();
  return tail;
}

void Mixdown::normalise(AudioBuffer& out) const {
  double peak = 0.0, sumSquares = 0.0;
  for (double s : out.samples) {
    peak = std::max(peak, std::abs(s));
    sumSquares += s * s;
  }
  // Also guards the divisions by peak and rms below.
  if (peak <= 0.0) throw RecipeError(0, "the sound is silent");
  double gain = std::pow(10.0, recipe_.peakDb / 20.0) / peak;
  if (recipe_.rmsDb) {
    const double rms = std::sqrt(sumSquares / static_cast<double>(out.samples.size()));
    // The smaller gain wins, so the peak target is a ceiling. A peak of 0.5 with a target of -20
    // dB allows 0.2; an rms of 0.1 with a target of -40 dB lowers that to 0.1.
    gain = std::min(gain, std::pow(10.0, *recipe_.rmsDb / 20.0) / rms);
  }
  for (double& s : out.samples) s *= gain;
}

}  // namespace sfxgen
