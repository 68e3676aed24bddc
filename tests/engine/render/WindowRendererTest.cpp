#include <gtest/gtest.h>

#include "OffscreenWindow.h"
#include "RenderTestSupport.h"
#include "engine/core/Stage.h"
#include "engine/display/Image.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/demo/DemoScene.h"

namespace engine {
namespace {

using test::OffscreenWindow;

// Flat areas of blended colour: translucent rectangles, a translucent tinted
// picture inside a translucent parent, and a shrunk striped picture.
std::shared_ptr<Stage> blendScene() {
  auto stage = make<Stage>(Size{700, 400});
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
  auto stage = blendScene();
  OffscreenWindow window(350, 200);
  ASSERT_EQ(window.renderer().alphaMode(), AlphaMode::Premultiplied) << window.renderer().driverName();
  SurfacePtr shot = window.take(*stage);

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

}  // namespace
}  // namespace engine
