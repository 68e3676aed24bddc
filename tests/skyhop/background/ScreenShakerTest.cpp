#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "SceneryFixture.h"
#include "skyhop/utils/ScreenShaker.h"

namespace skyhop {
namespace {

// The world with a cue object inside it that can call the shaker during the
// frame, before the shaker's own step, as cut-ins do; the shaker comes last.
class Shake : public SceneryFixture {
 protected:
  Shake() {
    world->addChild(cue);
    stage->addChild(world);
    stage->addChild(shaker);
    rt.random.seed(kSeed);
    cueStep = cue->addFrameListener([this] {
      if (frame == cueFrame) shaker->shakeIt(cueStrength);
      amountSeen.push_back(shaker->amount);
    });
  }

  // The displacement a step with strength a must draw from the twin generator.
  void expectStep(int a) {
    const double ex = -a / 2.0 + twin.next() * a;
    const double ey = -a / 2.0 + twin.next() * a;
    if (a == 0) {
      EXPECT_EQ(world->x, 0) << "frame " << frame;
      EXPECT_EQ(world->y, 0) << "frame " << frame;
    } else {
      EXPECT_DOUBLE_EQ(world->x, ex) << "frame " << frame;
      EXPECT_DOUBLE_EQ(world->y, ey) << "frame " << frame;
    }
  }

  static constexpr uint64_t kSeed = 7;
  engine::Random twin{kSeed};
  engine::NodePtr world = engine::make<engine::Node>();
  engine::NodePtr cue = engine::make<engine::Node>();
  engine::Connection cueStep;
  std::shared_ptr<ScreenShaker> shaker = engine::make<ScreenShaker>(*world);
  std::int64_t cueFrame = -1;
  int cueStrength = 0;
  std::vector<int> amountSeen;
};

TEST_F(Shake, LastsStrengthPlusOneStepsAndEndsAtRest) {
  for (int n : {10, 0, 9}) {
    SCOPED_TRACE(n);
    shaker->shakeIt(n);
    for (int a = n; a >= 0; --a) {
      ASSERT_TRUE(shaker->shaking());
      step();
      expectStep(a);
    }
    EXPECT_FALSE(shaker->shaking());
    // At rest no step runs: the world stays put and no numbers are drawn.
    world->x = 3;
    step(2);
    EXPECT_EQ(world->x, 3);
    EXPECT_EQ(rt.random.next(), twin.next());
    world->x = 0;
  }
}

struct Takeover {
  int first;    // started during frame 1, so its first step is frame 2
  int atFrame;  // the second shakeIt comes in this frame, before the step
  int second;
  int lastFrame;  // the step with strength 0
};

void PrintTo(const Takeover& c, std::ostream* os) {
  *os << c.first << " then " << c.second << " at frame " << c.atFrame;
}

class ShakeTakeover : public Shake, public ::testing::WithParamInterface<Takeover> {};

TEST_P(ShakeTakeover, NewStrengthRestartsTheCountdownInTheSameFrame) {
  const Takeover c = GetParam();
  cueFrame = 1;
  cueStrength = c.first;
  step();
  EXPECT_EQ(world->x, 0);  // registered during the frame: first step next frame
  cueFrame = c.atFrame;
  cueStrength = c.second;
  for (int f = 2; f <= c.lastFrame; ++f) {
    ASSERT_TRUE(shaker->shaking()) << "frame " << f;
    step();
    const int a = f < c.atFrame ? c.first - (f - 2) : c.second - (f - c.atFrame);
    EXPECT_EQ(amountSeen.back(), a) << "frame " << f;
    // Two numbers per frame: the step ran exactly once.
    expectStep(a);
  }
  EXPECT_FALSE(shaker->shaking());
  EXPECT_EQ(rt.random.next(), twin.next());
}

INSTANTIATE_TEST_SUITE_P(Cases, ShakeTakeover,
                         ::testing::Values(Takeover{10, 5, 30, 35},  // a combo over a crash
                                           Takeover{50, 4, 50, 54},  // two explosions do not add up
                                           Takeover{10, 4, 2, 6}));  // a weaker one also takes over

}  // namespace
}  // namespace skyhop
