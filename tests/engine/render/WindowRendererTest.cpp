#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/WindowRenderer.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "RenderTestSupport.h"
#include "engine/core/Stage.h"
#include "engine/display/Image.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/demo/DemoScene.h"

namespace engine {
namespace {

// Flat areas of blended colour: translucent rectangles, a translucent tinted
// picture inside a translucent parent, and a shrunk striped picture.
std::shared_ptr<Stage> blendScene() {
  auto stage = make<Stage>();
  stage->attach();
  stage->setViewport({0, 0, 350, 200});
  stage->addChild(make<Quad>(700, 400, 0x2040c0));
  auto red = make<Quad>(200, 200, 0xff0000);
  red->setAlpha(0.5);
  stage->addChild(red);
  auto parent = make<Node>();
  parent->x = 250;
  parent->setAlpha(0.8);
  auto halfWhite = demo::makePage(1, 16, 16, [](int, int) { return 0x80ffffffu; });
  auto img = make<Image>(demo::makeTexture(halfWhite, {0, 0, 16, 16}, "half"));
  img->color = 0x40ff80;
  img->setAlpha(0.5);
  img->setScale(12);
  parent->addChild(img);
  stage->addChild(parent);
  auto stripes = demo::makePage(2, 256, 256, [](int x, int) { return x % 2 ? 0xffffffffu : 0x00000000u; });
  auto shrunk = make<Image>(demo::makeTexture(stripes, {0, 0, 256, 256}, "stripes"));
  shrunk->x = 480;
  shrunk->setScale(0.5);
  stage->addChild(shrunk);
  return stage;
}

// The OpenGL path blends premultiplied colours, the software one straight
// colours: both must give the same picture.
TEST(WindowRenderer, AcceleratedMatchesSoftware) {
#if defined(__SANITIZE_ADDRESS__)
  // Mesa keeps a few blocks past its unloading, which would read as leaks;
  // memory errors are still caught.
  __lsan::ScopedDisabler driverAllocations;
#endif
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 350, 200, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (!window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GTEST_SKIP() << "no window: " << SDL_GetError();
  }
  auto stage = blendScene();
  {
    auto gpu = createWindowRenderer(window);
    if (gpu->alphaMode() != AlphaMode::Premultiplied) {
      gpu.reset();
      SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      GTEST_SKIP() << "no accelerated renderer here";
    }
    gpu->render(*stage);
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, 350, 200, 32, SDL_PIXELFORMAT_RGBA8888));
    ASSERT_EQ(SDL_RenderReadPixels(gpu->sdl(), nullptr, SDL_PIXELFORMAT_RGBA8888, shot->pixels, shot->pitch),
              0);

    HeadlessRenderer cpu(350, 200);
    cpu.render(*stage);
    SDL_Surface* soft = cpu.pixels();
    const SDL_Point probes[] = {{50, 50}, {150, 150}, {170, 50}, {270, 30}};
    for (const SDL_Point& p : probes) {
      const test::Rgb g = test::pixelAt(shot.get(), p.x, p.y), s = test::pixelAt(soft, p.x, p.y);
      EXPECT_NEAR(g.r, s.r, 4) << p.x << "," << p.y;
      EXPECT_NEAR(g.g, s.g, 4) << p.x << "," << p.y;
      EXPECT_NEAR(g.b, s.b, 4) << p.x << "," << p.y;
    }
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace engine
