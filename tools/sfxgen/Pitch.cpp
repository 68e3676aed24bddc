/*
 * Converts note names to MIDI numbers and those to hertz in equal temperament around a4 = 440 Hz.
 */
#include "Pitch.h"

#include <cctype>
#include <cmath>

namespace sfxgen {

std::optional<int> noteToMidi(std::string_view name) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (name.size() < 2) return std::nullopt;
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  if (letter < 'a' || letter > 'g') return std::nullopt;
  int semitone = kSemitone[letter - 'a'];
  std::size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b' && i + 1 < name.size()) {
    --semitone;
    ++i;
  }
  // Exactly one digit must remain, so octaves run from 0 to 9.
  if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
  const int octave = name[i] - '0';
  // "a4" gives 12 * 5 + 9 = 69; "cb4" gives 59, the same as "b3".
  return 12 * (octave + 1) + semitone;
}

double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

}  // namespace sfxgen
