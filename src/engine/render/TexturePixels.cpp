#include "engine/render/TexturePixels.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderError.h"

namespace engine {

namespace {

uint8_t* row(SDL_Surface* s, int y) { return static_cast<uint8_t*>(s->pixels) + y * s->pitch; }
const uint8_t* row(const SDL_Surface* s, int y) {
  return static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
}

SurfacePtr newRgba(int w, int h) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) throw RenderError(std::string("cannot allocate a texture surface: ") + SDL_GetError());
  return s;
}

}  // namespace

SurfacePtr preparePixels(SDL_Surface* src, AlphaMode mode) {
  SurfacePtr out(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0));
  if (!out) throw RenderError(std::string("cannot convert a texture page: ") + SDL_GetError());
  if (mode == AlphaMode::Premultiplied) {
    for (int y = 0; y < out->h; ++y) {
      uint8_t* p = row(out.get(), y);
      for (int x = 0; x < out->w; ++x, p += 4) {
        const unsigned a = p[3];
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((p[c] * a + 127) / 255);
      }
    }
  }
  return out;
}

SurfacePtr halvePixels(const SDL_Surface* src, AlphaMode mode) {
  const int w = std::max(1, (src->w + 1) / 2), h = std::max(1, (src->h + 1) / 2);
  SurfacePtr out = newRgba(w, h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* r0 = row(src, std::min(2 * y, src->h - 1));
    const uint8_t* r1 = row(src, std::min(2 * y + 1, src->h - 1));
    uint8_t* o = row(out.get(), y);
    for (int x = 0; x < w; ++x, o += 4) {
      const int x0 = std::min(2 * x, src->w - 1) * 4, x1 = std::min(2 * x + 1, src->w - 1) * 4;
      const uint8_t* px[4] = {r0 + x0, r0 + x1, r1 + x0, r1 + x1};
      unsigned alpha = 0;
      for (const uint8_t* p : px) alpha += p[3];
      for (int c = 0; c < 3; ++c) {
        unsigned sum = 0;
        if (mode == AlphaMode::Premultiplied) {
          for (const uint8_t* p : px) sum += p[c];
          o[c] = static_cast<uint8_t>((sum + 2) / 4);
        } else {
          // Straight colours weighted by coverage, so transparent neighbours
          // do not darken an edge.
          for (const uint8_t* p : px) sum += p[c] * p[3];
          o[c] = alpha ? static_cast<uint8_t>((sum + alpha / 2) / alpha) : 0;
        }
      }
      o[3] = static_cast<uint8_t>((alpha + 2) / 4);
    }
  }
  return out;
}

SDL_Color vertexColor(uint32_t tint, double alpha, AlphaMode mode) {
  const double a = std::clamp(alpha, 0.0, 1.0);
  const double k = mode == AlphaMode::Premultiplied ? a : 1.0;
  auto channel = [&](int shift) { return static_cast<uint8_t>(std::lround(((tint >> shift) & 0xff) * k)); };
  return {channel(16), channel(8), channel(0), static_cast<uint8_t>(std::lround(a * 255))};
}

SDL_BlendMode blendModeFor(AlphaMode mode) {
  if (mode == AlphaMode::Straight) return SDL_BLENDMODE_BLEND;
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                    SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                    SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

}  // namespace engine
