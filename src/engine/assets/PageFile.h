#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/PagePixels.h"

namespace engine {

// An atlas page as baked for loading: straight-alpha RGBA32 pixels, whole
// and in as many half-size levels as its pictures are drawn small, each
// level cut into bands of rows compressed on their own with zstd, so that
// a large page decodes on several threads at once. Decoding is a fraction
// of a PNG's time and makes no half-size copies.
//
//   "SKYPAGE2", then little-endian u32: width, height, level count, rows
//   per band, and the compressed size of each band; then the bands, level
//   by level, largest first, each level's top to bottom (its last band may
//   be shorter). Level n is level n-1 halved, rounded up, as halvePixels
//   makes it. Each band is one zstd frame with its checksum.
struct PageFile {
  static constexpr std::string_view kExtension = ".page";
  static constexpr std::string_view kMagic = "SKYPAGE2";
  // Twice the side of the largest atlas page.
  static constexpr std::uint32_t kMaxSide = 8192;
  static constexpr std::uint32_t kMaxLevels = 14;
  static constexpr std::uint32_t kMaxBands = 4096;
  // A band of a 4096-wide page is 4 MiB of pixels: enough bands for every
  // thread, few enough that each compresses well.
  static constexpr int kBandRows = 256;

  int width = 0, height = 0;
  int levels = 0;
  int bandRows = 0;
  std::vector<std::uint32_t> bandBytes;  // compressed, per band
  std::size_t headerBytes = 0;

  // The header of a whole file; throws AssetError naming `file` when it is
  // not a page or its bands do not add up to the file's size.
  static PageFile parse(std::string_view wholeFile, const std::string& file);
  // Reads only the header from disk.
  static PageFile read(const std::filesystem::path& path, const std::string& file);

  // Runs on the rows of a level just decoded, on the thread that decoded
  // them, while they are still in its cache.
  using BandDone = std::function<void(SDL_Surface* level, int firstRow, int rows)>;

  // The packed RGBA32 rows of one band just decoded, of a level of that
  // size; their room is used again for the next band.
  struct DecodedBand {
    int level = 0, width = 0, height = 0;
    int firstRow = 0, rows = 0;
    std::uint8_t* pixels = nullptr;
  };
  using BandSink = std::function<void(const DecodedBand&)>;

  // Every level's pixels from a whole file, straight alpha (unless
  // `eachBand` changes them), its bands decoded on up to `threads` threads
  // at once: this one and helpers that make no SDL call.
  static std::vector<SurfacePtr> decode(std::string_view wholeFile, const std::string& file, int threads = 1,
                                        const BandDone& eachBand = {});
  static std::vector<SurfacePtr> load(const std::filesystem::path& path, const std::string& file,
                                      int threads = 1, const BandDone& eachBand = {});

  // The bands of levels `firstLevel` to `lastLevel` (those the page has) of
  // the whole file this header was parsed from, decoded one at a time in
  // file order into the room of one band: the page can go to the GPU band
  // by band without its whole pixels ever on the CPU. Throws AssetError as
  // decode() does, perhaps after some bands were handed on.
  void stream(std::string_view wholeFile, const std::string& file, int firstLevel, int lastLevel,
              const BandSink& sink) const;
  // A whole file's bytes, read in one go.
  static std::string readAll(const std::filesystem::path& path, const std::string& file);

  // Writes `levels` (RGBA32 straight alpha, each the one before halved)
  // to `path`, through a temporary file renamed into place.
  static void write(const std::filesystem::path& path, const std::vector<const SDL_Surface*>& levels,
                    int compression, int bandRows = kBandRows);

  static bool names(const std::filesystem::path& path) { return path.extension() == kExtension; }
};

}  // namespace engine
