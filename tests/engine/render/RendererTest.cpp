#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/assets/PageFile.h"
#include "engine/core/Stage.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderError.h"
#include "engine/render/Renderer.h"
#include "engine/render/TexturePixels.h"
#include "engine/render/demo/DemoScene.h"

namespace engine {
namespace {

using test::pixelAt;

std::shared_ptr<TexturePage> solidPage(int id, uint32_t argb, int w = 32, int h = 16) {
  return demo::makePage(id, w, h, [argb](int, int) { return argb; });
}

// A stage at half size (350 x 200 pixels) on black.
class RendererTest : public testing::Test {
 protected:
  RendererTest() : headless_(350, 200), stage_(make<Stage>(Size{700, 400})) {
    stage_->attach();
    stage_->setViewport({0, 0, 350, 200});
  }
  SDL_Surface* draw() {
    headless_.render(*stage_);
    return headless_.pixels();
  }
  const RenderStats& stats() { return headless_.renderer().stats(); }

  HeadlessRenderer headless_;
  std::shared_ptr<Stage> stage_;
  std::shared_ptr<TexturePage> white_ = solidPage(1, 0xffffffff);
  std::shared_ptr<const Texture> whiteTex_ = demo::makeTexture(white_, {0, 0, 32, 16}, "white");
};

struct CornerCase {
  const char* name;
  double parentX, parentY, parentRotation, parentScale;
  double x, y, pivotX, pivotY, scaleX, scaleY, rotation, skewX, skewY;
};
void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.name; }

class RendererCorners : public RendererTest, public testing::WithParamInterface<CornerCase> {};

// Just inside each corner is lit and just outside is dark, at the corners the
// node's own transform gives.
TEST_P(RendererCorners, CornersLandWhereTheTransformSays) {
  const CornerCase& c = GetParam();
  stage_->setViewport({10, 6, 350, 200});  // offset: the viewport moves everything
  auto parent = make<Node>();
  parent->x = c.parentX, parent->y = c.parentY, parent->rotation = c.parentRotation;
  parent->setScale(c.parentScale);
  auto img = make<Image>(whiteTex_);
  img->x = c.x, img->y = c.y, img->pivotX = c.pivotX, img->pivotY = c.pivotY;
  img->scaleX = c.scaleX, img->scaleY = c.scaleY, img->rotation = c.rotation;
  img->skewX = c.skewX, img->skewY = c.skewY;
  parent->addChild(img);
  stage_->addChild(parent);
  SDL_Surface* s = draw();

  Point corners[4];
  const Point local[4] = {{0, 0}, {32, 0}, {32, 16}, {0, 16}};
  for (int i = 0; i < 4; ++i) {
    const Point p = img->localToGlobal(local[i]);
    corners[i] = {10 + p.x * 0.5, 6 + p.y * 0.5};
  }
  for (int i = 0; i < 4; ++i) {
    // Step along both edges that meet at the corner: inwards, then outwards.
    const Point& p = corners[i];
    const Point& next = corners[(i + 1) % 4];
    const Point& prev = corners[(i + 3) % 4];
    const double l1 = std::hypot(next.x - p.x, next.y - p.y), l2 = std::hypot(prev.x - p.x, prev.y - p.y);
    const double ux = (next.x - p.x) / l1 + (prev.x - p.x) / l2,
                 uy = (next.y - p.y) / l1 + (prev.y - p.y) / l2;
    const auto probe = [&](double d) {
      return pixelAt(s, static_cast<int>(std::floor(p.x + ux * d)),
                     static_cast<int>(std::floor(p.y + uy * d)));
    };
    EXPECT_GT(probe(3).r, 200) << c.name << " inside corner " << p.x << "," << p.y;
    EXPECT_LT(probe(-3).r, 50) << c.name << " outside corner " << p.x << "," << p.y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, RendererCorners,
    testing::Values(CornerCase{"plain", 0, 0, 0, 1, 100, 100, 0, 0, 3, 2, 0, 0, 0},
                    CornerCase{"rotatedPivoted", 0, 0, 0, 1, 300, 200, 16, 8, 4, 3, 0.6, 0, 0},
                    CornerCase{"skewed", 0, 0, 0, 1, 200, 150, 16, 8, 5, 4, 0, 0.5, -0.3},
                    CornerCase{"nested", 350, 200, -0.4, 1.5, 0, 0, 16, 8, 2.5, 1.5, 0.8, 0.2, 0.1}),
    [](const auto& info) { return std::string(info.param.name); });

// A viewport with fractional edges (a 1280 x 720 window less the banner strip
// gives one) clips at its rounded edges, not at its rounded origin plus its
// rounded size: content past the stage never shows in the letterbox column.
TEST_F(RendererTest, ClipFollowsTheViewportsRoundedEdges) {
  stage_->setViewport({3.75, 0, 332.5, 190});  // x from 3.75 to 336.25
  auto wide = make<Quad>(1000, 400, 0xffffff);
  wide->x = -100;
  stage_->addChild(wide);
  SDL_Surface* s = draw();
  EXPECT_LT(pixelAt(s, 3, 100).r, 50);
  EXPECT_GT(pixelAt(s, 4, 100).r, 200);
  EXPECT_GT(pixelAt(s, 335, 100).r, 200);
  EXPECT_LT(pixelAt(s, 336, 100).r, 50);
  EXPECT_LT(pixelAt(s, 100, 190).r, 50);
}

// Tiles laid edge to edge at fractional places (the scenery's strips) leave
// no column of the background between them.
TEST_F(RendererTest, TouchingTilesLeaveNoSeam) {
  auto strip = make<Node>();
  strip->x = 3.3;
  strip->y = 50;
  strip->setScale(0.73);
  for (int i = 0; i < 12; ++i) {
    auto tile = make<Image>(whiteTex_);
    tile->x = i * 32;
    strip->addChild(tile);
  }
  stage_->addChild(strip);
  SDL_Surface* s = draw();
  // Stage units are half a pixel: the strip spans 3.3 ... 283.6 units.
  int dark = 0;
  for (int x = 3; x < 140; ++x) dark += pixelAt(s, x, 28).r < 200;
  EXPECT_EQ(dark, 0);
}

struct OpacityCase {
  const char* name;
  double parentAlpha, childAlpha;
  bool parentVisible;
  int expected;  // red channel of white at that opacity over black
  int quads;
};
void PrintTo(const OpacityCase& c, std::ostream* os) { *os << c.name; }

class RendererOpacity : public RendererTest, public testing::WithParamInterface<OpacityCase> {};

TEST_P(RendererOpacity, MultipliesDownTheTreeAndHiddenSkipsChildren) {
  const OpacityCase& c = GetParam();
  auto parent = make<Node>();
  parent->setAlpha(c.parentAlpha);
  parent->visible = c.parentVisible;
  auto child = make<Node>();
  child->setAlpha(c.childAlpha);
  auto quad = make<Quad>(100, 100, 0xffffff);
  child->addChild(quad);
  parent->addChild(child);
  stage_->addChild(parent);
  SDL_Surface* s = draw();
  EXPECT_NEAR(pixelAt(s, 25, 25).r, c.expected, 2) << c.name;
  EXPECT_EQ(stats().quads, c.quads) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, RendererOpacity,
                         testing::Values(OpacityCase{"opaque", 1, 1, true, 255, 1},
                                         OpacityCase{"halfOfHalf", 0.5, 0.5, true, 64, 1},
                                         OpacityCase{"childOnly", 1, 0.25, true, 64, 1},
                                         OpacityCase{"hiddenParent", 1, 1, false, 0, 0},
                                         OpacityCase{"transparentParent", 0, 1, true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A rectangle drawn from a page's white block, or the glyph atlas's, has
// the very colours of one drawn on its own.
TEST_F(RendererTest, RectangleFromAWhiteBlockLooksTheSame) {
  auto page =
      demo::makePage(4, 32, 16, [](int x, int y) { return x < 4 && y < 4 ? 0xffffffffu : 0xff2040ffu; });
  page->white = SDL_Rect{0, 0, 4, 4};
  auto picture = make<Image>(demo::makeTexture(page, {4, 0, 28, 16}, "p"));
  picture->setScale(2);  // the page itself, not its half-size copy
  const auto before = {NodePtr{}, NodePtr(picture),
                       NodePtr(make<TextField>(40, 20, "Hop", "Arial Black", 12, 0xffffff))};
  std::vector<test::Rgb> seen;
  for (const NodePtr& first : before) {
    stage_->removeChildren();
    if (first) stage_->addChild(first);
    auto quad = make<Quad>(300, 200, 0x40c080);
    quad->x = 100, quad->y = 100;
    quad->setAlpha(0.6);
    stage_->addChild(quad);
    SDL_Surface* s = draw();
    EXPECT_EQ(stats().geometryCalls, 1);  // the rectangle joined the first call
    seen.push_back(pixelAt(s, 150, 120));
  }
  for (const test::Rgb& c : seen)
    EXPECT_EQ(std::tie(c.r, c.g, c.b), std::tie(seen[0].r, seen[0].g, seen[0].b));
}

TEST_F(RendererTest, TintMultipliesThePicture) {
  auto page = solidPage(2, 0xff80ff40);
  auto img = make<Image>(demo::makeTexture(page, {0, 0, 32, 16}, "p"));
  img->color = 0x808080;
  img->setScale(4);
  stage_->addChild(img);
  const test::Rgb c = pixelAt(draw(), 20, 10);
  EXPECT_NEAR(c.r, 0x80 * 0x80 / 255, 2);
  EXPECT_NEAR(c.g, 0xff * 0x80 / 255, 2);
  EXPECT_NEAR(c.b, 0x40 * 0x80 / 255, 2);
}

struct BatchCase {
  const char* name;
  // a: page 1, b: page 2, A: another region of page 1, q: rectangle, s: page 1
  // sharp, w: a page with a white block, t: text
  const char* draws;
  int calls;
};
void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

class RendererBatching : public RendererTest, public testing::WithParamInterface<BatchCase> {};

// Consecutive draws from one SDL texture share one SDL_RenderGeometry call.
TEST_P(RendererBatching, OneCallPerRunOfOneTexture) {
  const BatchCase& c = GetParam();
  auto otherPage = solidPage(2, 0xff0000ff);
  auto other = demo::makeTexture(otherPage, {0, 0, 32, 16}, "b");
  auto region = demo::makeTexture(white_, {0, 0, 8, 8}, "A");
  auto blockPage = solidPage(3, 0xffffffff);
  blockPage->white = SDL_Rect{0, 0, 4, 4};
  auto withBlock = demo::makeTexture(blockPage, {4, 0, 28, 16}, "w");
  // A background rectangle first, so a run of pictures is a texture change.
  stage_->addChild(make<Quad>(700, 400, 0x000000));
  int i = 0;
  for (const char* d = c.draws; *d; ++d, ++i) {
    NodePtr n;
    if (*d == 'q') {
      n = make<Quad>(10, 10, 0x00ff00);
    } else if (*d == 't') {
      n = make<TextField>(40, 20, "Hop", "Arial Black", 12, 0xffffff);
    } else {
      auto img = make<Image>(*d == 'b' ? other : *d == 'A' ? region : *d == 'w' ? withBlock : whiteTex_);
      img->smoothing = *d != 's';
      if (*d == 'w') img->setScale(2);  // the page itself, not its half-size copy
      n = img;
    }
    n->x = (i % 20) * 30, n->y = (i / 20) * 30;
    stage_->addChild(n);
  }
  draw();
  EXPECT_EQ(stats().geometryCalls, c.calls) << c.name;
  // and the background; text draws a quad a letter
  if (std::string(c.draws).find('t') == std::string::npos) {
    EXPECT_EQ(stats().quads, i + 1) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererBatching,
    testing::Values(BatchCase{"manyOfOnePage", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 2},
                    BatchCase{"regionsOfOnePage", "aAaAaA", 2}, BatchCase{"pagesAlternate", "abab", 5},
                    BatchCase{"rectanglesBatchToo", "qqqq", 1}, BatchCase{"rectangleBetween", "aqa", 4},
                    BatchCase{"sharpIsAnotherTexture", "aas", 3},
                    BatchCase{"rectangleBetweenPicturesOfAPageWithWhite", "wqwq", 2},
                    BatchCase{"rectangleAfterText", "tqt", 2},
                    BatchCase{"rectangleAfterAnotherPage", "wbq", 4}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture over a rectangle and a line of text, all under one node.
struct ChangingScene {
  std::shared_ptr<Texture> texture;
  std::shared_ptr<Image> picture;
  std::shared_ptr<TextField> text, label;
  NodePtr tree = make<Node>();
};

struct ChangeCase {
  const char* name;
  std::function<void(ChangingScene&)> change;
  // When given, a frame is drawn between the change and this.
  std::function<void(ChangingScene&)> then = nullptr;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class RendererChanges : public RendererTest, public testing::WithParamInterface<ChangeCase> {};

// What a frame takes from the frame before (the tree's order, where each
// picture samples, the quads of text) is never stale: after each change the
// frame is the one a renderer that never drew before makes of the same tree.
TEST_P(RendererChanges, AFrameDrawsWhatChangedSinceTheLast) {
  auto stripes =
      demo::makePage(5, 64, 32, [](int x, int y) { return x % 2 ? 0xffff8040u : 0xff2080ffu + y; });
  ChangingScene scene;
  scene.texture = std::make_shared<Texture>(*demo::makeTexture(stripes, {0, 0, 32, 32}, "stripes"));
  scene.picture = make<Image>(scene.texture);
  scene.picture->setScale(3);
  auto cover = make<Quad>(40, 40, 0x30c060);
  cover->x = 60;
  scene.text = make<TextField>(300, 60, "Hop on", "Arial Black", 30, 0xffffff);
  scene.text->y = 150;
  scene.label = make<TextField>(100, 30, "Sky", "Arial Black", 20, 0xffff00);
  scene.label->y = 100;
  scene.tree->addChild(scene.picture);
  scene.tree->addChild(cover);
  scene.tree->addChild(scene.text);
  scene.tree->addChild(scene.label);
  stage_->addChild(scene.tree);
  draw();
  draw();  // everything drawn is made by now
  GetParam().change(scene);
  if (GetParam().then) {
    draw();
    GetParam().then(scene);
  }
  SDL_Surface* s = draw();
  HeadlessRenderer fresh(350, 200);
  fresh.render(*stage_);
  SDL_Surface* expected = fresh.pixels();
  EXPECT_TRUE(std::equal(static_cast<uint32_t*>(expected->pixels),
                         static_cast<uint32_t*>(expected->pixels) + 350 * 200,
                         static_cast<uint32_t*>(s->pixels)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererChanges,
    testing::Values(
        ChangeCase{"nothing", [](ChangingScene&) {}},
        ChangeCase{"regionMovedInPlace", [](ChangingScene& s) { s.texture->region.x = 32; }},
        ChangeCase{"pageChangedInPlace",
                   [](ChangingScene& s) {
                     s.texture->page =
                         demo::makePage(6, 32, 32, [](int, int y) { return 0xff000000u + y * 8; });
                     s.texture->region.h = 16;
                   }},
        ChangeCase{"anotherTexture",
                   [](ChangingScene& s) {
                     s.picture->setTexture(demo::makeTexture(solidPage(7, 0xffc0c000), {0, 0, 32, 16}, "y"));
                   }},
        ChangeCase{"shrunkPastHalf", [](ChangingScene& s) { s.picture->setScale(0.2); }},
        ChangeCase{"sharp", [](ChangingScene& s) { s.picture->smoothing = false; }},
        ChangeCase{"tinted", [](ChangingScene& s) { s.picture->color = 0x4080ff; }},
        ChangeCase{"movedAbove", [](ChangingScene& s) { s.tree->setChildIndex(s.picture, 1); }},
        ChangeCase{"textChanged", [](ChangingScene& s) { s.text->setText("Hop off"); }},
        ChangeCase{"textBeforeGrown", [](ChangingScene& s) { s.text->setText("Hop on and off"); }},
        ChangeCase{"textMoved", [](ChangingScene& s) { s.tree->x = 7.5; }},
        ChangeCase{"textFaded", [](ChangingScene& s) { s.tree->setAlpha(0.5); }},
        ChangeCase{"textRecoloured", [](ChangingScene& s) { s.text->color = 0xff4000; }},
        ChangeCase{"textResized", [](ChangingScene& s) { s.text->fontSize = 24; }},
        ChangeCase{"textRealigned", [](ChangingScene& s) { s.text->hAlign = HAlign::Left; }},
        ChangeCase{"textUnderlined", [](ChangingScene& s) { s.text->underline = true; }},
        ChangeCase{"textBoxNarrowed", [](ChangingScene& s) { s.text->boxWidth = 90; }},
        // What it drew before the frame without it is gone by then.
        ChangeCase{"textHiddenAFrame",
                   [](ChangingScene& s) {
                     s.label->visible = false;
                     s.text->setText("Hop on and off");
                   },
                   [](ChangingScene& s) { s.label->visible = true; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererTest, LostDeviceUploadsEverythingAgain) {
  auto img = make<Image>(whiteTex_);
  img->setScale(4);
  stage_->addChild(img);
  auto text = make<TextField>(300, 60, "Reset", "Arial Black", 30, 0xffffff);
  text->y = 100;
  stage_->addChild(text);
  draw();
  EXPECT_GT(stats().uploads, 0);
  const std::vector<uint32_t> before(static_cast<uint32_t*>(headless_.pixels()->pixels),
                                     static_cast<uint32_t*>(headless_.pixels()->pixels) + 350 * 200);
  draw();
  EXPECT_EQ(stats().uploads, 0);
  SDL_Event e{};
  e.type = SDL_RENDER_DEVICE_RESET;
  headless_.renderer().handleEvent(e);
  SDL_Surface* s = draw();
  EXPECT_GE(stats().uploads, 2);  // the page and the glyph atlas
  EXPECT_TRUE(std::equal(before.begin(), before.end(), static_cast<uint32_t*>(s->pixels)));
}

TEST_F(RendererTest, ShrunkSmoothPicturesAverageInsteadOfAliasing) {
  // One-pixel stripes drawn at an eighth of their size.
  auto stripes = demo::makePage(3, 256, 256, [](int x, int) { return x % 2 ? 0xffffffffu : 0xff000000u; });
  auto tex = demo::makeTexture(stripes, {0, 0, 256, 256}, "stripes");
  auto smooth = make<Image>(tex);
  smooth->setScale(0.25);
  auto sharp = make<Image>(tex);
  sharp->setScale(0.25);
  sharp->x = 200;
  sharp->smoothing = false;
  stage_->addChild(smooth);
  stage_->addChild(sharp);
  SDL_Surface* s = draw();
  for (int x = 8; x < 24; ++x) EXPECT_NEAR(pixelAt(s, x, 16).r, 128, 24) << x;
  for (int x = 108; x < 124; ++x) {
    const int v = pixelAt(s, x, 16).r;
    EXPECT_TRUE(v == 0 || v == 255) << x << ": " << v;
  }
}

// A page's pixels go once on the GPU, also when it is drawn small after it
// was drawn whole and its half-size copies are made from it; a lost device
// makes them again, the same.
TEST_F(RendererTest, PageDrawnWholeThenSmallLetsItsPixelsGo) {
  auto stripes = demo::makePage(3, 256, 256, [](int x, int) { return x % 2 ? 0xffffffffu : 0xff000000u; });
  auto img = make<Image>(demo::makeTexture(stripes, {0, 0, 256, 256}, "stripes"));
  stage_->addChild(img);
  img->setScale(2);
  draw();
  EXPECT_FALSE(stripes->holdsPixels());
  img->setScale(0.5);
  SDL_Surface* s = draw();
  EXPECT_FALSE(stripes->holdsPixels());
  const std::vector<uint32_t> before(static_cast<uint32_t*>(s->pixels),
                                     static_cast<uint32_t*>(s->pixels) + 350 * 200);
  for (int x = 8; x < 24; ++x) EXPECT_NEAR(pixelAt(s, x, 16).r, 128, 24) << x;
  SDL_Event e{};
  e.type = SDL_RENDER_DEVICE_RESET;
  headless_.renderer().handleEvent(e);
  s = draw();
  EXPECT_FALSE(stripes->holdsPixels());
  EXPECT_TRUE(std::equal(before.begin(), before.end(), static_cast<uint32_t*>(s->pixels)));
}

// A page whose textures were made ahead, baked levels and all, is drawn
// from those very textures once its pixels come, as sharp and as small as a
// page uploaded when first drawn.
TEST_F(RendererTest, RoomMadeAheadIsFilledNotMadeAgain) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "skyhop_room_ahead";
  std::filesystem::create_directories(dir);
  auto stripes =
      demo::makePage(3, 64, 64, [](int x, int y) { return (x + y) % 3 ? 0xff20c040u : 0x80ffffffu; });
  std::vector<SurfacePtr> levels;
  levels.push_back(
      preparePixels(const_cast<SDL_Surface*>(&stripes->pixels(AlphaMode::Straight)), AlphaMode::Straight));
  for (int i = 0; i < 2; ++i) levels.push_back(halvePixels(levels.back().get(), AlphaMode::Straight));
  PageFile::write(dir / "p.page", {levels[0].get(), levels[1].get(), levels[2].get()}, 3);
  auto page = std::make_shared<TexturePage>("p.page", dir / "p.page", 64, 64, 9, 3);
  auto tex = demo::makeTexture(page, {0, 0, 64, 64}, "p");
  // Drawn at its size on the screen and at a quarter: levels 0 and 2.
  for (double scale : {2.0, 0.5}) {
    auto img = make<Image>(tex);
    img->setScale(scale);
    img->x = scale * 100;
    stage_->addChild(img);
  }
  HeadlessRenderer onFirstDraw(350, 200);
  onFirstDraw.render(*stage_);

  Renderer& r = headless_.renderer();
  const size_t before = r.textureBytes();
  r.makeRoom(page);
  EXPECT_EQ(r.textureBytes() - before, (64 * 64 + 32 * 32 + 16 * 16) * 4u);
  r.upload(*tex);
  EXPECT_FALSE(page->holdsPixels());
  SDL_Surface* s = draw();
  EXPECT_EQ(r.textureBytes() - before, (64 * 64 + 32 * 32 + 16 * 16) * 4u) << "no texture made twice";
  SDL_Surface* expected = onFirstDraw.pixels();
  EXPECT_EQ(std::memcmp(s->pixels, expected->pixels, static_cast<size_t>(s->pitch) * s->h), 0);
  std::filesystem::remove_all(dir);
}

// c·a/255 rounded to nearest, for every colour and alpha.
TEST(TexturePixels, PremultiplyingRoundsEveryPairToNearest) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32));
  auto* p = static_cast<uint8_t*>(s->pixels);
  for (int a = 0; a < 256; ++a)
    for (int c = 0; c < 256; ++c) {
      uint8_t* px = p + a * s->pitch + c * 4;
      px[0] = px[1] = px[2] = static_cast<uint8_t>(c);
      px[3] = static_cast<uint8_t>(a);
    }
  premultiply(s.get());
  for (int a = 0; a < 256; ++a)
    for (int c = 0; c < 256; ++c) {
      const uint8_t* px = p + a * s->pitch + c * 4;
      ASSERT_EQ(px[0], (c * a + 127) / 255) << c << " " << a;
      ASSERT_EQ(px[2], px[0]);
      ASSERT_EQ(px[3], a);
    }
}

TEST(TexturePixels, HalvingKeepsEdgeColoursOfStraightAlpha) {
  // An opaque red pixel beside transparent black ones stays red, not dark.
  for (AlphaMode mode : {AlphaMode::Straight, AlphaMode::Premultiplied}) {
    auto page = demo::makePage(1, 2, 2, [](int x, int y) { return x == 0 && y == 0 ? 0xffff0000u : 0u; });
    SurfacePtr half = halvePixels(&page->pixels(mode), mode);
    const auto* p = static_cast<const uint8_t*>(half->pixels);
    EXPECT_EQ(half->w, 1);
    EXPECT_NEAR(p[3], 64, 1);
    EXPECT_NEAR(p[0], mode == AlphaMode::Straight ? 255 : 64, 1);
    EXPECT_EQ(p[1], 0);
  }
}

TEST(HeadlessRenderer, UnwritableScreenshotNamesTheFile) {
  HeadlessRenderer h(16, 16);
  auto stage = make<Stage>(Size{700, 400});
  stage->attach();
  h.render(*stage);
  const std::string path = "/nonexistent-dir/shot.png";
  try {
    h.saveScreenshot(path);
    FAIL() << "no error";
  } catch (const RenderError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine
