#pragma once

#include <SDL.h>

#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

// A renderer for a window: SDL's OpenGL driver when it works (accelerated,
// no vsync: the app paces its frames), the software renderer otherwise. The
// driver in use is logged and available as driverName().
std::unique_ptr<Renderer> createWindowRenderer(SDL_Window* window);

}  // namespace engine
