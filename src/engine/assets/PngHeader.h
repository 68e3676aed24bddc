#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The size a PNG file gives in its header, read without decoding: a picture
// larger than any of ours is refused before the decoder sets aside memory
// for its pixels. read() and check() also walk the chunks: one whose length
// runs past the end of the file would send the decoder reading for ever.
struct PngHeader {
  // Twice the side of the largest atlas page.
  static constexpr std::uint32_t kMaxSide = 8192;
  // The signature, the IHDR chunk's length and type, the width and height.
  static constexpr std::size_t kBytes = 24;

  int width = 0, height = 0;

  // From the first kBytes of a file; throws AssetError naming `file`.
  static PngHeader parse(std::string_view bytes, const std::string& file);
  // The same for a whole file, on disk or in memory, with its chunks walked.
  static PngHeader read(const std::filesystem::path& path, const std::string& file);
  static PngHeader check(std::string_view wholeFile, const std::string& file);
};

}  // namespace engine
