#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SpecialWorld.h"
#include "engine/core/Clock.h"
#include "engine/display/Image.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/InterfaceManager.h"
#include "skyhop/screens/parts/meters/HudButton.h"
#include "skyhop/screens/parts/special/SpecialWarning.h"

namespace skyhop::test {
namespace {

constexpr int kOpen = SpecialWarning::kOpen, kFailed = SpecialWarning::kFailed,
              kConfirmed = SpecialWarning::kConfirmed;

// Raises the prompt from a flight step, as a hit character does after the
// hit has stilled the flight. Returns the frame.
int64_t raise(SpecialWorld& w, std::optional<int64_t> clockMs = {}) {
  return w.afterStep(
      [&w] {
        w.gm().slowDown(1000, 0);
        w.gm().showSpecialWarning();
      },
      clockMs);
}

// --- the real-time limit, tested once a frame -----------------------------------

struct LimitCase {
  std::string name;
  std::vector<int64_t> after;  // clock of each following frame, ms after the opening; empty: 30 fps
  size_t failsAt;              // index of the first frame that shows the failure
  bool paused = false;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class PromptLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PromptLimit, FailsOnTheFirstFrameMoreThan700msOn) {
  SpecialWorld w;
  const LimitCase& c = GetParam();
  const int64_t opened = raise(w);
  const int64_t t0 = w.lastClock();
  EXPECT_EQ(w.gm().getSpecialStatus(), kOpen);
  ASSERT_EQ(w.events(opened, "prompt").size(), 1u);
  if (c.paused) w.gm().togglePause();

  std::vector<int64_t> after = c.after;
  if (after.empty())
    for (int64_t k = 1; k <= 23; ++k) after.push_back(engine::Clock::virtualFrameTime(opened + k) - t0);
  for (size_t i = 0; i < after.size(); ++i) {
    w.frame({}, t0 + after[i]);
    const int expected = i < c.failsAt ? kOpen : kFailed;
    ASSERT_EQ(w.gm().getSpecialStatus(), expected) << after[i] << " ms";
    if (i == c.failsAt) {
      const auto d = w.events(w.lastFrame(), "decision");
      ASSERT_EQ(d.size(), 1u);
      EXPECT_EQ(d[0]["status"].number, kFailed);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Clock, PromptLimit,
                         ::testing::Values(
                             // 21 frames are exactly 700 ms: the 22nd frame fails.
                             LimitCase{"steady", {}, 21}, LimitCase{"exactly700", {100, 400, 700, 701}, 3},
                             // A slow frame fails late.
                             LimitCase{"slowFrame", {50, 1500}, 1},
                             // Real time runs on while the flight is paused.
                             LimitCase{"paused", {}, 21, true}),
                         [](const auto& i) { return i.param.name; });

// --- confirmation: any touch that begins while the prompt is open ---------------

struct TouchCase {
  std::string name;
  int64_t gapBefore;  // the touch comes in the gap before this frame after the opening
  double x, y;
  int status;  // after the touch's frame
};
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

class PromptTouch : public ::testing::TestWithParam<TouchCase> {};

TEST_P(PromptTouch, ConfirmsWhileOpen) {
  SpecialWorld w;
  const TouchCase& c = GetParam();
  const int64_t opened = raise(w);
  while (w.lastFrame() < opened + c.gapBefore - 1) w.frame();
  w.frame({down(c.x, c.y)});
  EXPECT_EQ(w.gm().getSpecialStatus(), c.status);
  w.frame({up(c.x, c.y)});
  w.frames(30);
  EXPECT_EQ(w.gm().getSpecialStatus(), c.status) << "kept";
}

INSTANTIATE_TEST_SUITE_P(Touches, PromptTouch,
                         ::testing::Values(TouchCase{"atOnce", 1, 350, 200, kConfirmed},
                                           TouchCase{"emptySky", 10, 690, 390, kConfirmed},
                                           // The failing frame's own gap still comes before it.
                                           TouchCase{"lastGap", 22, 100, 300, kConfirmed},
                                           TouchCase{"tooLate", 23, 100, 300, kFailed}),
                         [](const auto& i) { return i.param.name; });

TEST(PromptTouch, OnThePauseButtonConfirmsAndPauses) {
  SpecialWorld w;
  raise(w);
  const engine::Point p = centreOf(w.hud().pauseButton());
  w.frame({down(p.x, p.y)});
  EXPECT_EQ(w.gm().getSpecialStatus(), kConfirmed);
  w.frame({up(p.x, p.y)});
  EXPECT_TRUE(w.gm().paused);
}

TEST(PromptTouch, OnTheAgainButtonConfirmsAndResets) {
  SpecialWorld w;
  raise(w);
  const engine::Point p = centreOf(w.hud().againButton());
  w.frame({down(p.x, p.y)});
  const int64_t touched = w.lastFrame();
  w.frame({up(p.x, p.y)});
  const auto d = w.events(touched, "decision");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0]["status"].number, kConfirmed);
  EXPECT_EQ(w.events(w.lastFrame(), "reset").size(), 1u);
  // A fresh screen: no prompt yet.
  EXPECT_EQ(w.gm().getSpecialStatus(), kFailed);
}

TEST(PromptTouch, AFingerAlreadyDownConfirmsNothing) {
  SpecialWorld w;
  w.frame({down(600, 300)});
  raise(w);
  w.frames(3);
  w.frame({up(600, 300)});
  EXPECT_EQ(w.gm().getSpecialStatus(), kOpen);
  w.frames(20);
  EXPECT_EQ(w.gm().getSpecialStatus(), kFailed);
}

// --- the status between prompts ------------------------------------------------

TEST(PromptStatus, StartsAt0AndKeepsEachResultUntilTheNextPrompt) {
  SpecialWorld w;
  EXPECT_EQ(w.gm().getSpecialStatus(), kFailed);
  raise(w);
  w.frame({down(350, 200), up(350, 200)});
  w.frames(60);
  EXPECT_EQ(w.gm().getSpecialStatus(), kConfirmed);
  raise(w);
  EXPECT_EQ(w.gm().getSpecialStatus(), kOpen);
  w.frames(60);
  EXPECT_EQ(w.gm().getSpecialStatus(), kFailed);
  raise(w);
  w.frame({down(350, 200), up(350, 200)});
  EXPECT_EQ(w.gm().getSpecialStatus(), kConfirmed);
}

// --- what it shows --------------------------------------------------------------

struct ShowCase {
  std::string name;
  bool confirm;
  bool banner, cross;  // which result picture stays
  int lastShown;       // frames after the decision's frame that still show it
};
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class PromptShows : public ::testing::TestWithParam<ShowCase> {};

TEST_P(PromptShows, ItsResultForItsFrames) {
  SpecialWorld w;
  const ShowCase& c = GetParam();
  raise(w);
  const SpecialWarning& p = w.prompt();
  EXPECT_TRUE(p.banner().visible);
  EXPECT_TRUE(p.hint().visible);
  EXPECT_FALSE(p.cross().visible);
  EXPECT_EQ(p.hint().scaleX, 0.5);

  int64_t decided = 0;
  for (int guard = 0; guard < 40 && !decided; ++guard) {
    if (c.confirm && guard == 2) {
      w.frame({down(350, 200)});
    } else {
      w.frame();
    }
    if (!w.events(w.lastFrame(), "decision").empty()) decided = w.lastFrame();
  }
  ASSERT_NE(decided, 0);
  for (int k = 0; k <= c.lastShown + 1; ++k) {
    if (k > 0) w.frame();
    const bool on = k <= c.lastShown;
    EXPECT_EQ(p.banner().visible, c.banner && on) << k;
    EXPECT_EQ(p.cross().visible, c.cross && on) << k;
    EXPECT_FALSE(p.hint().visible) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Results, PromptShows,
                         ::testing::Values(
                             // Counted down from 20 from the touch's own frame on; the failure's
                             // count starts in the frame after the one that found it.
                             ShowCase{"success", true, true, false, SpecialWarning::kWinFrames - 2},
                             ShowCase{"failure", false, false, true, SpecialWarning::kFailFrames - 1}),
                         [](const auto& i) { return i.param.name; });

// The prompt's slow motion replaces the hit's standstill: 30 steps that
// cover about a metre, then the normal pace, whatever the answer.
TEST(PromptSlowMotion, ThirtyStepsOverAMetreInsteadOfTheStandstill) {
  SpecialWorld w;
  double speed = 0;
  raise(w);
  speed = std::hypot(w.gm().getVX(), w.gm().getVY());
  const double cap = std::min(0.033333, 1 / speed / 30);
  EXPECT_DOUBLE_EQ(w.gm().slowInterval(), cap);
  const double px0 = w.gm().getPX(), py0 = w.gm().getPY();
  for (int k = 1; k <= 30; ++k) {
    w.frame();
    EXPECT_EQ(w.line(w.lastFrame())["slowcount"].number, 30 - k) << k;
    EXPECT_LE(w.line(w.lastFrame())["dt"].number, cap) << k;
  }
  EXPECT_NEAR(std::hypot(w.gm().getPX() - px0, w.gm().getPY() - py0), 1, 0.05);
  w.frame();
  EXPECT_NEAR(w.line(w.lastFrame())["dt"].number, 0.033333, 1e-6);
}

}  // namespace
}  // namespace skyhop::test
