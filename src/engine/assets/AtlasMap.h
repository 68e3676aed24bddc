#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {

// One texture of an atlas: a pixel rectangle on a page, baked at `density`
// pixels per stage unit.
struct AtlasRegion {
  std::string name;
  int page = 0;
  int x = 0, y = 0, w = 0, h = 0;
  double density = 1.0;
  int line = 0;  // where it was read, for error messages; 0 when built in code

  // Within a page of that size, counted wide enough that no sum overflows.
  bool fitsIn(int pageWidth, int pageHeight) const {
    return std::int64_t{x} + w <= pageWidth && std::int64_t{y} + h <= pageHeight;
  }
};

// The text map written next to the page images of an atlas folder:
//
//   # comment
//   page <file>                                  (pages numbered from 0 in order)
//   tex <name> <page> <x> <y> <w> <h> <density>
//   white <page> <x> <y> <w> <h>                 (an opaque white block of a page)
//
// Written by the atlas packer, read by the loader.
struct AtlasMap {
  static constexpr const char* fileName = "atlas.map";
  // Pixels per stage unit a baked texture may have: finer or coarser is a
  // slip of the pen, not art.
  static constexpr double kMinDensity = 0.01, kMaxDensity = 100;

  std::vector<std::string> pages;
  std::vector<AtlasRegion> regions;
  // Rectangles drawn between a page's pictures sample its white block
  // instead of a texture of their own; unnamed.
  std::vector<AtlasRegion> whites;

  // `source` is how errors name the file.
  static AtlasMap parse(std::istream& in, const std::string& source);
  static AtlasMap read(const std::filesystem::path& file, const std::string& source);

  void write(std::ostream& out) const;
};

}  // namespace engine
