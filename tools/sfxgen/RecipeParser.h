#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Recipe.h"
#include "RecipeError.h"

namespace sfxgen {

// Reads the recipe text format; throws RecipeError naming the line at fault.
//
//   # comment (a word starting with #)
//   format stereo | mono        length 1.5        loop        seed 7
//   peak -1.5                   rms -14           tempo 120
//   echo time=0.375 feedback=0.3 mix=0.2 damp=0.3
//   reverb mix=0.2 size=0.6 damp=0.4
//   layer key=value ...                 one voice (see the keys in Voice)
//   inst NAME key=value ...             a voice played by patterns
//   pat NAME INST 1/16 : c3 - . e3' g3+b3 x | ...   (a later "pat NAME : ..." appends)
//   bars 1-8 NAME NAME+5 ...            patterns repeated over bars 1 to 8
class RecipeParser {
 public:
  Recipe parse(std::string_view text);

 private:
  void parseLine(const std::vector<std::string_view>& words);
  void parseVoiceKeys(Voice& voice, const std::vector<std::string_view>& words, std::size_t from);
  void applyVoiceKey(Voice& voice, std::string_view key, std::string_view value);
  void parsePattern(const std::vector<std::string_view>& words);
  void parseBars(const std::vector<std::string_view>& words);
  void check();

  double number(std::string_view text) const;
  double positiveNumber(double x) const;
  double frequency(std::string_view text) const;
  std::vector<double> numbers(std::string_view text, std::size_t count) const;
  Curve curve(std::string_view text, bool isFrequency) const;
  Step step(std::string_view token) const;
  [[noreturn]] void fail(const std::string& message) const;

  Recipe recipe_;
  int line_ = 0;
};

}  // namespace sfxgen
