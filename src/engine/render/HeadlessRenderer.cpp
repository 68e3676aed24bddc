#include "engine/render/HeadlessRenderer.h"

#include <SDL_image.h>

#include "engine/render/RenderError.h"

namespace engine {

HeadlessRenderer::HeadlessRenderer(int width, int height)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888)) {
  if (!surface_) throw RenderError(std::string("cannot allocate the headless frame: ") + SDL_GetError());
  renderer_ = std::make_unique<Renderer>(SDL_CreateSoftwareRenderer(surface_.get()));
}

SDL_Surface* HeadlessRenderer::pixels() {
  SDL_RenderFlush(renderer_->sdl());
  return surface_.get();
}

void HeadlessRenderer::saveScreenshot(const std::string& path) {
  if (IMG_SavePNG(pixels(), path.c_str()) != 0)
    throw RenderError("cannot write screenshot " + path + ": " + IMG_GetError());
}

}  // namespace engine
