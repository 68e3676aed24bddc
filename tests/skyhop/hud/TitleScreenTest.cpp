/*
 * Drives the title screen inside a whole game world and checks its texts, links, play button and
 * ads. Tests either call show() with chosen figures or send touches at stage positions, then read
 * the named parts back. In show(), a score of -1 with a true third argument stands for the first
 * start; a flight's score with false stands for the results. The play button, the clear link and
 * the ads depend on earlier displays, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BuildSettings.h"
#include "HudWorld.h"
#include "engine/core/Platform.h"
#include "engine/core/WebAddress.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/TitleScreen.h"
#include "skyhop/screens/parts/InterfaceManager.h"
#include "skyhop/screens/parts/meters/MeterBest.h"
#include "skyhop/screens/parts/meters/MeterNow.h"

namespace skyhop::hudtest {
namespace {

class Title : public ::testing::Test {
 protected:
  // The stored record has to be passed in here, since the world is built with it; nullopt means
  // that nothing was stored.
  explicit Title(const std::optional<std::string>& stored = std::nullopt) : w(stored) {}

  const engine::TextField& field(const std::string& name) {
    // Casting to a reference throws std::bad_cast if the named part is not a text field, so a
    // wrong name cannot pass unnoticed.
    return dynamic_cast<const engine::TextField&>(w.titlePart(name));
  }
  const std::string& topScore() {
    return dynamic_cast<const MeterBest&>(w.titlePart("topScore")).value().text();
  }
  // A touch that begins and ends in the middle of the part.
  void tapOn(const std::string& name) {
    const engine::Rect r = w.titlePart(name).bounds(nullptr);
    w.tap(r.x + r.width / 2, r.y + r.height / 2);
  }
  // A part counts as shown only if it and all its ancestors are visible; its own flag may still be
  // true inside a hidden group.
  bool shown(const std::string& name) {
    for (const engine::Node* n = &w.titlePart(name); n; n = n->parent())
      if (!n->visible) return false;
    return true;
  }

  HudWorld w;
};

// Starts from a stored record of 600, high enough for the clear link to be shown at once.
class TitleWithRecord : public Title {
 protected:
  TitleWithRecord() : Title("600") {}
};

TEST_F(Title, FirstStartWithNothingStored) {
  EXPECT_TRUE(w.title().visible);
  EXPECT_EQ(field("rank").text(), "n00b.");
  EXPECT_EQ(topScore(), "0");
  for (const char* part : {"clear", "score", "stats"}) EXPECT_FALSE(shown(part)) << part;
  EXPECT_TRUE(shown("play"));
}

// Ranks are tried on both sides of their limits, which do not all work alike: 500 already earns
// "beginner", while 9000 is still "advanced" and 9000.01 is the first to pass it.
TEST_F(Title, RankTextAtItsBoundaries) {
  struct Case {
    double record;
    const char* rank;
    uint32_t color;
  } const cases[] = {
      {0, "n00b.", 0xff6600},
      {499.99, "n00b.", 0xff6600},
      {500, "beginner", 0xff6600},
      {1000, "that's nothing", 0xff6600},
      {4999.99, "warming up", 0xff6600},
      {9000, "advanced", 0xff6600},
      {9000.01, "OVER 9000!!", 0xff6600},
      {10000, "OVER 9000!!", 0xff6600},
      {20000.5, "woah much meters", 0xff6600},
      {100000, "überpro", 0xff6600},
      {499999.99, "get a life, junkie", 0xff6600},
      {500000, "impossubru!!", 0xff0000},
      {123.45, "n00b.", 0xff6600},  // back from the top rank: orange again
  };
  for (const auto& c : cases) {
    w.title().show(-1, c.record, true);
    EXPECT_EQ(field("rank").text(), c.rank) << c.record;
    EXPECT_EQ(field("rank").color, c.color) << c.record;
  }
  EXPECT_EQ(topScore(), "123.45");
}

// The duration arrives in milliseconds and is shown in whole seconds, rounded: 12400 gives 12 and
// 12500 gives 13. Height and speed are rounded to two decimals without padding, so 20.004 reads
// 20.
TEST_F(Title, ResultsShowTheFlightsStatistics) {
  struct Case {
    double duration;
    const char* seconds;
  } const cases[] = {{12400, "12"}, {12500, "13"}, {499, "0"}};
  for (const auto& c : cases) {
    w.title().show(123.4, 200, false, 15.675, 20.004, c.duration);
    EXPECT_EQ(field("duration").text(), c.seconds) << c.duration;
  }
  EXPECT_EQ(dynamic_cast<const MeterNow&>(w.titlePart("score")).value().text(), "123.4");
  EXPECT_EQ(field("maxHeight").text(), "15.68");
  EXPECT_EQ(field("maxSpeed").text(), "20");
  EXPECT_EQ(topScore(), "200");
  for (const char* part : {"score", "stats"}) EXPECT_TRUE(shown(part)) << part;
}

TEST_F(Title, PlayButtonIsTopmostAtTheBottomCentre) {
  for (bool first : {true, false}) {
    w.title().show(first ? -1 : 12, 30, first);
    engine::Node& play = w.titlePart("play");
    // The node hit may be a picture inside the button, hence contains() and not a comparison with
    // the button itself.
    EXPECT_TRUE(play.contains(w.hitAt(350, 372))) << first;
    const engine::Rect r = play.bounds(nullptr);
    EXPECT_NEAR(r.x + r.width / 2, 350, 1e-9);
    EXPECT_LE(r.y + r.height, 384);  // the upsell line runs below
  }
}

TEST_F(Title, PlayShowsPressedThenReleasedAndStartsTheGame) {
  auto& play = w.titlePart("play");
  // Gives the index of the first visible child picture, or -1 if none is visible.
  auto pictureShown = [&] {
    for (int i = 0; i < play.numChildren(); ++i)
      if (play.childAt(i)->visible) return i;
    return -1;
  };
  EXPECT_EQ(pictureShown(), 2);  // released
  w.down(350, 372);
  EXPECT_EQ(pictureShown(), 1);  // pressed
  // Taken before the release, to show that the first play keeps the existing game screen and only
  // hides the title.
  const GameManager* game = &w.game();
  w.up(350, 372);
  EXPECT_EQ(pictureShown(), 2);
  EXPECT_EQ(&w.game(), game);
  EXPECT_FALSE(w.title().visible);
  EXPECT_EQ(w.hud().meterNow().value().text(), "0.00");
}

TEST_F(Title, PlayOnTheResultsReplacesTheGameScreen) {
  w.game().startGame();
  w.title().show(12, 30, false, 3, 4, 5000);
  // Kept for comparing addresses only; the play tap replaces this game, so the pointer must not be
  // followed afterwards.
  const GameManager* game = &w.game();
  w.tap(350, 372);
  EXPECT_NE(&w.game(), game);
  EXPECT_FALSE(w.title().visible);
  // The replacement must also get through two frames of running, not just be created.
  w.frames(2);
}

// A full-screen ad comes with each results display of the ad-supported
// edition, never with the first start.
TEST_F(Title, FullScreenAdWithEveryResultsDisplayOnly) {
  auto shown = [&] { return std::count(w.ads.requests().begin(), w.ads.requests().end(), "show"); };
  // The expected count follows the edition under test: one ad per results display where lv is 0,
  // otherwise none.
  const long perResults = w.game().lv == 0 ? 1 : 0;
  EXPECT_EQ(shown(), 0);
  w.tap(350, 372);
  w.title().show(12, 30, false, 3, 4, 5000);
  EXPECT_EQ(shown(), perResults);
  w.title().show(40, 40, false, 3, 4, 5000);
  EXPECT_EQ(shown(), 2 * perResults);
  w.title().show(-1, 40, true);
  EXPECT_EQ(shown(), 2 * perResults);
}

// Clearing changes the stored value, the game's record and the top score at once. The rank is not
// worked out again, so it stays at "beginner" from 600, and the flight's own score remains.
TEST_F(TitleWithRecord, ClearRecordCommitsZeroAndKeepsTheRank) {
  w.title().show(123.4, 600, false, 1, 2, 3000);
  ASSERT_TRUE(shown("clear"));
  EXPECT_EQ(field("clear").text(), "Clear record");
  tapOn("clear");
  EXPECT_EQ(w.storedBest(), "0");
  EXPECT_EQ(w.game().bestRecord(), 0);
  EXPECT_EQ(topScore(), "0");
  EXPECT_EQ(dynamic_cast<const MeterNow&>(w.titlePart("score")).value().text(), "123.4");
  EXPECT_EQ(field("rank").text(), "beginner");
  EXPECT_TRUE(shown("clear"));
}

// Hiding is one-way: a record of 0.09 removes the link, and a later display with 600 does not
// bring it back.
TEST_F(TitleWithRecord, ClearLinkOnceHiddenStaysHidden) {
  EXPECT_TRUE(shown("clear"));
  w.title().show(-1, 0.09, true);
  EXPECT_FALSE(shown("clear"));
  w.title().show(-1, 600, true);
  EXPECT_FALSE(shown("clear"));
}

TEST_F(Title, HowToSheetComesAndGoesWithLinksWorkingAfter) {
  tapOn("howto");
  EXPECT_TRUE(shown("howtoSheet"));
  EXPECT_TRUE(w.titlePart("howtoSheet").contains(w.hitAt(350, 372)));  // covers the play button
  w.tap(600, 100);
  EXPECT_FALSE(shown("howtoSheet"));
  tapOn("studio");
  tapOn("howto");
  EXPECT_TRUE(shown("howtoSheet"));
  w.tap(20, 20);
  EXPECT_FALSE(shown("howtoSheet"));
  // One entry proves that the studio link worked between the two openings and that the taps
  // closing the sheet opened nothing.
  EXPECT_EQ(w.platform.opened, std::vector<std::string>{settings::kStudioUrl});
}

// A listener left over from an earlier display would make one tap open its address twice. Three
// taps after several displays must therefore give exactly three entries, the logo and the text
// sharing one address.
TEST_F(Title, EveryLinkOpensItsAddressOnceAcrossDisplays) {
  // First start, play, results: each display listens again.
  w.tap(350, 372);
  w.title().show(12, 30, false, 3, 4, 5000);
  for (const char* part : {"studio", "musicLogo", "musicText"}) tapOn(part);
  EXPECT_EQ(w.platform.opened,
            (std::vector<std::string>{settings::kStudioUrl, settings::kMusicUrl, settings::kMusicUrl}));
}

// The links go through the platform's browser call, which opens web
// addresses only: the build's two must be such, and nothing else gets through.
TEST(TitleLinks, OnlyWebAddressesOpen) {
  struct Case {
    std::string url;
    bool opens;
  } const cases[] = {
      {settings::kStudioUrl, true},       {settings::kMusicUrl, true},
      {"HTTP://example.org/", true},      {"https://", false},
      {"file:///etc/passwd", false},      {"javascript:alert(1)", false},
      {"https://example.org/a b", false}, {"", false},
  };
  // The scheme may be in capitals, but something must follow it and a space is refused.
  for (const auto& c : cases) EXPECT_EQ(engine::isWebAddress(c.url), c.opens) << c.url;
}

TEST_F(Title, TextsAsWritten) {
  EXPECT_EQ(field("musicText").text(), "Do you like the game music? Click here for the iTunes link!");
  EXPECT_TRUE(field("musicText").underline);
  EXPECT_EQ(field("howto").text(), "how to");
  const bool ads = w.game().lv == 0;
  // The upsell line is looked up by its wording among the title's direct children. It must be
  // present when lv is 0 and absent otherwise, so the flag is compared with the edition.
  bool upsell = false;
  for (const auto& c : w.title().children())
    if (auto* t = dynamic_cast<const engine::TextField*>(c.get()))
      upsell |= t->text() ==
                "Did you know there's a full version? No more ads and more space for a couple of bucks!";
  EXPECT_EQ(upsell, ads);
}

}  // namespace
}  // namespace skyhop::hudtest
