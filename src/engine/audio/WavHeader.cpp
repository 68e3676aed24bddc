/*
 * Works out a WAV file's playing time without reading its samples: it checks the RIFF and WAVE
 * marks, then walks the chunks, taking the byte rate from "fmt " and dividing the size of "data"
 * by it. A "data" chunk before any "fmt " gives an empty result.
 */
#include "engine/audio/WavHeader.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

std::uint32_t le32(const unsigned char* p) {
  // The top byte is cast first because shifting 128 or more left by 24 would overflow an int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

}  // namespace

std::optional<double> wavDurationMs(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return std::nullopt;
  if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;

  std::uint32_t byteRate = 0;
  std::array<unsigned char, 8> chunk{};
  while (in.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) {
    const std::uint32_t size = le32(chunk.data() + 4);
    if (std::memcmp(chunk.data(), "fmt ", 4) == 0) {
      std::array<unsigned char, 16> fmt{};
      if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) return std::nullopt;
      byteRate = le32(fmt.data() + 8);
      in.seekg(size - fmt.size() + (size & 1), std::ios::cur);
    } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
      if (byteRate == 0) return std::nullopt;
      // For example, 88200 bytes at 176400 bytes per second give 500 ms.
      return size * 1000.0 / byteRate;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);  // chunks are padded to even sizes
    }
  }
  return std::nullopt;
}

}  // namespace engine
