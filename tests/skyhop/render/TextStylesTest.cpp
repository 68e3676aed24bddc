#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <string>

#include "GameAtSize.h"
#include "engine/core/Stage.h"
#include "engine/display/TextField.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/TextLayout.h"
#include "skyhop/Skyhop.h"
#include "skyhop/screens/Startling.h"
#include "skyhop/utils/HouseAdArt.h"

namespace skyhop::test {
namespace {

// The game at a window's size, its first frame drawn.
class TextStyles : public testing::TestWithParam<ScreenSize> {
 protected:
  TextStyles() : renderer(GetParam().w, GetParam().h), game(GetParam()) { renderer.render(stage()); }
  const engine::Stage& stage() { return game.h.host.stage(); }
  engine::HeadlessRenderer renderer;
  Game game;
};

// Every text field under `root`, shown or not, drawn `scale` window pixels
// to a unit of its own: the renderer made its size, with every letter it
// holds. Returns how many fields it looked at.
int expectMade(const engine::TextRenderer& text, const engine::Node& root, double scale,
               const std::string& screen) {
  int fields = 0;
  const std::function<void(const engine::Node&)> walk = [&](const engine::Node& n) {
    if (n.kind() == engine::Node::Kind::Text) {
      const auto& field = static_cast<const engine::TextField&>(n);
      const engine::Matrix m = n.transformTo(nullptr);
      const int px =
          static_cast<int>(std::lround(field.fontSize * std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) * scale));
      const engine::GlyphCache* cache = text.cacheDrawing(text.fonts().faceFor(field.font, field.bold), px);
      ++fields;
      ASSERT_NE(cache, nullptr) << screen << ": \"" << field.text() << "\" at " << px;
      EXPECT_EQ(cache->px(), px) << screen << ": \"" << field.text() << "\"";
      const std::string& s = field.text();
      for (size_t i = 0; i < s.size();) {
        const uint32_t cp = engine::nextCodePoint(s, i);
        EXPECT_TRUE(cache->holds(cp))
            << screen << ": '" << static_cast<char>(cp) << "' of \"" << s << "\" at " << px;
      }
    }
    for (const auto& c : n.children()) walk(*c);
  };
  walk(root);
  return fields;
}

double stageScale(const engine::Stage& stage) {
  const engine::Rect& v = stage.viewport();
  return std::sqrt(v.width / stage.width() * v.height / stage.height());
}

// A field missing from the styles would make its glyphs in play.
TEST_P(TextStyles, EveryFieldOfARoundIsMadeBeforePlay) {
  const ScreenSize size = GetParam();
  const engine::Stage& stage = this->stage();
  const engine::TextRenderer& text = renderer.renderer().text();
  int fields = 0;
  game.throughTheScreens([&](const std::string& screen) {
    renderer.render(stage);
    fields += expectMade(text, stage, stageScale(stage), screen);
  });
  EXPECT_GT(fields, 60);
  std::cout << "glyph atlas at " << size.w << "x" << size.h << ": " << text.textureBytes() / 1024 << " KiB\n";
}

// The ad-supported edition's full-screen ad fills the window as the stage
// does, at the end of a round: its text is made before play too.
TEST_P(TextStyles, TheFullScreenHouseAdIsMadeBeforePlay) {
  const engine::NodePtr ad = houseadart::makeFullScreen(*game.h.app->startling().spriteManager);
  EXPECT_EQ(expectMade(renderer.renderer().text(), *ad, stageScale(stage()), "full-screen ad"), 4);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextStyles, windowSizes(), sizeName);

}  // namespace
}  // namespace skyhop::test
