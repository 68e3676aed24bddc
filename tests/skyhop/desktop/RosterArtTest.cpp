#include <gtest/gtest.h>

#include <array>
#include <string>

#include "BakedPixels.h"
#include "DesktopGame.h"
#include "NodeSearch.h"
#include "engine/assets/Texture.h"
#include "engine/display/Image.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/characters/CharIcon.h"
#include "skyhop/screens/parts/special/SpecialController.h"

namespace skyhop::test {
namespace {

constexpr std::array kSlots = {SpecialController::kQuenna, SpecialController::kVessa,
                               SpecialController::kHalde, SpecialController::kDova};

bool inside(const engine::Rect& r, double x, double y) {
  return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

// Pixels of the panel, at the frame picture's own pixel grid, that neither a
// portrait nor an opaque pixel of `frame` covers: the black that shows.
int uncoveredPanelPixels(const SpecialController& roster, const engine::Image& frame) {
  const engine::Texture& tex = *frame.texture();
  const engine::Rect panel = roster.panel().bounds(&roster);
  const engine::Rect art = frame.bounds(&roster);
  const double unitsPerPixel = art.width / tex.region.w;
  int uncovered = 0;
  for (double y = panel.y + unitsPerPixel / 2; y < panel.y + panel.height; y += unitsPerPixel) {
    for (double x = panel.x + unitsPerPixel / 2; x < panel.x + panel.width; x += unitsPerPixel) {
      bool underPortrait = false;
      for (auto s : kSlots) underPortrait |= inside(roster.icon(s).bounds(&roster), x, y);
      if (underPortrait) continue;
      if (!inside(art, x, y)) {
        ++uncovered;
        continue;
      }
      const int px = tex.region.x + static_cast<int>((x - art.x) / unitsPerPixel);
      const int py = tex.region.y + static_cast<int>((y - art.y) / unitsPerPixel);
      if (alphaAt(tex.page->pixels(engine::AlphaMode::Straight), px, py) != 255) ++uncovered;
    }
  }
  return uncovered;
}

// The black panel behind the roster shows nowhere around its frame, in
// either look, so no window size can reveal it.
TEST(RosterArt, EachFrameCoversThePanelBehindIt) {
  DesktopGame g;
  g.toGauge();
  auto* roster = findIn<SpecialController>(g.game());
  ASSERT_NE(roster, nullptr);
  EXPECT_EQ(uncoveredPanelPixels(*roster, roster->baseImage()), 0) << "base frame";
  EXPECT_EQ(uncoveredPanelPixels(*roster, roster->lirraImage()), 0) << "Lirra's frame";
}

}  // namespace
}  // namespace skyhop::test
