#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine::test {

struct Rgb {
  int r, g, b;
};

// A pixel of an RGBA8888 surface.
inline Rgb pixelAt(const SDL_Surface* s, int x, int y) {
  const uint32_t p = static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
  return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff)};
}

// The box of pixels brighter than `threshold` in any channel, in window
// pixels; empty when nothing is lit.
inline SDL_Rect litBox(const SDL_Surface* s, int threshold = 96) {
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const Rgb c = pixelAt(s, x, y);
      if (c.r > threshold || c.g > threshold || c.b > threshold) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
  if (x1 < 0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace engine::test
