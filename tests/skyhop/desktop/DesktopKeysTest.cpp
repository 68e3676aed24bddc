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

// On the title and results screen Space and Enter are the play button; with
// the how-to sheet open they close it first.
TEST(DesktopKeys, SpaceAndEnterPressPlayOnTheTitleAndResults) {
  for (const std::string key : {"space", "return", "keypad_enter"}) {
    SCOPED_TRACE(key);
    DesktopGame g;
    ASSERT_TRUE(g.showing(DesktopKeys::kPlayButton));
    g.press(key);
    EXPECT_FALSE(g.showing(DesktopKeys::kPlayButton)) << "first start: the game starts";
    EXPECT_TRUE(g.game().worldBuilt());
    EXPECT_EQ(g.events("launch"), 0) << "the same press is no touch on the gauge";

    g.frame({"key space down"});
    g.frames(8);
    g.frame({"key space up"});
    g.frames(60);
    ASSERT_TRUE(g.game().launched());
    g.game().gameOver();
    g.frames(40);  // the results come a second later
    ASSERT_TRUE(g.showing(DesktopKeys::kPlayButton));
    g.press(key);
    EXPECT_EQ(g.events("reset"), 1) << "results: play again";
    EXPECT_FALSE(g.game().launched()) << "a fresh world at the gauge";
  }
}

TEST(DesktopKeys, SpaceClosesTheHowtoSheetBeforeItPlays) {
  DesktopGame g;
  g.tap("howto");
  ASSERT_TRUE(g.showing(DesktopKeys::kHowtoSheet));
  g.press("space");
  EXPECT_FALSE(g.showing(DesktopKeys::kHowtoSheet));
  EXPECT_TRUE(g.showing(DesktopKeys::kPlayButton)) << "closing the sheet is all that press does";
  g.press("space");
  EXPECT_FALSE(g.showing(DesktopKeys::kPlayButton));
}

}  // namespace
}  // namespace skyhop::test
