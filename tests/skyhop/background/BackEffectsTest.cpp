/*
 * Shows the effects of Back_Effects one at a time and follows their opacity, place and size frame
 * by frame. A show call puts one effect on the layer and sets count to 0. Each step() then raises
 * count until the effect leaves the layer, and there the count stops. The tests reuse the same
 * layer for several effects, so state left over from one would show in the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "SceneryFixture.h"
#include "engine/display/Image.h"
#include "skyhop/screens/parts/background/Back_Effects.h"

namespace skyhop {
namespace {

class Effects : public SceneryFixture {
 protected:
  Effects() { stage->addChild(fx); }

  // What the layer shows: nothing, or its one effect.
  engine::Node* onView() const {
    // A failed EXPECT does not stop the test; with two or more children the caller gets null, as
    // for an empty layer.
    EXPECT_LE(fx->numChildren(), 1);
    return fx->numChildren() == 1 ? fx->childAt(0).get() : nullptr;
  }

  std::shared_ptr<Back_Effects> fx = engine::make<Back_Effects>(sprites());
};

// Lies outside the 0 to 1 range of opacity, so it cannot be mistaken for a real value.
constexpr double kGone = -1;

struct Timeline {
  const char* name;
  std::function<void(Back_Effects&)> show;
  std::map<int, double> alphaAt;  // frames after the call; 0 is the frame of the call
};

// Frames without a row need only have something on view. The last row of each timeline must be its
// kGone frame, because the loop ends there and the count is then expected to stay at that number.
// With no force the burst fades out by frame 5 but stays on the layer, invisible, until frame 31.
TEST_F(Effects, OpacityFrameByFrameUntilTheEffectLeaves) {
  const std::vector<Timeline> timelines = {
      {"launch at full force",
       [](Back_Effects& b) { b.showLaunchFX(100); },
       {{0, 1}, {1, 1}, {25, 1}, {26, 0.8}, {27, 0.6}, {29, 0.2}, {30, 0}, {31, kGone}}},
      {"launch at no force",
       [](Back_Effects& b) { b.showLaunchFX(0); },
       {{0, 1}, {1, 0.8}, {4, 0.2}, {5, 0}, {30, 0}, {31, kGone}}},
      {"white", [](Back_Effects& b) { b.showWhite(); }, {{0, 1}, {9, 1}, {10, kGone}}},
      {"tjinees",
       [](Back_Effects& b) { b.showTjineesFX(); },
       {{0, 1}, {9, 1}, {10, 0.9}, {11, 0.8}, {19, 0}, {20, kGone}}},
      {"quenna",
       [](Back_Effects& b) { b.showQuennaFX(); },
       {{0, 1}, {1, 1 - 0.0416666}, {23, 1 - 23 * 0.0416666}, {24, kGone}}},
      {"combo",
       [](Back_Effects& b) { b.showComboFX(); },
       {{0, 1}, {23, 1 - 23 * 0.0416666}, {24, 0}, {47, 0}, {48, kGone}}},
  };
  for (const Timeline& t : timelines) {
    SCOPED_TRACE(t.name);
    t.show(*fx);
    const int last = t.alphaAt.rbegin()->first;
    for (int f = 0; f <= last; ++f) {
      if (f > 0) step();
      EXPECT_EQ(fx->count, f);
      engine::Node* shown = onView();
      auto row = t.alphaAt.find(f);
      if (row == t.alphaAt.end()) {
        EXPECT_NE(shown, nullptr) << "frame " << f;
      } else if (row->second == kGone) {
        EXPECT_EQ(shown, nullptr) << "frame " << f;
      } else {
        ASSERT_NE(shown, nullptr) << "frame " << f;
        // The tolerance has to cover the combo's frame 24, listed as 0: 24 * 0.0416666 is
        // 0.9999984, which leaves about 0.0000016 of opacity.
        EXPECT_NEAR(shown->alpha(), row->second, 1e-5) << "frame " << f;
      }
    }
    // Gone for good: nothing comes back and the counter stops.
    step(3);
    EXPECT_EQ(onView(), nullptr);
    EXPECT_EQ(fx->count, last);
  }
}

TEST_F(Effects, LaunchBurstScalesWithTheScreenAndSlidesLeft) {
  stage->setViewport({0, 0, 1400, 800});
  fx->showLaunchFX(100);
  engine::Node* burst = onView();
  ASSERT_EQ(burst, fx->backfx_Crash.get());
  EXPECT_EQ(burst->scaleX, 7);
  EXPECT_EQ(burst->scaleY, 7);
  // The pivot is the picture's centre, so (450, 325) is where its centre is.
  const engine::Rect r = burst->bounds(nullptr);
  EXPECT_NEAR(r.x + r.width / 2, 450, 1e-9);
  EXPECT_NEAR(r.y + r.height / 2, 325, 1e-9);
  // The burst moves left by 20 / 3 a frame: 20 after three frames and 200 after thirty, the last
  // frame in which it is still on view.
  step(3);
  EXPECT_NEAR(burst->x, 450 - 20, 1e-9);
  step(27);
  EXPECT_EQ(burst->x, 250);
}

TEST_F(Effects, BackdropsFillTheStageAndTheGrowingOnesGrow) {
  for (auto show : {&Back_Effects::showTjineesFX, &Back_Effects::showQuennaFX, &Back_Effects::showComboFX}) {
    (fx.get()->*show)();
    engine::Node* shown = onView();
    ASSERT_NE(shown, nullptr);
    const engine::Rect r = shown->bounds(nullptr);
    EXPECT_NEAR(r.x, 0, 1e-9);
    EXPECT_NEAR(r.width, 700, 1e-9);
    EXPECT_NEAR(r.y + r.height / 2, 200, 1e-9);
    const double fitted = shown->scaleX;
    step(2);
    // The two growing backdrops gain 0.2 a frame. The fitted scale is read from the node, since it
    // depends on the size of the picture, and scaleY is held to the same number, so the picture is
    // never stretched.
    const double growth = show == &Back_Effects::showTjineesFX ? 0 : 0.4;
    EXPECT_NEAR(shown->scaleX, fitted + growth, 1e-12);
    EXPECT_NEAR(shown->scaleY, fitted + growth, 1e-12);
  }
}

TEST_F(Effects, WhiteFlashCoversTheStage) {
  fx->showWhite();
  auto* white = dynamic_cast<engine::Quad*>(onView());
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->color, 0xffffffu);
  const engine::Rect r = white->bounds(nullptr);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.width, 700);
  EXPECT_EQ(r.height, 400);
}

// A new effect cuts the running one short. The launch burst and the Quenna
// backdrop share a holder, so the burst's handler must not come back with it.
TEST_F(Effects, NextEffectCutsTheRunningOneShort) {
  fx->showLaunchFX(100);
  step(10);
  fx->showQuennaFX();
  EXPECT_EQ(fx->count, 0);
  ASSERT_EQ(onView(), fx->backfx_Crash.get());
  // A launch handler that was still attached would slide the holder 20 / 3 to the left and away
  // from 350, the middle of the stage.
  step();
  EXPECT_EQ(fx->count, 1);
  EXPECT_EQ(fx->backfx_Crash->x, 350);
  EXPECT_NEAR(fx->backfx_Crash->alpha(), 1 - 0.0416666, 1e-12);

  fx->showWhite();
  engine::Node* white = onView();
  ASSERT_NE(white, fx->backfx_Crash.get());
  step(5);
  fx->showTjineesFX();
  EXPECT_EQ(onView(), fx->backfx_Tjinees.get());
  // The white flash had 5 of its 10 frames left, so its own ending would fall within these 19
  // steps and must not take the new backdrop away.
  step(19);
  EXPECT_EQ(fx->count, 19);
  EXPECT_EQ(onView(), fx->backfx_Tjinees.get());
  step();
  EXPECT_EQ(onView(), nullptr);
}

}  // namespace
}  // namespace skyhop
