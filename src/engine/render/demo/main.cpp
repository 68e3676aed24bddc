// Renders the demo scene and writes it as a PNG:
//   engine_demo [FILE.png] [WIDTHxHEIGHT] [--window]
// With --window it draws through a hidden window's renderer (OpenGL when
// available) and reads the pixels back, to compare with the software path.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderError.h"
#include "engine/render/WindowRenderer.h"
#include "engine/render/demo/DemoScene.h"

namespace {

// Uses the smaller of the two ratios for both axes, so the whole stage fits undistorted and the
// spare pixels are split between the two sides. For the default 910x500 and a 700x400 stage the
// ratios are 1.3 and 1.25, so the viewport is 875x500 at x = floor(35 / 2) = 17, y = 0.
void fitViewport(engine::Stage& stage, int w, int h) {
  const double s = std::min(w / stage.width(), h / stage.height());
  const double vw = stage.width() * s, vh = stage.height() * s;
  stage.setViewport({std::floor((w - vw) / 2), std::floor((h - vh) / 2), vw, vh});
}

// Reads the renderer's counters, so it must run after the drawing and while the renderer still
// exists.
void report(const std::string& out, int w, int h, const engine::Renderer& r) {
  std::printf("%s: %dx%d, %s, %d quads in %d geometry calls\n", out.c_str(), w, h, r.driverName().c_str(),
              r.stats().quads, r.stats().geometryCalls);
}

void renderInWindow(engine::Stage& stage, const std::string& out, int w, int h) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw engine::RenderError(std::string("no video: ") + SDL_GetError());
  SDL_Window* window = SDL_CreateWindow("engine_demo", 0, 0, w, h, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (!window) throw engine::RenderError(std::string("no window: ") + SDL_GetError());
  {
    // The inner block ends the renderer's life before its window is destroyed and SDL is shut
    // down.
    auto renderer = engine::createWindowRenderer(window);
    renderer->render(stage);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
    SDL_RenderReadPixels(renderer->sdl(), nullptr, SDL_PIXELFORMAT_RGBA8888, shot->pixels, shot->pitch);
    // The result is kept so that the surface is freed before a failed save throws.
    const int saved = IMG_SavePNG(shot, out.c_str());
    SDL_FreeSurface(shot);
    if (saved != 0) throw engine::RenderError("cannot write " + out + ": " + IMG_GetError());
    report(out, w, h, *renderer);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = "engine_demo.png";
  int w = 910, h = 500;
  bool window = false;
  for (int i = 1; i < argc; ++i) {
    // A later argument replaces an earlier one of its kind. A name such as box.png has an x but no
    // leading number, so sscanf leaves the size alone and the name becomes the output file.
    if (std::strcmp(argv[i], "--window") == 0)
      window = true;
    else if (std::strchr(argv[i], 'x') && std::sscanf(argv[i], "%dx%d", &w, &h) == 2)
      continue;
    else
      out = argv[i];
  }
  try {
    auto stage = engine::demo::buildDemoScene();
    fitViewport(*stage, w, h);
    if (window) {
      renderInWindow(*stage, out, w, h);
    } else {
      engine::HeadlessRenderer headless(w, h);
      headless.render(*stage);
      headless.saveScreenshot(out);
      report(out, w, h, headless.renderer());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "engine_demo: %s\n", e.what());
    return 1;
  }
  return 0;
}
