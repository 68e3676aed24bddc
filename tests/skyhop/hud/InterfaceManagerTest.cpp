/*
 * Checks the flight HUD inside a whole game screen: each test starts a game in a HudWorld, then
 * either feeds distances and heights straight into updateAll or sends touches through the frame
 * loop. Results are read back as meter text, colour, button look and the game's paused flag. The
 * order of calls matters: startGame comes before the HUD is looked up, launchIt makes the buttons
 * take touches, and gameOver makes them deaf again.
 */
#include <gtest/gtest.h>

#include "HudWorld.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/ScreenManager.h"
#include "skyhop/screens/parts/InterfaceManager.h"
#include "skyhop/screens/parts/meters/HudButton.h"
#include "skyhop/screens/parts/meters/MeterBest.h"
#include "skyhop/screens/parts/meters/MeterNow.h"
#include "skyhop/screens/parts/meters/MeterSpeed.h"
#include "skyhop/screens/parts/meters/OutArrow.h"

namespace skyhop::hudtest {
namespace {

using Look = HudButton::Look;

engine::Point centreOf(const engine::Node& n) {
  const engine::Rect r = n.bounds(nullptr);
  return {r.x + r.width / 2, r.y + r.height / 2};
}

TEST(Hud, MetersAtWorldBuild) {
  struct Case {
    std::optional<std::string> stored;
    const char* best;
  } const cases[] = {{std::nullopt, "0.00"}, {"57", "57"}};
  // With nothing stored the best meter reads "0.00"; a stored "57" appears as the text it was
  // saved as, without decimals.
  for (const auto& c : cases) {
    HudWorld w(c.stored);
    w.game().startGame();
    EXPECT_EQ(w.hud().meterNow().value().text(), "0.00");
    EXPECT_EQ(w.hud().meterBest().value().text(), c.best);
    EXPECT_EQ(w.hud().meterSpeed().value().text(), "0");
    EXPECT_EQ(w.hud().meterNow().label().text(), "SCORE:");
  }
}

TEST(Hud, BestMeterAndRecordAroundTheBestDistance) {
  struct Case {
    double px;
    const char* now;
    const char* best;
    const char* label;
    uint32_t color;
  } const cases[] = {
      {56.994, "56.99", "57", "SCORE:", 0xffffff},
      {57, "57.00", "57.00", "SCORE:", 0xffffff},
      {57.01, "57.01", "57.01", "NEW RECORD", 0xff6600},
  };
  // Reaching the best is not breaking it. At 56.994 the best meter keeps the stored text "57"; at
  // exactly 57 it takes the current distance's text, "57.00", while the label stays; only 57.01,
  // past the 57 passed in as the best, brings the new label and colour.
  for (const auto& c : cases) {
    HudWorld w("57");
    w.game().startGame();
    w.hud().updateAll(c.px, 2, 11, -3, 57, true, 0.033);
    const MeterNow& now = w.hud().meterNow();
    EXPECT_EQ(now.value().text(), c.now) << c.px;
    EXPECT_EQ(w.hud().meterBest().value().text(), c.best) << c.px;
    EXPECT_EQ(now.label().text(), c.label) << c.px;
    EXPECT_EQ(now.value().color(), c.color) << c.px;
    EXPECT_EQ(w.hud().meterSpeed().value().text(), "11") << c.px;
  }
}

TEST(Hud, RecordStaysOnceBrokenAndMetersHoldWhileStandingStill) {
  HudWorld w("57");
  w.game().startGame();
  InterfaceManager& hud = w.hud();
  hud.updateAll(58, 0, 4, 0, 57, true, 0.033);
  // The same distance again with another speed: nothing changes.
  hud.updateAll(58, 0, 9, 0, 57, true, 0.033);
  EXPECT_EQ(hud.meterSpeed().value().text(), "4");
  // Falling back to 20 keeps the record label, but the best meter shows the stored "57", as it
  // does at 56.994 in the test above.
  hud.updateAll(20, 0, 9, 0, 57, true, 0.033);
  EXPECT_EQ(hud.meterNow().label().text(), "NEW RECORD");
  EXPECT_EQ(hud.meterBest().value().text(), "57");
}

// The limit itself does not count: 14 shows no arrow, while 14.001 does and reads "14.00m". Coming
// down to 3 hides the arrow but leaves its last text, "20.50m", in place.
TEST(Hud, OutArrowAboveFourteenMetres) {
  struct Case {
    double py;
    bool shown;
    const char* text;
  } const cases[] = {{14, false, ""}, {14.001, true, "14.00m"}, {20.5, true, "20.50m"}, {3, false, "20.50m"}};
  HudWorld w;
  w.game().startGame();
  double px = 0;
  for (const auto& c : cases) {
    // The distance grows at each step because a repeated one can leave the HUD as it was, which
    // would hide the effect of the new height.
    w.hud().updateAll(px += 1, c.py, 5, 0, 0, true, 0.033);
    EXPECT_EQ(w.hud().outArrow().visible, c.shown) << c.py;
    EXPECT_EQ(w.hud().outArrow().text(), c.text) << c.py;
  }
}

class HudButtons : public ::testing::Test {
 protected:
  HudButtons() {
    w.game().startGame();
    w.frame();
  }
  // Looked up afresh on each call, since the again button replaces the game screen and the HUD
  // with it.
  InterfaceManager& hud() { return w.hud(); }
  engine::Point pause() { return centreOf(hud().pauseButton()); }
  engine::Point again() { return centreOf(hud().againButton()); }
  // Whether a touch at p would reach the button.
  bool reaches(const HudButton& b, engine::Point p) { return b.contains(w.hitAt(p.x, p.y)); }

  HudWorld w;
};

TEST_F(HudButtons, StatesThroughAFlight) {
  const HudButton& pauseBtn = hud().pauseButton();
  const HudButton& againBtn = hud().againButton();
  // Placed top left, again under pause.
  EXPECT_NEAR(pauseBtn.bounds(nullptr).x, 4, 1e-9);
  EXPECT_NEAR(againBtn.bounds(nullptr).y, pauseBtn.bounds(nullptr).height + 4, 1e-9);

  // At the gauge: grey and deaf.
  for (const HudButton* b : {&pauseBtn, &againBtn}) {
    EXPECT_EQ(b->look(), Look::Grey);
    EXPECT_FALSE(reaches(*b, centreOf(*b)));
  }
  w.game().launchIt(30, 45);
  for (const HudButton* b : {&pauseBtn, &againBtn}) {
    EXPECT_EQ(b->look(), Look::White);
    EXPECT_TRUE(reaches(*b, centreOf(*b)));
  }

  struct Step {
    bool down;
    Look look;
    bool paused;
  } const steps[] = {
      {true, Look::Pressed, false},
      {false, Look::Grey, true},  // paused: grey, still touchable
      {true, Look::Pressed, true},
      {false, Look::White, false},  // resumed
  };
  for (const auto& s : steps) {
    // The press changes only the look; the release flips paused. Two whole touches take it through
    // false, true, true, false.
    s.down ? w.down(pause().x, pause().y) : w.up(pause().x, pause().y);
    EXPECT_EQ(pauseBtn.look(), s.look);
    EXPECT_EQ(w.game().paused, s.paused);
  }

  w.game().gameOver();
  for (const HudButton* b : {&pauseBtn, &againBtn}) {
    EXPECT_EQ(b->look(), Look::Grey);
    EXPECT_FALSE(reaches(*b, centreOf(*b)));
  }
  w.tap(pause().x, pause().y);
  EXPECT_FALSE(w.game().paused);
}

TEST_F(HudButtons, AgainReplacesTheGameScreen) {
  w.game().launchIt(30, 45);
  w.frames(3);
  // Kept only to compare addresses, as the release below replaces the screen it points to.
  const GameManager* before = &w.game();
  w.down(again().x, again().y);
  EXPECT_EQ(hud().againButton().look(), Look::Pressed);
  // The finger slides off before it lifts: the touch still counts.
  w.up(300, 300);
  ASSERT_NE(&w.game(), before);
  EXPECT_EQ(hud().againButton().look(), Look::Grey);
  w.frames(2);
}

TEST_F(HudButtons, TouchesDownWhenTheFlightEndsDoNothing) {
  w.game().launchIt(30, 45);
  const GameManager* game = &w.game();
  // Both fingers go down before the flight ends and lift after it, so the releases come when the
  // buttons are already deaf and must neither reset nor pause the game.
  w.down(again().x, again().y, 1);
  w.down(pause().x, pause().y, 2);
  w.game().gameOver();
  w.up(again().x, again().y, 1);
  w.up(pause().x, pause().y, 2);
  EXPECT_EQ(&w.game(), game);
  EXPECT_FALSE(w.game().paused);
  EXPECT_EQ(hud().againButton().look(), Look::Grey);
  EXPECT_EQ(hud().pauseButton().look(), Look::Grey);
}

}  // namespace
}  // namespace skyhop::hudtest
