#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Voice.h"

namespace sfxgen {

struct Step {
  enum class Kind { Rest, Hold, Notes };
  Kind kind = Kind::Rest;
  std::vector<int> midi;  // empty with Kind::Notes: a hit at the instrument's own pitch
  double velocity = 1.0;
};

struct Pattern {
  std::string instrument;
  double stepBeats = 0.25;
  std::vector<Step> steps;
};

// A pattern played over a range of bars, repeated from the first of them.
struct Placement {
  std::string pattern;
  int transpose = 0;
  int firstBar = 1;
  int lastBar = 1;
  int line = 0;
};

struct EchoSettings {
  double time = 0.25, feedback = 0.3, mix = 0.25, damp = 0.3;
};

struct ReverbSettings {
  double mix = 0.2, size = 0.6, damp = 0.4;
};

struct Recipe {
  int channels = 1;
  int sampleRate = 44100;
  std::optional<double> length;
  bool loop = false;
  double peakDb = -1.5;
  std::optional<double> rmsDb;  // a ceiling on the loudness
  unsigned seed = 1;
  double tempo = 0.0;
  int beatsPerBar = 4;
  std::optional<EchoSettings> echo;
  std::optional<ReverbSettings> reverb;

  std::vector<Voice> layers;
  std::map<std::string, Voice> instruments;
  std::map<std::string, Pattern> patterns;
  std::vector<Placement> placements;
};

}  // namespace sfxgen
