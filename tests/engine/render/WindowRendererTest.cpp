#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "OffscreenWindow.h"
#include "RenderTestSupport.h"
#include "engine/assets/PageFile.h"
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

struct BandCase {
  const char* name;
  bool accelerated;  // the OpenGL renderer (premultiplied) or the software one
  bool smallFirst;   // the smaller levels alone come first
  int levels;        // baked in the file: 1 has the smaller ones made from its bands
};
void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class PageFileFirstDrawn : public testing::TestWithParam<BandCase> {};

// A page file drawn when first shown goes to the GPU band by band, its
// baked levels with it, or those alone when drawn small first; a page
// baked without them is halved as its bands come. The very picture of the
// page decoded whole, and its pixels never held.
TEST_P(PageFileFirstDrawn, ComesBandByBandAsWhole) {
  const BandCase& c = GetParam();
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("skyhop_bands_" + std::string(c.name));
  std::filesystem::create_directories(dir);
  auto pattern = demo::makePage(3, 61, 45, [](int x, int y) {
    return (x * 7 + y * 3) % 5 ? 0xff20c040u + static_cast<uint32_t>(x)
                               : 0x80ffffffu - static_cast<uint32_t>(y);
  });
  std::vector<SurfacePtr> levels;
  levels.push_back(
      preparePixels(const_cast<SDL_Surface*>(&pattern->pixels(AlphaMode::Straight)), AlphaMode::Straight));
  std::vector<const SDL_Surface*> raw{levels[0].get()};
  for (int i = 1; i < c.levels; ++i) {
    levels.push_back(halvePixels(levels.back().get(), AlphaMode::Straight));
    raw.push_back(levels.back().get());
  }
  // Bands of 7 rows: seven in the page, the last one short, some ending
  // on a row whose pair is in the next.
  PageFile::write(dir / "p.page", raw, 3, 7);

  // Level 0 smooth and sharp, and level 2.
  const auto shoot = [&](const std::shared_ptr<TexturePage>& page, bool held) {
    auto stage = make<Stage>(Size{700, 400});
    stage->attach();
    stage->setViewport({0, 0, 350, 200});
    auto tex = demo::makeTexture(page, {0, 0, 61, 45}, "p");
    auto small = make<Image>(tex);
    small->setScale(0.5);
    stage->addChild(small);
    OffscreenWindow* window = nullptr;
    std::unique_ptr<OffscreenWindow> gl;
    std::unique_ptr<HeadlessRenderer> cpu;
    if (c.accelerated)
      window = (gl = std::make_unique<OffscreenWindow>(350, 200)).get();
    else
      cpu = std::make_unique<HeadlessRenderer>(350, 200);
    const Renderer& r = window ? window->renderer() : cpu->renderer();
    if (held) page->pixels(r.alphaMode());
    const auto take = [&] {
      if (window) return window->take(*stage);
      cpu->render(*stage);
      SDL_Surface* s = cpu->pixels();
      return SurfacePtr(SDL_ConvertSurfaceFormat(s, s->format->format, 0));
    };
    if (c.smallFirst) take();
    auto whole = make<Image>(tex);
    whole->setScale(4);
    whole->x = 100;
    stage->addChild(whole);
    auto sharp = make<Image>(tex);
    sharp->smoothing = false;
    sharp->x = 400;
    stage->addChild(sharp);
    SurfacePtr shot = take();
    return std::vector<uint8_t>(static_cast<uint8_t*>(shot->pixels),
                                static_cast<uint8_t*>(shot->pixels) + shot->pitch * shot->h);
  };
  auto streamed = std::make_shared<TexturePage>("p.page", dir / "p.page", 61, 45, 9, c.levels);
  auto whole = std::make_shared<TexturePage>("p.page", dir / "p.page", 61, 45, 9, c.levels);
  EXPECT_TRUE(streamed->streams());
  const std::vector<uint8_t> bands = shoot(streamed, false);
  EXPECT_FALSE(streamed->holdsPixels());
  EXPECT_EQ(bands, shoot(whole, true));
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageFileFirstDrawn,
                         testing::Values(BandCase{"softwareWholeFirst", false, false, 3},
                                         BandCase{"softwareSmallFirst", false, true, 3},
                                         BandCase{"softwareUnbakedSmallFirst", false, true, 1},
                                         BandCase{"openGlWholeFirst", true, false, 3},
                                         BandCase{"openGlSmallFirst", true, true, 3},
                                         BandCase{"openGlUnbakedWholeFirst", true, false, 1},
                                         BandCase{"openGlUnbakedSmallFirst", true, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
