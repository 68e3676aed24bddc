#pragma once

#include <vector>

#include "Curve.h"

namespace sfxgen {

enum class Wave { Sine, Triangle, Saw, Square, Pulse, Noise, Dust, Glottal };

// Attack and release are linear and quadratic; the decay falls exponentially
// towards the sustain level and is within 1% of it after `decay` seconds.
struct Envelope {
  double attack = 0.002;
  double decay = 0.0;
  double sustain = 1.0;
  double release = 0.01;
};

// One sounding event: a source, its pitch, filters and envelope. The copy and
// repeat fields multiply it into several events before rendering.
struct Voice {
  double at = 0.0;    // start, seconds
  double len = 1.0;   // gate, seconds; the release follows it
  double gate = 0.0;  // a fixed gate for notes of a drum instrument, when > 0
  Wave wave = Wave::Sine;
  Curve freq{440.0};
  Curve bend{0.0};   // semitones
  Curve width{0.5};  // pulse width
  Curve noise{0.0};  // white noise mixed into the source
  Curve amp{1.0};
  double level = 1.0;        // a note's velocity
  double pitchOffset = 0.0;  // semitones, from a copy's spread
  double fmRatio = 1.0;
  Curve fmIndex{0.0};
  double vibRate = 0.0, vibDepth = 0.0;    // Hz, semitones
  double tremRate = 0.0, tremDepth = 0.0;  // Hz, 0..1
  Envelope env;
  bool hasLowpass = false, hasHighpass = false, hasBandpass = false;
  Curve lowpass{20000.0}, highpass{20.0}, bandpass{1000.0};
  double q = 0.707;
  std::vector<Curve> formants;  // parallel resonators, first formant first
  double bandwidth = 1.0;       // scales the formants' bandwidths
  double drive = 0.0;
  double pan = 0.0;  // -1 left .. 1 right
  double startPhase = 0.0;

  int copies = 1;
  double spreadTime = 0.0, spreadPitch = 0.0, spreadPan = 0.0, spreadAmp = 0.0;
  int count = 1;
  double every = 0.0;

  double end() const { return at + len + env.release; }
};

}  // namespace sfxgen
