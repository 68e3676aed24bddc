#include "engine/render/demo/DemoScene.h"

#include <cmath>

#include "engine/display/Image.h"
#include "engine/display/TextField.h"

namespace engine::demo {

std::shared_ptr<const Texture> makeTexture(const std::shared_ptr<TexturePage>& page, SDL_Rect region,
                                           std::string name) {
  auto t = std::make_shared<Texture>();
  t->page = page;
  t->region = region;
  t->width = static_cast<float>(region.w);
  t->height = static_cast<float>(region.h);
  t->name = std::move(name);
  return t;
}

namespace {

// A red and yellow checkerboard and, past a transparent gap that keeps
// smooth sampling from bleeding across, a white disc with a soft edge, for
// tinting.
std::shared_ptr<TexturePage> spritePage() {
  return makePage(1, 132, 64, [](int x, int y) -> uint32_t {
    if (x < 64) return ((x / 8 + y / 8) % 2) ? 0xffffd23fu : 0xffd62828u;
    const double d = std::hypot(x - 100 + 0.5, y - 32 + 0.5);
    const double cover = std::clamp(30.0 - d, 0.0, 1.0);
    return (static_cast<uint32_t>(std::lround(cover * 255)) << 24) | 0xffffffu;
  });
}

// One-pixel black and white stripes, which alias badly when shrunk without
// the half-size copies.
std::shared_ptr<TexturePage> stripePage() {
  return makePage(2, 256, 256, [](int x, int y) -> uint32_t {
    if (x < 4 || y < 4 || x >= 252 || y >= 252) return 0xff3a86ffu;
    return (x % 2) ? 0xffffffffu : 0xff000000u;
  });
}

template <typename T>
std::shared_ptr<T> at(std::shared_ptr<T> n, double x, double y) {
  n->x = x;
  n->y = y;
  return n;
}

std::shared_ptr<TextField> text(double w, double h, const std::string& s, double size, uint32_t color,
                                HAlign ha, VAlign va) {
  auto t = make<TextField>(w, h, s, std::string(), size, color);
  t->hAlign = ha;
  t->vAlign = va;
  return t;
}

}  // namespace

std::shared_ptr<Stage> buildDemoScene() {
  auto stage = make<Stage>(kDemoStage);
  stage->attach();
  const auto sprites = spritePage();
  const auto checker = makeTexture(sprites, {0, 0, 64, 64}, "checker");
  const auto disc = makeTexture(sprites, {68, 0, 64, 64}, "disc");
  const auto stripes = makeTexture(stripePage(), {0, 0, 256, 256}, "stripes");

  stage->addChild(make<Quad>(700, 400, 0x1d3557));

  // Top row: plain, tinted, tinted disc, skewed, rotated about its centre.
  stage->addChild(at(make<Image>(checker), 20, 20));
  auto tinted = at(make<Image>(checker), 100, 20);
  tinted->color = 0x80ff80;
  stage->addChild(tinted);
  auto orange = at(make<Image>(disc), 180, 20);
  orange->color = 0xff8800;
  stage->addChild(orange);
  auto skewed = at(make<Image>(checker), 270, 20);
  skewed->skewX = 0.4;
  stage->addChild(skewed);
  auto turned = at(make<Image>(checker), 420, 52);
  turned->pivotX = turned->pivotY = 32;
  turned->rotation = 0.5;
  turned->skewY = 0.2;
  turned->setScale(0.9);
  stage->addChild(turned);

  // Opacity: a half-transparent disc over the checkerboard, and a nested pair
  // (0.5 x 0.6 = 0.3).
  auto over = at(make<Image>(disc), 40, 40);
  over->color = 0x2a9d8f;
  over->setAlpha(0.5);
  stage->addChild(over);
  auto faint = at(make<Node>(), 500, 20);
  faint->setAlpha(0.5);
  auto faintChild = make<Image>(disc);
  faintChild->setAlpha(0.6);
  faint->addChild(faintChild);
  stage->addChild(faint);

  // A hidden branch draws nothing.
  auto hidden = at(make<Node>(), 0, 0);
  hidden->visible = false;
  hidden->addChild(make<Quad>(700, 400, 0xff0000));
  stage->addChild(hidden);

  // Rectangles, one turned.
  stage->addChild(at(make<Quad>(120, 40, 0xe63946), 20, 110));
  auto bar = at(make<Quad>(100, 14, 0xf1faee), 160, 120);
  bar->rotation = -0.3;
  stage->addChild(bar);

  // Shrunk stripes (smooth: averaged to grey) and magnified pixels (sharp).
  auto shrunk = at(make<Image>(stripes), 600, 20);
  shrunk->setScale(0.25);
  stage->addChild(shrunk);
  auto blocky = at(make<Image>(checker), 600, 100);
  blocky->smoothing = false;
  blocky->setScale(1.2);
  blocky->rotation = 0.2;
  stage->addChild(blocky);

  // Text: alignments, wrapping with underline, magnified and turned.
  stage->addChild(at(text(300, 30, "Left top", 18, 0xffffff, HAlign::Left, VAlign::Top), 20, 170));
  stage->addChild(at(text(300, 30, "Centre 1234", 18, 0xffd23f, HAlign::Center, VAlign::Center), 20, 200));
  stage->addChild(at(text(300, 30, "Right bottom", 18, 0x2a9d8f, HAlign::Right, VAlign::Bottom), 20, 230));
  auto para = text(200, 110, "Wrapped to the box width, with an underline.\nAnd a new line.", 14, 0xf1faee,
                   HAlign::Left, VAlign::Top);
  para->underline = true;
  stage->addChild(at(para, 360, 170));
  auto zoom = at(make<Node>(), 20, 275);
  zoom->setScale(2.5);
  zoom->addChild(text(200, 40, "SKYHOP 3.5 m", 16, 0xffffff, HAlign::Left, VAlign::Top));
  stage->addChild(zoom);
  auto tilted = at(text(160, 40, "Tilted", 22, 0xe63946, HAlign::Center, VAlign::Center), 590, 260);
  tilted->pivotX = 80;
  tilted->pivotY = 20;
  tilted->rotation = -0.35;
  tilted->setAlpha(0.8);
  stage->addChild(tilted);
  return stage;
}

}  // namespace engine::demo
