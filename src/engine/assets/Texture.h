#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/assets/TexturePage.h"

namespace engine {

// A named rectangle of a page. `width` and `height` are stage units: the
// region's pixels divided by the density it was baked at.
struct Texture {
  std::shared_ptr<TexturePage> page;
  SDL_Rect region{};
  float width = 0, height = 0;
  std::string name;
};

}  // namespace engine
