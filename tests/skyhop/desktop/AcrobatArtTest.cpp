#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BakedPixels.h"
#include "DesktopGame.h"
#include "engine/assets/Texture.h"
#include "engine/display/Image.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop::test {
namespace {

// Where a baked picture is opaque, sampled on a grid over its own box, so
// pictures of other sizes compare cell by cell.
class AlphaMask {
 public:
  static constexpr int kCells = 48;

  explicit AlphaMask(const engine::Texture& t) : cells(kCells * kCells) {
    for (int row = 0; row < kCells; ++row)
      for (int col = 0; col < kCells; ++col) {
        const int x = t.region.x + (2 * col + 1) * t.region.w / (2 * kCells);
        const int y = t.region.y + (2 * row + 1) * t.region.h / (2 * kCells);
        cells[row * kCells + col] = alphaAt(t.page->pixels(engine::AlphaMode::Straight), x, y) >= 128;
      }
  }

  AlphaMask mirrored() const {
    AlphaMask m = *this;
    for (int row = 0; row < kCells; ++row)
      std::reverse(m.cells.begin() + row * kCells, m.cells.begin() + (row + 1) * kCells);
    return m;
  }

  // Cells opaque in both over cells opaque in either: 1 for one shape.
  double overlap(const AlphaMask& o) const {
    int both = 0, either = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
      both += cells[i] && o.cells[i];
      either += cells[i] || o.cells[i];
    }
    return either == 0 ? 1 : static_cast<double>(both) / either;
  }

 private:
  std::vector<bool> cells;
};

struct Pair {
  std::string dova, halde;
};

// Two figures that a recolour, or a recolour and a mirror, turn into each
// other overlap almost wholly (the old mirrored twins: 0.87); two figures
// drawn each on her own, such as Quenna and Lirra standing, about 0.6.
TEST(AcrobatArt, DovaAndHaldeHaveShapesOfTheirOwn) {
  DesktopGame g;
  const SpriteManager& sprites = *g.game().spriteManager;
  auto mask = [&](const std::string& key) { return AlphaMask(*sprites.fetchImage(key)->texture()); };
  for (const Pair& p : {Pair{"dova_stand", "halde_stand"}, Pair{"dova_pwn", "halde_pwn"}}) {
    const AlphaMask dova = mask(p.dova), halde = mask(p.halde);
    EXPECT_LT(dova.overlap(halde), 0.7) << p.dova << " and " << p.halde;
    EXPECT_LT(dova.overlap(halde.mirrored()), 0.7) << p.dova << " and " << p.halde << " mirrored";
  }
}

}  // namespace
}  // namespace skyhop::test
