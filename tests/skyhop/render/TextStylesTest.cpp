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

namespace skyhop::test {
namespace {

class TextStyles : public testing::TestWithParam<ScreenSize> {};

// Every text field on the stage, shown or not, on every screen of a round:
// the renderer made its size, with every letter it holds, before the game
// played. A field missing from the styles would make its glyphs in play.
TEST_P(TextStyles, EveryFieldOfARoundIsMadeBeforePlay) {
  const ScreenSize size = GetParam();
  engine::HeadlessRenderer renderer(size.w, size.h);
  Game game(size);
  const engine::Stage& stage = game.h.host.stage();
  renderer.render(stage);
  const engine::TextRenderer& text = renderer.renderer().text();
  const engine::Rect& v = stage.viewport();
  const double scale = std::sqrt(v.width / stage.width() * v.height / stage.height());
  int fields = 0;
  const auto check = [&](const std::string& screen) {
    renderer.render(stage);
    const std::function<void(const engine::Node&)> walk = [&](const engine::Node& n) {
      if (n.kind() == engine::Node::Kind::Text) {
        const auto& field = static_cast<const engine::TextField&>(n);
        const engine::Matrix m = n.transformTo(nullptr);
        const int px = static_cast<int>(
            std::lround(field.fontSize * std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) * scale));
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
    walk(stage);
  };
  game.throughTheScreens(check);
  EXPECT_GT(fields, 60);
  std::cout << "glyph atlas at " << size.w << "x" << size.h << ": " << text.textureBytes() / 1024 << " KiB\n";
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextStyles, testing::Values(ScreenSize{1280, 720}, ScreenSize{2560, 1440}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace skyhop::test
