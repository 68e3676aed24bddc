/*
 * Draws frames with SDL's software renderer into a surface in memory, which pixels() brings up to
 * date and saveScreenshot() writes out as a PNG.
 */
#include "engine/render/HeadlessRenderer.h"

#include "engine/render/PngFile.h"
#include "engine/render/RenderError.h"

namespace engine {

HeadlessRenderer::HeadlessRenderer(int width, int height)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888)) {
  if (!surface_) throw RenderError(std::string("cannot allocate the headless frame: ") + SDL_GetError());
  renderer_ = std::make_unique<Renderer>(SDL_CreateSoftwareRenderer(surface_.get()));
}

SDL_Surface* HeadlessRenderer::pixels() {
  // SDL may hold draw commands back, so the surface can lag until this flush.
  SDL_RenderFlush(renderer_->sdl());
  return surface_.get();
}

void HeadlessRenderer::saveScreenshot(const std::string& path) { savePng(pixels(), path); }

}  // namespace engine
