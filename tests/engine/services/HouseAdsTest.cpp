#include <gtest/gtest.h>

#include "engine/app/FrameLoop.h"
#include "engine/core/Runtime.h"
#include "engine/core/Stage.h"
#include "engine/core/TouchEvent.h"
#include "engine/services/HouseAds.h"

namespace engine {
namespace {

// House ads over a stage on the virtual clock, with a touch listener that
// records what reaches the game.
class HouseAdsTest : public ::testing::Test {
 protected:
  HouseAdsTest() {
    stage->attach();
    rt.stage = stage.get();
    rt.ads = &ads;
    heardTouches =
        stage->addTouchListener([this](TouchEvent& e) { heard.push_back(e.began() ? "down" : "up"); });
  }
  ~HouseAdsTest() override { stage->dispose(); }

  void withArt() {
    HouseArt art;
    art.banner = [] { return make<Quad>(Ads::kBannerWidthPoints, Ads::kBannerPoints, 0x00ff00); };
    art.fullScreen = [] { return make<Quad>(700, 400, 0xff0000); };
    art.fullWidth = 700;
    art.fullHeight = 400;
    art.fullColor = 0x101010;
    ads.setHouseArt(art);
  }
  void frame(const std::vector<InputEvent>& input = {}) { loop.runVirtualFrame(next++, input); }
  static InputEvent touch(InputEvent::Kind kind, double x, double y, int id = 1) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.touchId = id;
    return e;
  }
  void tap(double x, double y) {
    frame({touch(InputEvent::Kind::Down, x, y)});
    frame({touch(InputEvent::Kind::Up, x, y)});
  }

  Runtime rt;
  std::shared_ptr<Stage> stage = make<Stage>(Size{700, 400});
  std::shared_ptr<Node> overlay = make<Node>();
  // A 700 x 450 window at 160 dpi: the stage on top, the 50-pixel strip below.
  HouseAds::Screen screen{700, 450, 160, Rect{0, 0, 700, 400}};
  HouseAds ads{*overlay, rt.timers, [this] { return screen; }};
  FrameLoop loop{rt, *stage};
  std::vector<std::string> heard;
  Connection heardTouches;
  int64_t next = 1;
};

TEST_F(HouseAdsTest, FullScreenCoversTheWindowAndItsClosingTouchNeverReachesTheGame) {
  withArt();
  screen = {1000, 400, 160, Rect{150, 0, 700, 400}};
  ads.prepareFullScreen();
  frame({touch(InputEvent::Kind::Down, 10, 10, 2)});  // a touch begun on the game before the ad
  ads.showFullScreen();
  ASSERT_TRUE(ads.fullScreenShowing());
  EXPECT_EQ(overlay->children().back()->ownBounds().width, 1000);  // the fill, over the whole window
  const Rect shown = overlay->children().back()->childAt(1)->boundsInParent();
  EXPECT_EQ(shown.x, 150);  // the ad itself fitted and centred
  EXPECT_EQ(shown.width, 700);

  frame({touch(InputEvent::Kind::Up, 10, 10, 2)});  // ...stays the game's
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));
  heard.clear();

  tap(350, 200);
  EXPECT_FALSE(ads.fullScreenShowing());
  EXPECT_TRUE(heard.empty());
  tap(350, 200);  // the next touch is the game's again
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));

  // Used up: showing again without preparing shows nothing.
  ads.showFullScreen();
  EXPECT_FALSE(ads.fullScreenShowing());
  EXPECT_EQ(ads.requests(), (std::vector<std::string>{"prepare", "show", "show"}));
}

TEST_F(HouseAdsTest, FullScreenClosesByItselfAfterFiveSeconds) {
  withArt();
  frame();
  ads.prepareFullScreen();
  ads.showFullScreen();
  const int64_t shownAt = rt.clock.now();
  while (Clock::virtualFrameTime(next) < shownAt + HouseAds::kFullScreenMs) {
    frame();
    ASSERT_TRUE(ads.fullScreenShowing()) << rt.clock.now();
  }
  frame();
  EXPECT_FALSE(ads.fullScreenShowing());
}

TEST_F(HouseAdsTest, BannerAtTheBottomCentreKeepsItsTouches) {
  withArt();
  screen.density = 320;  // twice the points: a 640 x 100 banner
  screen = {1280, 720, 320, Rect{167.5, 0, 945, 540}, 945.0 / 700};
  ads.showBanner();
  ASSERT_TRUE(ads.bannerShowing());
  const Rect b = ads.bannerRect();
  EXPECT_EQ(b.x, 320);
  EXPECT_EQ(b.y, 620);
  EXPECT_EQ(b.width, 640);
  EXPECT_EQ(b.height, 100);
  // Window (640, 670) on the banner; window (100, 670) in the strip beside it.
  const auto toStage = [&](double wx, double wy) {
    return std::pair{(wx - 167.5) * 700 / 945, wy * 400 / 540};
  };
  const auto [onX, onY] = toStage(640, 670);
  tap(onX, onY);
  EXPECT_TRUE(heard.empty());
  const auto [offX, offY] = toStage(100, 670);
  tap(offX, offY);
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));
}

TEST_F(HouseAdsTest, WithoutArtRequestsAreRecordedAndNothingIsDrawnOrTaken) {
  ads.showBanner();
  ads.prepareFullScreen();
  ads.showFullScreen();
  EXPECT_EQ(ads.requests(), (std::vector<std::string>{"banner", "prepare", "show"}));
  EXPECT_FALSE(ads.fullScreenShowing());
  EXPECT_FALSE(ads.bannerShowing());
  tap(350, 420);
  tap(350, 200);
  EXPECT_EQ(heard.size(), 4u);

  // Art that comes later draws the banner asked for; taking it away clears it.
  withArt();
  EXPECT_TRUE(ads.bannerShowing());
  ads.setHouseArt({});
  EXPECT_FALSE(ads.bannerShowing());
}

}  // namespace
}  // namespace engine
