#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Stage.h"
#include "engine/display/Image.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/SoftwareQuadGrid.h"
#include "engine/render/demo/DemoScene.h"

namespace engine {
namespace {

struct GridCase {
  const char* name;
  Point origin, alongX, alongY;
  Rect texels;
  bool visible;
};
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class SoftwareQuadGridCases : public testing::TestWithParam<GridCase> {};

const Rect kTarget{0, 0, 2560, 1440};

double cellArea(const Point (&c)[4]) {
  return std::fabs((c[1].x - c[0].x) * (c[3].y - c[0].y) - (c[1].y - c[0].y) * (c[3].x - c[0].x));
}

// The grid parameters (s, t) of a target point.
Point paramsOf(const GridCase& c, Point p) {
  const double det = c.alongX.x * c.alongY.y - c.alongX.y * c.alongY.x;
  const double dx = p.x - c.origin.x, dy = p.y - c.origin.y;
  return {(dx * c.alongY.y - dy * c.alongY.x) / det, (c.alongX.x * dy - c.alongX.y * dx) / det};
}

bool onWholeTexel(double s, double texel0, double texels) {
  const double u = texel0 + s * texels;
  return std::fabs(u - std::round(u)) < 1e-6;
}

// Every cell keeps the rasteriser's product in range, inner edges lie on
// whole texels where cells span one, the cells kept cover all of the quad
// the target shows, and what lies off the target is dropped.
TEST_P(SoftwareQuadGridCases, SmallCellsCoverWhatTheTargetShows) {
  const GridCase& c = GetParam();
  const SoftwareQuadGrid grid(c.origin, c.alongX, c.alongY, c.texels, kTarget);
  const double maxTexel = std::max(std::max(std::fabs(c.texels.x), std::fabs(c.texels.right())),
                                   std::max(std::fabs(c.texels.y), std::fabs(c.texels.bottom())));
  const bool snapS = std::fabs(c.texels.width) >= grid.columns(),
             snapT = std::fabs(c.texels.height) >= grid.rows();
  std::vector<Rect> cells;  // in (s, t)
  grid.forEachCell([&](double s0, double t0, double s1, double t1) {
    const Point cell[4] = {grid.at(s0, t0), grid.at(s1, t0), grid.at(s1, t1), grid.at(s0, t1)};
    // The product the rasteriser forms: texel times eight times the triangle's area.
    EXPECT_LE(4 * cellArea(cell) * maxTexel, SoftwareQuadGrid::kProductLimit) << c.name;
    EXPECT_TRUE(!snapS || onWholeTexel(s0, c.texels.x, c.texels.width)) << c.name << " s " << s0;
    EXPECT_TRUE(!snapT || onWholeTexel(t0, c.texels.y, c.texels.height)) << c.name << " t " << t0;
    cells.push_back({s0, t0, s1 - s0, t1 - t0});
  });
  if (!c.visible) {
    EXPECT_TRUE(cells.empty()) << c.name;
    return;
  }
  int probed = 0;
  for (double y = 0.5; y < kTarget.height; y += 37)
    for (double x = 0.5; x < kTarget.width; x += 41) {
      const Point st = paramsOf(c, {x, y});
      if (st.x < 0 || st.x >= 1 || st.y < 0 || st.y >= 1) continue;
      ++probed;
      const bool covered =
          std::any_of(cells.begin(), cells.end(), [&](const Rect& r) { return r.contains(st.x, st.y); });
      ASSERT_TRUE(covered) << c.name << " at " << x << "," << y;
    }
  EXPECT_GT(probed, 0) << c.name;
  // Cells far off the target are not kept: no more than the visible part
  // needs, give or take a border.
  const double visibleShare =
      static_cast<double>(probed) / ((kTarget.width / 41 + 1) * (kTarget.height / 37 + 1));
  const double allCells = static_cast<double>(grid.columns()) * grid.rows();
  EXPECT_LE(static_cast<double>(cells.size()),
            std::min(allCells, visibleShare * allCells * 1.5 + 4 * (grid.columns() + grid.rows())))
      << c.name;
}

const Rect kFarCorner{3840, 3840, 256, 256};
const Rect kWholePage{0, 0, 4096, 4096};

INSTANTIATE_TEST_SUITE_P(
    Quads, SoftwareQuadGridCases,
    testing::Values(
        GridCase{"farCornerFullScreen", {0, 0}, {2560, 0}, {0, 1440}, kFarCorner, true},
        GridCase{"wholePageFullScreen", {0, 0}, {2560, 0}, {0, 1440}, kWholePage, true},
        GridCase{"smallSprite", {100, 100}, {40, 0}, {0, 30}, {4000, 4050, 40, 30}, true},
        GridCase{"rotatedAndSkewed", {1280, -300}, {1500, 900}, {-1200, 1300}, kFarCorner, true},
        GridCase{"mostlyOffTheTarget", {-50000, -20000}, {120000, 0}, {0, 40000}, kFarCorner, true},
        GridCase{"mirrored", {2560, 1440}, {-2560, 0}, {0, -1440}, {4096, 4096, -256, -256}, true},
        GridCase{"wholeOffToTheRight", {3000, 0}, {800, 0}, {0, 800}, kFarCorner, false},
        GridCase{"rotatedOffAboveTheLeft", {-2000, -1000}, {1000, -1000}, {100, 100}, kFarCorner, false},
        GridCase{"degenerate", {0, 0}, {2560, 0}, {5120, 0}, kFarCorner, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The software renderer's rasteriser once overflowed on a large page: the far
// corner of a 4096-pixel page stretched over the whole target read the wrong
// rows and columns, or memory before the page. Each texel's colour says
// where it lies, so the picture shows whether the right ones were read.
TEST(SoftwareRenderer, FarCornerOfALargePageFillsTheScreen) {
  constexpr int kPage = 4096, kCorner = 256;
  auto page = demo::makePage(1, kPage, kPage, [](int x, int y) -> uint32_t {
    if (x < kPage - kCorner || y < kPage - kCorner) return 0xffff00ffu;
    return 0xff000000u | static_cast<uint32_t>(x - (kPage - kCorner)) << 16 |
           static_cast<uint32_t>(y - (kPage - kCorner)) << 8;
  });
  auto corner =
      make<Image>(demo::makeTexture(page, {kPage - kCorner, kPage - kCorner, kCorner, kCorner}, "corner"));
  corner->smoothing = false;
  constexpr Size kStage{700, 400};
  corner->scaleX = kStage.width / kCorner;
  corner->scaleY = kStage.height / kCorner;
  constexpr int kW = 2560, kH = 1440;
  HeadlessRenderer headless(kW, kH);
  auto stage = make<Stage>(kStage);
  stage->attach();
  stage->setViewport({0, 0, kW, kH});
  stage->addChild(corner);
  headless.render(*stage);
  SDL_Surface* s = headless.pixels();
  // A pixel shows a texel under it: pictures land within half a pixel.
  const auto under = [](int value, int pixel, double texelsPerPixel) {
    return value >= std::floor(pixel * texelsPerPixel) && value <= std::floor((pixel + 1) * texelsPerPixel);
  };
  int wrong = 0;
  for (int y = 0; y < kH; y += 7)
    for (int x = 0; x < kW; x += 11) {
      const test::Rgb c = test::pixelAt(s, x, y);
      wrong += !under(c.r, x, 1.0 * kCorner / kW) || !under(c.g, y, 1.0 * kCorner / kH) || c.b != 0;
    }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace engine
