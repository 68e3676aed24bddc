#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/TexturePixels.h"

namespace engine {

// The software renderer drawing into an RGBA8888 surface of a fixed size:
// needs no display, and its frames can be saved as PNG screenshots.
class HeadlessRenderer {
 public:
  HeadlessRenderer(int width, int height);

  Renderer& renderer() { return *renderer_; }
  void render(const Stage& stage, const Node* overlay = nullptr) { renderer_->render(stage, overlay); }

  // The surface with every queued draw done.
  SDL_Surface* pixels();
  // Throws RenderError naming the file when it cannot be written.
  void saveScreenshot(const std::string& path);

 private:
  SurfacePtr surface_;
  std::unique_ptr<Renderer> renderer_;  // after the surface: it draws into it
};

}  // namespace engine
