#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DesktopGame.h"
#include "engine/core/Stage.h"
#include "skyhop/DesktopKeys.h"
#include "skyhop/screens/GameManager.h"

namespace skyhop::test {
namespace {

// Nothing between the stage and what a press at the finger point hits takes
// touches of its own: the press is a tap on the open stage.
std::string listenerAtFingerPoint(engine::Stage& stage) {
  for (engine::Node* n = stage.hitTest(DesktopKeys::kFingerPoint); n && n != &stage; n = n->parent())
    if (n->hasTouchListeners()) return n->name.empty() ? "(unnamed)" : n->name;
  return "";
}

TEST(DesktopKeys, TheFingerPointIsOpenStageOnEveryScreen) {
  DesktopGame g;
  EXPECT_EQ(listenerAtFingerPoint(g.stage()), "") << "title screen";
  g.toGauge();
  EXPECT_EQ(listenerAtFingerPoint(g.stage()), "") << "launch gauge";
  g.toFlight();
  EXPECT_EQ(listenerAtFingerPoint(g.stage()), "") << "flight";
}

TEST(DesktopKeys, HoldingSpaceChargesTheGaugeAndLetsGoLaunches) {
  DesktopGame g;
  g.toFlight();
  EXPECT_EQ(g.events("launch"), 1);
  EXPECT_GT(g.game().getPX(), 0);
}

// P and A reach what their buttons reach, and nothing while the buttons are
// grey: above all, no stray touch reaches the gauge.
TEST(DesktopKeys, PauseAndAgainKeysPressTheirButtonsOnlyWhenEnabled) {
  struct Case {
    const char* what;
    bool inFlight;
    std::string key;
    std::function<void(DesktopGame&)> check;
  };
  const std::vector<Case> cases = {
      {"P at the gauge", false, "p",
       [](DesktopGame& g) {
         EXPECT_FALSE(g.game().paused);
         g.frames(60);
         EXPECT_EQ(g.events("launch"), 0) << "the gauge saw no touch";
       }},
      {"A at the gauge", false, "a",
       [](DesktopGame& g) {
         EXPECT_EQ(g.events("reset"), 0);
         g.frames(60);
         EXPECT_EQ(g.events("launch"), 0) << "the gauge saw no touch";
       }},
      {"P in flight", true, "p",
       [](DesktopGame& g) {
         EXPECT_TRUE(g.game().paused);
         g.press("p");
         EXPECT_FALSE(g.game().paused) << "the second press resumes";
       }},
      {"A in flight", true, "a",
       [](DesktopGame& g) {
         EXPECT_EQ(g.events("reset"), 1);
         EXPECT_FALSE(g.game().launched()) << "a fresh world at the gauge";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DesktopGame g;
    if (c.inFlight)
      g.toFlight();
    else
      g.toGauge();
    g.press(c.key);
    c.check(g);
  }
}

}  // namespace
}  // namespace skyhop::test
