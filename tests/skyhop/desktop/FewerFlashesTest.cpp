#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DesktopGame.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Stage.h"
#include "engine/display/Image.h"
#include "skyhop/Units.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/background/Back_Effects.h"
#include "skyhop/utils/ScreenShaker.h"

namespace skyhop::test {
namespace {

// The white rectangle's opacity in the frame of the call and each frame after
// it, until it leaves the layer.
std::vector<double> whiteFlash(DesktopGame& g) {
  g.toGauge();
  Back_Effects& fx = *g.game().back_Effects;
  fx.showWhite();
  std::vector<double> seen;
  while (fx.backfx_White->parent() && seen.size() < 40) {
    seen.push_back(fx.backfx_White->alpha());
    g.frame();
  }
  return seen;
}

TEST(FewerFlashes, WhiteFlashIsFullByDefaultAndSoftWhenAsked) {
  DesktopGame plain;
  EXPECT_EQ(whiteFlash(plain), std::vector<double>(10, 1.0)) << "as ever: fully white for ten frames";

  DesktopGame gentle(true);
  const std::vector<double> soft = whiteFlash(gentle);
  ASSERT_EQ(soft.size(), 10u) << "the same ten frames";
  for (double a : soft) EXPECT_LE(a, 0.3);
  EXPECT_GT(soft.front(), 0);
}

struct Shake {
  std::vector<double> offsets;  // x and y of every step
  double nextRandom;            // what the flight draws next
};

// A shake of the given strength on a bare stage, step by step.
Shake shake(bool fewerFlashes, int strength) {
  engine::Runtime rt;
  TestPlatform platform;
  platform.fewer = fewerFlashes;
  rt.platform = &platform;
  rt.random.seed(99);
  auto stage = engine::make<engine::Stage>(kStageSize);
  stage->attach();
  engine::FrameLoop loop(rt, *stage);
  auto world = engine::make<engine::Node>();
  auto shaker = engine::make<ScreenShaker>(*world);
  stage->addChild(world);
  stage->addChild(shaker);
  shaker->shakeIt(strength);
  Shake out;
  for (int f = 1; f < 200; ++f) {
    loop.runVirtualFrame(f);
    out.offsets.push_back(shaker->offsetX);
    out.offsets.push_back(shaker->offsetY);
    if (!shaker->shaking()) break;
  }
  EXPECT_EQ(world->x, 0);
  EXPECT_EQ(world->y, 0);
  out.nextRandom = rt.random.next();
  stage->dispose();
  return out;
}

TEST(FewerFlashes, StrongShakesReachLessButLastAndDrawTheSame) {
  for (int strength : {10, 30, 50}) {
    SCOPED_TRACE(strength);
    const Shake a = shake(false, strength);
    // Unchanged by default: the offsets of the formula, on the same draws.
    engine::Random r;
    r.seed(99);
    ASSERT_EQ(a.offsets.size(), 2u * (strength + 1));
    for (size_t i = 0; i < a.offsets.size(); ++i) {
      const int amount = strength - static_cast<int>(i / 2);
      EXPECT_EQ(a.offsets[i], -amount / 2.0 + r.next() * amount);
    }

    const Shake b = shake(true, strength);
    EXPECT_EQ(b.offsets.size(), a.offsets.size()) << "as long";
    EXPECT_EQ(b.nextRandom, a.nextRandom) << "the flight's random numbers are not disturbed";
    for (double o : b.offsets) EXPECT_LE(std::abs(o), ScreenShaker::kGentleShake / 2.0);
    if (strength <= ScreenShaker::kGentleShake) {
      EXPECT_EQ(b.offsets, a.offsets) << "ordinary shakes stay";
    }
  }
}

}  // namespace
}  // namespace skyhop::test
