#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/assets/PagePixels.h"

namespace engine {

// The vertex colour that draws `tint` (0xRRGGBB) at opacity `alpha`.
SDL_Color vertexColor(uint32_t tint, double alpha, AlphaMode mode);

// The blend mode matching the alpha mode.
SDL_BlendMode blendModeFor(AlphaMode mode);

}  // namespace engine
