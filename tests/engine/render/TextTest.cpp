#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "AllocationCounter.h"
#include "RenderTestSupport.h"
#include "engine/core/Stage.h"
#include "engine/display/TextField.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderError.h"
#include "engine/render/demo/DemoScene.h"

namespace engine {
namespace {

using test::litBox;

class TextTest : public testing::Test {
 protected:
  TextTest() : headless_(700, 400), stage_(make<Stage>(Size{700, 400})) { stage_->attach(); }
  std::shared_ptr<TextField> add(const std::string& s, double size, double x = 100, double y = 100) {
    auto t = make<TextField>(400, 200, s, "Arial Black", size, 0xffffff);
    t->x = x, t->y = y;
    stage_->addChild(t);
    return t;
  }
  SDL_Surface* draw() {
    headless_.render(*stage_);
    return headless_.pixels();
  }

  HeadlessRenderer headless_;
  std::shared_ptr<Stage> stage_;
};

struct AlignCase {
  HAlign h;
  VAlign v;
};
void PrintTo(const AlignCase& c, std::ostream* os) { *os << int(c.h) << "/" << int(c.v); }

class TextAlignment : public TextTest, public testing::WithParamInterface<AlignCase> {};

// The inked box sits against the field's edge (or in its middle) for each
// alignment: box at (100, 100), 400 x 200.
TEST_P(TextAlignment, PlacesTheTextInItsBox) {
  auto t = add("HHHH", 40);
  t->hAlign = GetParam().h;
  t->vAlign = GetParam().v;
  const SDL_Rect ink = litBox(draw());
  ASSERT_GT(ink.w, 60);
  const double left = ink.x - 100, right = 500 - (ink.x + ink.w);
  const double top = ink.y - 100, bottom = 300 - (ink.y + ink.h);
  switch (GetParam().h) {
    case HAlign::Left:
      EXPECT_LT(left, 6);
      break;
    case HAlign::Right:
      EXPECT_LT(right, 6);
      break;
    case HAlign::Center:
      EXPECT_NEAR(left, right, 6);
      break;
  }
  // The line box is taller than the capitals: allow for ascent and descent.
  switch (GetParam().v) {
    case VAlign::Top:
      EXPECT_LT(top, 14);
      break;
    case VAlign::Bottom:
      EXPECT_LT(bottom, 14);
      break;
    case VAlign::Center:
      EXPECT_NEAR(top, bottom, 10);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextAlignment,
                         testing::Values(AlignCase{HAlign::Left, VAlign::Top},
                                         AlignCase{HAlign::Center, VAlign::Center},
                                         AlignCase{HAlign::Right, VAlign::Bottom},
                                         AlignCase{HAlign::Left, VAlign::Bottom},
                                         AlignCase{HAlign::Right, VAlign::Top}));

// Magnified text is rasterised at its on-screen size, not scaled up: size 10
// in a container at scale 4 draws the very pixels of size 40.
TEST_F(TextTest, MagnifiedTextIsRasterisedAtScreenSize) {
  auto big = add("Sky 42", 40, 0, 0);
  big->hAlign = HAlign::Left, big->vAlign = VAlign::Top;
  SDL_Surface* s = draw();
  const std::vector<uint32_t> direct(static_cast<uint32_t*>(s->pixels),
                                     static_cast<uint32_t*>(s->pixels) + 700 * 400);
  stage_->removeChildren();
  auto holder = make<Node>();
  holder->setScale(4);
  stage_->addChild(holder);
  auto small = make<TextField>(100, 50, "Sky 42", "Arial Black", 10, 0xffffff);
  small->hAlign = HAlign::Left, small->vAlign = VAlign::Top;
  holder->addChild(small);
  s = draw();
  EXPECT_TRUE(std::equal(direct.begin(), direct.end(), static_cast<uint32_t*>(s->pixels)));
}

TEST_F(TextTest, WrapsAndUnderlinesEachLine) {
  auto t = add("one two three four five six", 30);
  t->hAlign = HAlign::Left, t->vAlign = VAlign::Top;
  const SDL_Rect oneLine = litBox(draw());
  t->boxWidth = 150;
  const SDL_Rect wrapped = litBox(draw());
  EXPECT_LE(wrapped.x + wrapped.w, 250);
  EXPECT_GT(wrapped.h, oneLine.h * 5 / 2);  // three lines

  t->underline = true;
  t->setText("under");
  SDL_Surface* s = draw();
  const SDL_Rect ink = litBox(s);
  // The bottom row of the ink is the underline: lit across the word.
  int lit = 0;
  for (int x = ink.x; x < ink.x + ink.w; ++x) lit += test::pixelAt(s, x, ink.y + ink.h - 1).r > 128;
  EXPECT_GT(lit, ink.w * 9 / 10);
}

struct ChangeCase {
  const char* name;
  void (*change)(TextField&);
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class TextChange : public TextTest, public testing::WithParamInterface<ChangeCase> {};

// A field drawn once and then changed draws exactly as a new field made with
// the changed settings: nothing of its first layout is kept by mistake.
TEST_P(TextChange, DrawsAsAFreshFieldWould) {
  auto field = [] {
    auto t = make<TextField>(300, 120, "Hop over the hills", "Arial Black", 28, 0xffffff);
    t->x = 50, t->y = 60;
    return t;
  };
  auto changed = field();
  stage_->addChild(changed);
  draw();
  GetParam().change(*changed);
  SDL_Surface* s = draw();
  const std::vector<uint32_t> afterChange(static_cast<uint32_t*>(s->pixels),
                                          static_cast<uint32_t*>(s->pixels) + 700 * 400);
  stage_->removeChildren();
  auto fresh = field();
  GetParam().change(*fresh);
  stage_->addChild(fresh);
  s = draw();
  EXPECT_TRUE(std::equal(afterChange.begin(), afterChange.end(), static_cast<uint32_t*>(s->pixels)));
  EXPECT_GT(litBox(s).w, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextChange,
    testing::Values(ChangeCase{"text", [](TextField& t) { t.setText("Land on the sea"); }},
                    ChangeCase{"size", [](TextField& t) { t.fontSize = 36; }},
                    ChangeCase{"boxWidth", [](TextField& t) { t.boxWidth = 140; }},
                    ChangeCase{"boxHeight", [](TextField& t) { t.boxHeight = 300; }},
                    ChangeCase{"hAlign", [](TextField& t) { t.hAlign = HAlign::Right; }},
                    ChangeCase{"vAlign", [](TextField& t) { t.vAlign = VAlign::Bottom; }},
                    ChangeCase{"underline", [](TextField& t) { t.underline = true; }},
                    ChangeCase{"scale", [](TextField& t) { t.setScale(1.5); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Text of every size shares the one glyph atlas, so one draw call; and when
// huge text fills the atlas and it starts again, even within a frame, text
// drawn before and after it looks as it did.
TEST_F(TextTest, AllSizesShareOneAtlasThatStartsAgainWhenFull) {
  auto before = add("Sky 42", 40, 20, 20);
  auto huge = add("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 10, 800, 0);  // off the stage, on the atlas
  auto after = add("Hop 7", 24, 20, 250);
  SDL_Surface* s = draw();
  EXPECT_EQ(headless_.renderer().stats().geometryCalls, 1);
  const std::vector<uint32_t> expected(static_cast<uint32_t*>(s->pixels),
                                       static_cast<uint32_t*>(s->pixels) + 700 * 400);
  for (double size = 100; size <= 500; size += 50) {
    huge->fontSize = size;
    s = draw();
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), static_cast<uint32_t*>(s->pixels))) << size;
  }
  EXPECT_LE(headless_.renderer().textureBytes(), size_t{4} * GlyphAtlas::kWidth * GlyphAtlas::kMaxHeight);
}

TEST_F(TextTest, ChangingTextWithCachedGlyphsAllocatesNothing) {
  // The demo scene: pictures, rectangles and text, with a score line added.
  auto scene = demo::buildDemoScene();
  auto t = make<TextField>(300, 40, "Score: 0123456789", "Arial Black", 24, 0xffffff);
  scene->addChild(t);
  headless_.render(*scene);
  headless_.render(*scene);
  const long before = test::allocations();
  for (const char* s : {"Score: 42", "Score: 9876", "Score: 1234567"}) {
    t->setText(s);
    headless_.render(*scene);
  }
  EXPECT_EQ(test::allocations(), before);
}

// The stage's text at the sizes it says it shows, on a stage drawn at 1.8
// pixels a unit: the field of the gauge scaled to 0.6 and the one squashed to
// 0.7 high included. A second renderer draws the same without being told.
class PreparedText : public testing::Test {
 protected:
  PreparedText() : told_(1260, 720), untold_(1260, 720), stage_(make<Stage>(Size{700, 400})) {
    stage_->attach();
    stage_->setViewport({0, 0, 1260, 720});
    // The largest first: each size must get a cache of its own even when a
    // larger one is already made.
    stage_->setTextStyles({{"Arial Black", true, 45 * std::sqrt(0.7), "TARGET"},
                           {"Arial Black", true, 22 * 0.6, "0123456789%"},
                           {"Arial Black", true, 18, "Score: 0123456789"},
                           {"Arial Black", true, 10, "Hop"},
                           {"Arial Black", true, 34, "Hop"}});
  }
  std::shared_ptr<TextField> add(Node& parent, const std::string& s, double size, double y) {
    auto t = make<TextField>(300, 60, s, "Arial Black", size, 0xffffff, true);
    t->y = y;
    parent.addChild(t);
    return t;
  }
  // The glyphs are made with the first frame drawn; a long field, gone
  // again, leaves the batch the room the fields tested need.
  void warmUp() {
    auto warm = add(*stage_, "0123456789012345678901234567890123456789", 18, 300);
    told_.render(*stage_);
    warm->removeFromParent();
  }
  static std::vector<uint32_t> copy(const SDL_Surface* s) {
    const auto* p = static_cast<const uint32_t*>(s->pixels);
    return {p, p + s->w * s->h};
  }

  HeadlessRenderer told_, untold_;
  std::shared_ptr<Stage> stage_;
};

TEST_F(PreparedText, TheirFirstDrawAllocatesNothingAndLooksTheSame) {
  warmUp();
  add(*stage_, "Score: 1234", 18, 10);
  auto target = add(*stage_, "TARGET", 45, 80);
  target->scaleY = 0.7;
  auto gauge = make<Node>();
  gauge->setScale(0.6);
  gauge->y = 150;
  stage_->addChild(gauge);
  add(*gauge, "87%", 22, 0);

  const long before = test::allocations();
  told_.render(*stage_);
  EXPECT_EQ(test::allocations(), before);
  untold_.render(*stage_);
  EXPECT_EQ(copy(told_.pixels()), copy(untold_.pixels()));

  // Text of the overlay, in window pixels, is no stage text: at 11 it is
  // drawn at 11, not from the rung of 18 (10 on the stage).
  auto overlay = make<Node>();
  add(*overlay, "Hop", 11, 400);
  told_.render(*stage_, overlay.get());
  untold_.render(*stage_, overlay.get());
  EXPECT_EQ(copy(told_.pixels()), copy(untold_.pixels()));
}

TEST_F(PreparedText, ASizeBetweenRungsIsDrawnScaledFromTheNextOneUp) {
  warmUp();
  add(*stage_, "Hop", 30, 10);  // 54 pixels: between the rungs of 32 and 61
  const long before = test::allocations();
  told_.render(*stage_);
  EXPECT_EQ(test::allocations(), before);
  untold_.render(*stage_);
  const SDL_Rect scaled = test::litBox(told_.pixels()), exact = test::litBox(untold_.pixels());
  EXPECT_NEAR(scaled.w, exact.w, 3);
  EXPECT_NEAR(scaled.h, exact.h, 3);
  const TextRenderer& text = told_.renderer().text();
  EXPECT_EQ(text.cacheDrawing(0, 54)->px(), 61);
  EXPECT_EQ(text.cacheDrawing(0, 32)->px(), 32);
  EXPECT_EQ(text.cacheDrawing(0, 69), nullptr);  // above every rung: a size of its own
}

// Glyphs made ahead on their own thread land in the atlas as those made on
// the first draw do; made for styles or a scale that changed before that
// draw, they are dropped and the glyphs made as if never asked for.
enum class BeforeFirstDraw { Nothing, StylesChange, ViewportChanges };

class GlyphsMadeAhead : public PreparedText, public testing::WithParamInterface<BeforeFirstDraw> {};

TEST_P(GlyphsMadeAhead, DrawTheSameAsGlyphsMadeOnTheFirstDraw) {
  told_.renderer().prepareText(*stage_);
  if (GetParam() == BeforeFirstDraw::StylesChange)
    stage_->setTextStyles({{"Arial Black", true, 18, "Hop, \u00fcber 0123456789"}});
  if (GetParam() == BeforeFirstDraw::ViewportChanges) stage_->setViewport({0, 0, 1400, 800});
  add(*stage_, "Score: 1234 \u00fcber", 18, 10);
  auto target = add(*stage_, "TARGET", 45, 80);
  target->scaleY = 0.7;
  add(*stage_, "Hop", 34, 200);
  add(*stage_, "Hop 0123456789", 10, 300);
  told_.render(*stage_);
  untold_.render(*stage_);
  EXPECT_EQ(copy(told_.pixels()), copy(untold_.pixels()));
  const TextRenderer &ahead = told_.renderer().text(), &late = untold_.renderer().text();
  for (int px : {18, 32, 61}) {
    const GlyphCache* a = ahead.cacheDrawing(0, px);
    const GlyphCache* b = late.cacheDrawing(0, px);
    ASSERT_EQ(a == nullptr, b == nullptr) << px;
    if (!a) continue;
    for (uint32_t cp : {uint32_t{'0'}, uint32_t{'T'}, uint32_t{'H'}, uint32_t{0xfc}}) {
      if (!a->holds(cp) || !b->holds(cp)) continue;
      const GlyphCache::Glyph &ga = const_cast<GlyphCache*>(a)->glyph(cp),
                              &gb = const_cast<GlyphCache*>(b)->glyph(cp);
      EXPECT_EQ(ga.advance, gb.advance) << px << " " << cp;
      EXPECT_EQ(std::tie(ga.ox, ga.oy, ga.rect.x, ga.rect.y, ga.rect.w, ga.rect.h),
                std::tie(gb.ox, gb.oy, gb.rect.x, gb.rect.y, gb.rect.w, gb.rect.h))
          << px << " " << cp;
    }
  }
}

std::string nameOf(const testing::TestParamInfo<BeforeFirstDraw>& info) {
  switch (info.param) {
    case BeforeFirstDraw::StylesChange:
      return "StylesChange";
    case BeforeFirstDraw::ViewportChanges:
      return "ViewportChanges";
    case BeforeFirstDraw::Nothing:
      break;
  }
  return "Nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, GlyphsMadeAhead,
                         testing::Values(BeforeFirstDraw::Nothing, BeforeFirstDraw::StylesChange,
                                         BeforeFirstDraw::ViewportChanges),
                         nameOf);

TEST(FontLibrary, MissingFontFileIsNamed) {
  try {
    FontLibrary fonts({"/nonexistent-fonts"});
    FAIL() << "no error";
  } catch (const RenderError& e) {
    const std::string msg = e.what();
    EXPECT_NE(msg.find(FontLibrary::kFaceFile), std::string::npos) << msg;
    EXPECT_NE(msg.find("/nonexistent-fonts"), std::string::npos) << msg;
  }
}

}  // namespace
}  // namespace engine
