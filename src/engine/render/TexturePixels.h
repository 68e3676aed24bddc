#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace engine {

// How texture pixels and vertex colours carry alpha. Premultiplied keeps
// linear filtering and mip averaging free of dark fringes; renderers without
// custom blend modes (the software one) take straight alpha.
enum class AlphaMode { Straight, Premultiplied };

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// An RGBA32 copy of `src` in the given alpha mode (src is straight alpha).
SurfacePtr preparePixels(SDL_Surface* src, AlphaMode mode);

// A half-size copy (rounded up) of an RGBA32 surface in the given mode, each
// pixel the coverage-weighted average of a 2x2 block.
SurfacePtr halvePixels(const SDL_Surface* src, AlphaMode mode);

// The vertex colour that draws `tint` (0xRRGGBB) at opacity `alpha`.
SDL_Color vertexColor(uint32_t tint, double alpha, AlphaMode mode);

// The blend mode matching the alpha mode.
SDL_BlendMode blendModeFor(AlphaMode mode);

}  // namespace engine
