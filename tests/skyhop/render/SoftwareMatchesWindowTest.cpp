#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "GameAtSize.h"
#include "OffscreenWindow.h"
#include "engine/render/HeadlessRenderer.h"

namespace skyhop::test {
namespace {

using Size = ScreenSize;

// How far the software picture is from the window's. The two samplers differ
// (nearest texels against linear filtering, and edges land up to half a pixel
// apart), so a pixel is only "off" when no pixel within one of it in the
// window's picture comes near it; a wrong texel, a missing or misplaced piece
// of art is off by far more than that.
struct Difference {
  double mean = 0;  // the mean of each pixel's largest channel difference
  double off = 0;   // the share of pixels off by more than kOff
  int worst = 0;    // the largest difference to the nearest match
  static constexpr int kOff = 48;
};

int channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xff); }

uint32_t pixel(const SDL_Surface* s, int x, int y) {
  return static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
}

int distance(uint32_t a, uint32_t b) {
  int m = 0;
  for (int shift : {24, 16, 8}) m = std::max(m, std::abs(channel(a, shift) - channel(b, shift)));
  return m;
}

Difference compare(const SDL_Surface* software, const SDL_Surface* window) {
  Difference d;
  double total = 0;
  long off = 0;
  for (int y = 0; y < software->h; ++y)
    for (int x = 0; x < software->w; ++x) {
      const uint32_t p = pixel(software, x, y);
      total += distance(p, pixel(window, x, y));
      int nearest = 255;
      for (int ny = std::max(0, y - 1); ny <= std::min(window->h - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(window->w - 1, x + 1); ++nx)
          nearest = std::min(nearest, distance(p, pixel(window, nx, ny)));
      d.worst = std::max(d.worst, nearest);
      off += nearest > Difference::kOff;
    }
  const double pixels = static_cast<double>(software->w) * software->h;
  d.mean = total / pixels;
  d.off = off / pixels;
  return d;
}

class SoftwareMatchesWindow : public testing::TestWithParam<Size> {};

TEST_P(SoftwareMatchesWindow, OnEveryScreen) {
  const Size size = GetParam();
  engine::test::OffscreenWindow window(size.w, size.h);
  ASSERT_EQ(window.renderer().driverName(), "opengl");
  engine::HeadlessRenderer software(size.w, size.h);
  Game game(size);
  auto check = [&](const std::string& scene) {
    const engine::Stage& stage = game.h.host.stage();
    const engine::Node* overlay = &game.h.host.overlay();
    engine::SurfacePtr gl = window.take(stage, overlay);
    software.render(stage, overlay);
    const Difference d = compare(software.pixels(), gl.get());
    std::cout << scene << " at " << size.w << "x" << size.h << ": mean " << d.mean << ", share off " << d.off
              << ", worst " << d.worst << "\n";
    EXPECT_LT(d.off, 0.005) << scene;
    EXPECT_LT(d.mean, 4) << scene;
  };
  game.throughTheScreens(check, true);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SoftwareMatchesWindow, windowSizes(), sizeName);

}  // namespace
}  // namespace skyhop::test
