#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/Stage.h"

namespace engine::demo {

// A page whose pixels are made in code: `paint(x, y)` gives 0xAARRGGBB.
template <typename Paint>
std::shared_ptr<TexturePage> makePage(int id, int w, int h, Paint paint) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = paint(x, y);
  return std::make_shared<TexturePage>("generated-" + std::to_string(id), s, id);
}

// A texture for a region of `page`, one stage unit a pixel.
std::shared_ptr<const Texture> makeTexture(const std::shared_ptr<TexturePage>& page, SDL_Rect region,
                                           std::string name);

// The demo's stage, in units.
inline constexpr Size kDemoStage{700, 400};

// Images with tint, skew, rotation and opacity, rectangles, a hidden branch,
// a zoomed-out striped picture and text in every alignment.
std::shared_ptr<Stage> buildDemoScene();

}  // namespace engine::demo
