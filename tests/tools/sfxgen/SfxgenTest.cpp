/*
 * Takes short recipe texts through the stages of the sound generator and checks what comes out:
 * the parser's errors and steps, the sequencer's timed notes and the mixed samples of a loop. The
 * WAV test fills its buffer by hand instead, so that the expected bytes can be worked out from
 * four known samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>

#include "Mixdown.h"
#include "Pitch.h"
#include "RecipeParser.h"
#include "Sequencer.h"
#include "WavWriter.h"

namespace sfxgen {
namespace {

struct BadRecipe {
  const char* text;
  // Zero stands for a fault of the recipe as a whole, such as a missing tempo, which belongs to no
  // single line.
  int line;
  const char* message;
};

void PrintTo(const BadRecipe& bad, std::ostream* os) { *os << "line " << bad.line << ": " << bad.message; }

// "unknown wave 'sqare'" names its case UnknownWaveSqare.
std::string caseName(const ::testing::TestParamInfo<BadRecipe>& info) {
  std::string name;
  bool upper = true;
  // Characters other than letters and digits are dropped, as test names can't hold them, and the
  // next one kept is raised: "'44o' is no number" gives 44oIsNoNumber. Two equal messages would
  // give two equal names, which the test framework refuses.
  for (const char* c = info.param.message; *c; ++c) {
    if (!std::isalnum(static_cast<unsigned char>(*c))) {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
    upper = false;
  }
  return name;
}

class RecipeErrorTest : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(RecipeErrorTest, NamesTheLineAtFault) {
  const BadRecipe& bad = GetParam();
  try {
    RecipeParser().parse(bad.text);
    FAIL() << "accepted: " << bad.text;
  } catch (const RecipeError& e) {
    EXPECT_EQ(e.line(), bad.line) << e.what();
    // The expected message need only be part of the full text, so the parser may add to it.
    EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Recipes, RecipeErrorTest,
    ::testing::Values(BadRecipe{"layer wave=sine\nlayer wave=sqare\n", 2, "unknown wave 'sqare'"},
                      BadRecipe{"# comment\n\nlayer len=0.2 frq=440\n", 3, "unknown key 'frq'"},
                      BadRecipe{"layer freq=44o\n", 1, "'44o' is no number"},
                      BadRecipe{"layer env=0.1,0.2,1\n", 1, "expected 4 comma-separated numbers"},
                      BadRecipe{"layer freq=100@0.2,200@0.1\n", 1, "times must increase"},
                      BadRecipe{"tempo 120\ninst b\npat p b 1/8 : c3 h3\n", 3, "'h3' is no note"},
                      BadRecipe{"tempo 120\ninst b\npat p b 1/8 : c3\nbars 1-2 q\n", 4,
                                "unknown pattern 'q'"},
                      BadRecipe{"inst b\npat p b 1/8 : c3\nbars 1 p\n", 0, "no tempo"},
                      BadRecipe{"peak -1\n", 0, "makes no sound"}),
    caseName);

TEST(RecipeParserTest, SharpsAreNotComments) {
  const Recipe r =
      RecipeParser().parse("tempo 60\ninst b\npat p b 1/4 : c#4 # the rest is a comment\nbars 1 p\n");
  ASSERT_EQ(r.patterns.at("p").steps.size(), 1u);
  // c4 is note 60, so its sharp is 61. The later # follows a space and ends the line's content,
  // leaving one step.
  EXPECT_EQ(r.patterns.at("p").steps[0].midi, std::vector<int>{61});
}

TEST(SequencerTest, HoldsRestsRepeatsAndTransposition) {
  // At 60 bpm a quarter lasts 1 s; the two-bar range repeats the one-bar pattern.
  const Recipe r = RecipeParser().parse("tempo 60\ninst b\npat p b 1/4 : a4 - . c5'\nbars 2-3 p+12\n");
  const std::vector<Voice> notes = Sequencer(r).notes();
  ASSERT_EQ(notes.size(), 4u);
  // A bar lasts 4 s and bars count from 1, so bar 2 starts at 4 s. The hold stretches a4 to 2 s,
  // the rest fills the third quarter and c5 falls at 7 s; the repeat in bar 3 adds 4 s to both.
  const double expectedAt[] = {4.0, 7.0, 8.0, 11.0};
  const double expectedLen[] = {2.0, 1.0, 2.0, 1.0};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    EXPECT_DOUBLE_EQ(notes[i].at, expectedAt[i]) << i;
    EXPECT_DOUBLE_EQ(notes[i].len, expectedLen[i]) << i;
  }
  // The +12 raises the pattern by an octave: a4 goes from 440 to 880 Hz, and c5 from note 72 to
  // 84.
  EXPECT_NEAR(notes[0].freq.first(), 880.0, 1e-9);
  EXPECT_NEAR(notes[1].freq.first(), midiToHz(84), 1e-9);
  EXPECT_DOUBLE_EQ(notes[1].level, 0.5);  // the ghost note
  EXPECT_DOUBLE_EQ(Sequencer(r).songLength(), 12.0);
}

// A note that runs past the end of a loop sounds again at its start, so the
// last sample runs on into the first.
TEST(MixdownTest, LoopFoldsTheTailOntoTheStart) {
  const char* note = "layer wave=sine freq=441 at=0.15 len=0.1 env=0.005,0,1,0.01\npeak -6\n";
  const AudioBuffer once = Mixdown(RecipeParser().parse(note)).render();
  const AudioBuffer loop = Mixdown(RecipeParser().parse(std::string(note) + "loop\nlength 0.2\n")).render();
  // 0.2 s at 44100 frames a second. The note itself runs from 0.15 to 0.25 s, or to frame 11025,
  // which leaves more than 2000 frames of tail to compare.
  ASSERT_EQ(loop.frames(), 8820u);
  ASSERT_GT(once.frames(), 8820u + 2000u);
  // The note starts at frame 6615, so these first frames of the loop hold nothing but the folded
  // tail.
  for (std::size_t i = 0; i < 2000; i += 50) EXPECT_NEAR(loop.samples[i], once.samples[8820 + i], 0.02) << i;
  // At 441 Hz a period is 100 samples, so a sine with a peak near 0.5 moves by at most about 0.031
  // a sample; a larger jump would mean a broken seam.
  EXPECT_LT(std::abs(loop.samples.front() - loop.samples.back()), 0.05);
  double peak = 0.0;
  for (double s : loop.samples) peak = std::max(peak, std::abs(s));
  // The peak of -6 dB, about 0.501, must hold for the loop after folding.
  EXPECT_NEAR(peak, std::pow(10.0, -6.0 / 20.0), 1e-9);
}

TEST(WavWriterTest, HeaderAndClampedSamples) {
  AudioBuffer audio;
  audio.channels = 2;
  audio.sampleRate = 44100;
  audio.samples = {0.0, 2.0, -2.0, 0.5};
  const std::vector<std::uint8_t> wav = encodeWav(audio);
  ASSERT_EQ(wav.size(), 44u + 8u);
  auto u16 = [&](std::size_t at) { return wav[at] | (wav[at + 1] << 8); };
  auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | (u16(at + 2) << 16)); };
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  // The RIFF size leaves out the first 8 bytes, the tag and the size field itself.
  EXPECT_EQ(u32(4), 44u + 8u - 8u);
  EXPECT_EQ(u16(22), 2);            // channels
  EXPECT_EQ(u32(28), 44100u * 4u);  // bytes per second
  EXPECT_EQ(u16(34), 16);           // bits
  EXPECT_EQ(u32(40), 8u);           // data bytes
  // The samples start at byte 44, two bytes each, so this is the second one: 2.0 is clamped to
  // full scale.
  EXPECT_EQ(u16(46), 32767);
  // The clamp is symmetric: -2.0 becomes -32767, not -32768, and reads as 32769 when unsigned.
  EXPECT_EQ(u16(48), 0x10000 - 32767);
  // Half of 32767 is 16383.5, which is rounded up and not cut off.
  EXPECT_EQ(u16(50), 16384);
}

}  // namespace
}  // namespace sfxgen
