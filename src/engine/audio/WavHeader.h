#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// The playing time of a PCM WAV file in milliseconds, read from its header;
// empty when the file cannot be read or is no WAV.
std::optional<double> wavDurationMs(const std::filesystem::path& file);

}  // namespace engine
