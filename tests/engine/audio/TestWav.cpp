/*
 * Gives the audio tests real files to load: a temporary folder and a wav writer that builds header
 * and samples byte by byte. The sizes in the header are computed before any sample is written, so
 * the file is written in one pass.
 */
#include "TestWav.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <random>
#include <string>

namespace engine::test {

TempDir::TempDir() {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() / ("skyhop-audio-" + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() { std::filesystem::remove_all(path_); }

namespace {

// Writes the low byte first, as wav files require on any machine: 16 in two bytes becomes 10 00 in
// hex.
void put(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

void writeTone(const std::filesystem::path& file, int ms, int rate) {
  // Multiplies in 64 bits, since at a rate of 22050 an int would overflow beyond about 97 seconds.
  const std::uint32_t samples = static_cast<std::uint32_t>(std::int64_t(rate) * ms / 1000);
  const std::uint32_t dataBytes = samples * 2;
  std::ofstream out(file, std::ios::binary);
  out.write("RIFF", 4);
  // Counts what follows this field: "WAVE", the fmt chunk with its header, the LIST chunk, the
  // data header and the samples.
  put(out, 4 + 8 + 16 + 12 + 8 + dataBytes, 4);
  out.write("WAVE", 4);
  out.write("fmt ", 4);
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, 1, 2);  // mono
  put(out, rate, 4);
  put(out, rate * 2, 4);
  put(out, 2, 2);
  put(out, 16, 2);
  // A chunk before the samples, as some editors write: an empty list of
  // tags.
  out.write("LIST", 4);
  put(out, 4, 4);
  out.write("INFO", 4);
  out.write("data", 4);
  put(out, dataBytes, 4);
  // Negative samples wrap to their two's complement form in the 16-bit cast.
  for (std::uint32_t i = 0; i < samples; ++i)
    put(out, static_cast<std::uint16_t>(std::lround(8000 * std::sin(i * 2 * std::numbers::pi * 440 / rate))),
        2);
}

}  // namespace engine::test
