/*
 * Turns an alpha mode into the vertex colour and the blend mode that go together: premultiplied
 * colours already carry their opacity, so blending must not multiply by it again.
 */
#include "engine/render/TexturePixels.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

SDL_Color vertexColor(uint32_t tint, double alpha, AlphaMode mode) {
  const double a = std::clamp(alpha, 0.0, 1.0);
  const double k = mode == AlphaMode::Premultiplied ? a : 1.0;
  // 0xff8800 at 0.5 gives (128, 68, 0, 128) premultiplied, (255, 136, 0, 128) straight.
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
