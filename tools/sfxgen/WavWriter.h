#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "AudioBuffer.h"

namespace sfxgen {

// 16-bit PCM WAV. Samples beyond [-1, 1] are clamped.
std::vector<std::uint8_t> encodeWav(const AudioBuffer& audio);
// Throws std::runtime_error naming the file when it cannot be written.
void writeWav(const AudioBuffer& audio, const std::filesystem::path& file);

}  // namespace sfxgen
