#pragma once

#include <SDL.h>

#include <cstdint>

namespace skyhop::test {

// The alpha of one pixel of a baked page.
uint8_t alphaAt(const SDL_Surface& s, int x, int y);

}  // namespace skyhop::test
