#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "GameAtSize.h"
#include "engine/assets/Texture.h"
#include "engine/core/Stage.h"
#include "engine/display/Image.h"
#include "engine/render/HeadlessRenderer.h"

namespace skyhop::test {
namespace {

// Window pixels a picture's pixel covers where it is drawn: over about 1.2,
// a picture baked too coarse for its drawing shows its pixels as steps.
constexpr double kMostMagnified = 1.2;

class PictureSharpness : public testing::TestWithParam<ScreenSize> {};

// Every picture shown on every screen of a round, a cut-in's included, is
// baked at least as dense as it is drawn. The sky's gradient alone may be
// spread: it has no edge to show.
TEST_P(PictureSharpness, NoPictureIsDrawnLargerThanItWasBaked) {
  const ScreenSize size = GetParam();
  engine::HeadlessRenderer renderer(size.w, size.h);
  Game game(size);
  const engine::Stage& stage = game.h.host.stage();
  std::map<std::string, double> most;
  game.throughTheScreens(
      [&](const std::string&) {
        renderer.render(stage);
        const double windowScale = stage.viewport().width / stage.width();
        const std::function<void(const engine::Node&)> walk = [&](const engine::Node& n) {
          if (!n.visible || n.alpha() <= 0) return;
          if (n.kind() == engine::Node::Kind::Image) {
            const auto& image = static_cast<const engine::Image&>(n);
            const engine::Texture* t = image.texture().get();
            if (t && t->region.w > 0) {
              const engine::Matrix m = n.transformTo(nullptr);
              const double axis = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
              double& seen = most[t->name];
              seen = std::max(seen, axis * windowScale * t->width / t->region.w);
            }
          }
          for (const auto& c : n.children()) walk(*c);
        };
        walk(stage);
      },
      true);
  EXPECT_GT(most.size(), 30u);
  for (const auto& [name, magnified] : most)
    if (name != "Sky.png") {
      EXPECT_LE(magnified, kMostMagnified) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureSharpness, windowSizes(), sizeName);

}  // namespace
}  // namespace skyhop::test
