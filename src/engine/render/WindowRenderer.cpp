/*
 * Creates the SDL renderer for a window in up to two attempts, then wraps it in a Renderer.
 */
#include "engine/render/WindowRenderer.h"

#include <string>

#include "engine/render/RenderError.h"

namespace engine {

std::unique_ptr<Renderer> createWindowRenderer(SDL_Window* window) {
  // Set first, since SDL reads it while creating a renderer.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!r) {
    SDL_Log("no accelerated renderer (%s); using the software renderer", SDL_GetError());
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  // Carries the software attempt's error; the accelerated one's is only logged.
  if (!r) throw RenderError(std::string("cannot create a renderer for the window: ") + SDL_GetError());
  auto renderer = std::make_unique<Renderer>(r);
  SDL_Log("renderer: %s", renderer->driverName().c_str());
  return renderer;
}

}  // namespace engine
