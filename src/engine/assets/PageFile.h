#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/PagePixels.h"

namespace engine {

// An atlas page as baked for loading: straight-alpha RGBA32 pixels, whole
// and in as many half-size levels as its pictures are drawn small, each
// level compressed on its own with zstd. Decoding is a fraction of a PNG's
// time and makes no half-size copies.
//
//   "SKYPAGE1", then little-endian u32: width, height, level count, and the
//   compressed size of each level; then the levels, largest first. Level n
//   is level n-1 halved, rounded up, as halvePixels makes it. Each level is
//   one zstd frame with its checksum.
struct PageFile {
  static constexpr std::string_view kExtension = ".page";
  static constexpr std::string_view kMagic = "SKYPAGE1";
  // Twice the side of the largest atlas page.
  static constexpr std::uint32_t kMaxSide = 8192;
  static constexpr std::uint32_t kMaxLevels = 14;

  int width = 0, height = 0;
  std::vector<std::uint32_t> levelBytes;  // compressed, per level
  std::size_t headerBytes = 0;

  // The header of a whole file; throws AssetError naming `file` when it is
  // not a page or its levels do not add up to the file's size.
  static PageFile parse(std::string_view wholeFile, const std::string& file);
  // Reads only the header from disk.
  static PageFile read(const std::filesystem::path& path, const std::string& file);

  // Every level's pixels from a whole file, straight alpha.
  static std::vector<SurfacePtr> decode(std::string_view wholeFile, const std::string& file);
  static std::vector<SurfacePtr> load(const std::filesystem::path& path, const std::string& file);

  // Writes `levels` (RGBA32 straight alpha, each the one before halved)
  // to `path`, through a temporary file renamed into place.
  static void write(const std::filesystem::path& path, const std::vector<const SDL_Surface*>& levels,
                    int compression);

  static bool names(const std::filesystem::path& path) { return path.extension() == kExtension; }
};

}  // namespace engine
