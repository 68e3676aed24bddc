#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// How texture pixels and vertex colours carry alpha. Premultiplied keeps
// linear filtering and mip averaging free of dark fringes; renderers without
// custom blend modes (the software one) take straight alpha.
enum class AlphaMode { Straight, Premultiplied };

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The decoded pixels of one page, RGBA32 in one alpha mode, and the
// half-size levels baked under them (largest first) for pictures drawn at
// half size or less; a page without them has them made when first drawn so.
struct PagePixels {
  AlphaMode mode = AlphaMode::Straight;
  SurfacePtr surface;
  std::vector<SurfacePtr> levels;
};

// An RGBA32 copy of `src` in the given alpha mode (src is straight alpha).
SurfacePtr preparePixels(SDL_Surface* src, AlphaMode mode);

// Turns an RGBA32 straight-alpha surface into premultiplied alpha in place,
// each colour c becoming c·a/255 rounded to nearest; or only `rows` rows of
// it from `firstRow`.
void premultiply(SDL_Surface* s);
void premultiplyRows(SDL_Surface* s, int firstRow, int rows);
// The same over `count` packed RGBA32 pixels.
void premultiplyPixels(uint8_t* pixels, std::size_t count);

// A half-size copy (rounded up) of an RGBA32 surface in the given mode, each
// pixel the coverage-weighted average of a 2x2 block.
SurfacePtr halvePixels(const SDL_Surface* src, AlphaMode mode);
// One row of that copy, from the two rows `r0` and `r1` (the same row at
// an odd bottom edge) of a packed RGBA32 picture `width` wide.
void halveRows(const uint8_t* r0, const uint8_t* r1, int width, uint8_t* out, AlphaMode mode);

// Reads a page file (with its baked levels) or a PNG into RGBA32 pixels in
// `mode`; `file` names it in the AssetError thrown when it cannot be read.
// Safe on a loading thread once prepareDecodeThreads() has run on the main
// one.
PagePixels decodePage(const std::filesystem::path& path, const std::string& file, AlphaMode mode);

// SDL and SDL_image fill in their CPU-feature flags, loaded codecs and
// shared pixel formats lazily; done once on the main thread before any
// loading thread starts, decoding on those threads makes none of them.
// Idempotent.
void prepareDecodeThreads();

}  // namespace engine
