#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "GameAtSize.h"
#include "NodeSearch.h"
#include "engine/render/HeadlessRenderer.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/TitleScreen.h"

namespace skyhop::test {
namespace {

std::vector<uint32_t> picture(engine::HeadlessRenderer& r) {
  const SDL_Surface* s = r.pixels();
  const auto* p = static_cast<const uint32_t*>(s->pixels);
  return {p, p + s->h * s->pitch / 4};
}

// The results' backdrop covers the whole stage, so the world under it is not
// drawn: the picture is the same as with the world drawn, for far fewer quads.
TEST(Results, CoverTheWorldWhichIsNotDrawn) {
  Game game({1280, 720});
  engine::HeadlessRenderer renderer(1280, 720);
  game.tap(350, 372);
  game.frames(5);
  game.h.game().launchIt(0, 45);
  ASSERT_TRUE(game.until("results", 200));
  const engine::Stage& stage = game.h.host.stage();
  renderer.render(stage);
  const std::vector<uint32_t> covered = picture(renderer);
  const int quads = renderer.renderer().stats().quads;

  auto* title = findIn<TitleScreen>(game.h.host.stage());
  ASSERT_NE(title, nullptr);
  engine::Node* screen = title->parent();
  const engine::NodePtr world = screen->childAt(screen->childIndex(title) - 1);
  EXPECT_FALSE(world->visible);
  world->visible = true;
  renderer.render(stage);
  EXPECT_GT(renderer.renderer().stats().quads, quads + 50);
  EXPECT_TRUE(covered == picture(renderer)) << "the world shows through the results";
}

}  // namespace
}  // namespace skyhop::test
