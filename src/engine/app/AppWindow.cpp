/*
 * Opens the app's window, creates a renderer for it and hands drawing, uploads, text preparation
 * and events on to that renderer. open() has to succeed before the drawing and upload calls, which
 * use the renderer without checking for it. The pixel size kept by updatePixelSize() also scales
 * pointer positions in pointerMapping(), so it must be refreshed after a size change and before
 * events are mapped.
 */
#include "engine/app/AppWindow.h"

#include <cstdlib>
#include <iostream>

#include "engine/render/Renderer.h"
#include "engine/render/WindowRenderer.h"

namespace engine {

#ifndef __EMSCRIPTEN__
namespace {
// A variable set to the empty string counts as not set.
bool set(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}
}  // namespace
#endif

AppWindow::AppWindow() = default;

AppWindow::~AppWindow() {
  // The renderer goes before the window it draws into, and video shuts down last.
  renderer_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool AppWindow::open(const AppDescription& app, int width, int height) {
#ifdef __EMSCRIPTEN__
  // A page has no display variables: the window is the page's canvas.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "emscripten");
#else
  // One of the three is enough; only when all are missing is SDL not even tried.
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
    std::cerr << app.name
              << ": no display found (DISPLAY is not set). Start it from a desktop session, or run "
              << "headless: " << app.name << " --headless --help\n";
    return false;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << app.name << ": cannot open the display: " << SDL_GetError() << "\n";
    return false;
  }
  // Set before the window is made, so that the destructor shuts video down even when the window
  // fails to open.
  video_ = true;
  window_ = SDL_CreateWindow(app.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!window_) {
    std::cerr << app.name << ": cannot open a window: " << SDL_GetError() << "\n";
    return false;
  }
  // Half the stage in each direction still shows a playable game.
  SDL_SetWindowMinimumSize(window_, static_cast<int>(app.stage.width / 2),
                           static_cast<int>(app.stage.height / 2));
  renderer_ = createWindowRenderer(window_);
  updatePixelSize();
  return true;
}

// What the renderer draws into, read afresh: the picture must fit that, and
// a fullscreen change need not come with a size event.
void AppWindow::updatePixelSize() {
  // The window's own pixel size is the fallback when there is no renderer or it cannot tell its
  // output size.
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_->sdl(), &pixelW_, &pixelH_) != 0)
    SDL_GetWindowSizeInPixels(window_, &pixelW_, &pixelH_);
}

bool AppWindow::poll(SDL_Event& ev) {
  if (!SDL_PollEvent(&ev)) return false;
  if (renderer_) renderer_->handleEvent(ev);
  return true;
}

PointerMapping AppWindow::pointerMapping(const Stage& stage) const {
  int w = 1, h = 1;
  SDL_GetWindowSize(window_, &w, &h);
  // Pixels per window point on each axis: 1600 pixels across 800 points give 2. A window side of
  // zero gives 1 instead of a division by zero.
  return {w > 0 ? static_cast<double>(pixelW_) / w : 1, h > 0 ? static_cast<double>(pixelH_) / h : 1, &stage};
}

AlphaMode AppWindow::alphaMode() const { return renderer_->alphaMode(); }

void AppWindow::draw(const Stage& stage, const Node* overlay) {
  renderer_->render(stage, overlay);
  renderer_->present();
}

void AppWindow::upload(const Texture& t) { renderer_->upload(t); }

void AppWindow::makeRoom(const std::shared_ptr<TexturePage>& page) { renderer_->makeRoom(page); }

void AppWindow::prepareText(const Stage& stage) { renderer_->prepareText(stage); }

}  // namespace engine
