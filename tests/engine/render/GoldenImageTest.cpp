#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "RenderTestSupport.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/TexturePixels.h"
#include "engine/render/demo/DemoScene.h"

namespace engine {
namespace {

constexpr int kWidth = 910, kHeight = 500;
// A pixel counts as different past this much in any channel; the scene may
// differ in this many pixels (FreeType or SDL rounding changes).
constexpr int kChannelTolerance = 24;
constexpr int kAllowedPixels = 200;

// The demo scene, 1.25 times magnified and letterboxed, against the image in
// golden/. Set SKYHOP_UPDATE_GOLDEN=1 to write a new one after a deliberate
// change (the run then compares it with itself), and look at it before
// keeping it.
TEST(GoldenImage, DemoSceneMatches) {
  auto stage = demo::buildDemoScene();
  stage->setViewport({17, 0, 875, 500});
  HeadlessRenderer headless(kWidth, kHeight);
  headless.render(*stage);
  const std::string golden = std::string(SKYHOP_RENDER_GOLDEN_DIR) + "/demo_scene.png";
  if (std::getenv("SKYHOP_UPDATE_GOLDEN")) headless.saveScreenshot(golden);
  SurfacePtr loaded(IMG_Load(golden.c_str()));
  ASSERT_TRUE(loaded) << "cannot read " << golden << ": " << IMG_GetError();
  SurfacePtr expected(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA8888, 0));
  ASSERT_EQ(expected->w, kWidth);
  ASSERT_EQ(expected->h, kHeight);

  SDL_Surface* actual = headless.pixels();
  int mismatched = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const test::Rgb a = test::pixelAt(actual, x, y), e = test::pixelAt(expected.get(), x, y);
      if (std::abs(a.r - e.r) > kChannelTolerance || std::abs(a.g - e.g) > kChannelTolerance ||
          std::abs(a.b - e.b) > kChannelTolerance)
        ++mismatched;
    }
  if (mismatched > kAllowedPixels) {
    const std::string out = testing::TempDir() + "demo_scene_actual.png";
    headless.saveScreenshot(out);
    FAIL() << mismatched << " pixels differ from " << golden << " (at most " << kAllowedPixels
           << " may); this run's image is " << out;
  }
}

}  // namespace
}  // namespace engine
