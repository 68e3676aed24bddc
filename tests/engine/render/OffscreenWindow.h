#pragma once

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/render/TexturePixels.h"
#include "engine/render/WindowRenderer.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine::test {

// A hidden window on SDL's offscreen video driver (OpenGL through EGL, no
// display needed) with the game's window renderer, read back as pixels.
// Throws when there is no such window: the tests that need one fail rather
// than pass unseen.
class OffscreenWindow {
 public:
  OffscreenWindow(int width, int height) : width_(width), height_(height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      throw std::runtime_error(std::string("no video: ") + SDL_GetError());
    window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window_) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw std::runtime_error(std::string("no window: ") + SDL_GetError());
    }
    renderer_ = createWindowRenderer(window_);
  }
  ~OffscreenWindow() {
    renderer_.reset();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  OffscreenWindow(const OffscreenWindow&) = delete;
  OffscreenWindow& operator=(const OffscreenWindow&) = delete;

  const Renderer& renderer() const { return *renderer_; }

  SurfacePtr take(const Stage& stage, const Node* overlay = nullptr) {
    renderer_->render(stage, overlay);
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA8888));
    if (SDL_RenderReadPixels(renderer_->sdl(), nullptr, SDL_PIXELFORMAT_RGBA8888, shot->pixels,
                             shot->pitch) != 0)
      throw std::runtime_error(std::string("cannot read the window: ") + SDL_GetError());
    return shot;
  }

 private:
#if defined(__SANITIZE_ADDRESS__)
  // Mesa keeps a few blocks past its unloading, which would read as leaks;
  // memory errors are still caught.
  __lsan::ScopedDisabler driverAllocations_;
#endif
  int width_, height_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine::test
