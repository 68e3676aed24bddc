/*
 * Copies one pixel's bytes out of the surface by pitch and pixel size, then has SDL unpack the
 * alpha.
 */
#include "BakedPixels.h"

namespace skyhop::test {

uint8_t alphaAt(const SDL_Surface& s, int x, int y) {
  const auto* p = static_cast<const uint8_t*>(s.pixels) + y * s.pitch + x * s.format->BytesPerPixel;
  uint32_t value = 0;
  SDL_memcpy(&value, p, s.format->BytesPerPixel);
  uint8_t r, g, b, a;
  SDL_GetRGBA(value, s.format, &r, &g, &b, &a);
  return a;
}

}  // namespace skyhop::test
