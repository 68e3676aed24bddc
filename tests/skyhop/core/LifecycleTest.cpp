#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "GameHarness.h"
#include "TraceReader.h"
#include "skyhop/Skyhop.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/ScreenManager.h"
#include "skyhop/screens/Startling.h"
#include "skyhop/screens/parts/CharacterController.h"
#include "skyhop/screens/parts/characters/MainCharacterCode.h"

namespace skyhop::test {
namespace {

std::vector<JsonValue> events(const Harness& h, const std::string& type) {
  std::vector<JsonValue> out;
  for (const auto& line : h.traceLines()) {
    const JsonValue frame = parseJson(line);
    for (const auto& e : frame["events"].array)
      if (e["type"].string == type) out.push_back(e);
  }
  return out;
}

std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// Ends the flight at `px` by putting the flier at a standstill there.
void endAt(Harness& h, GameManager& gm, double px) {
  gm.setPX(px);
  gm.setPY(0.05);
  gm.setVX(0);
  gm.setVY(0);
  h.frame();
  ASSERT_FALSE(gm.ticking());
}

TEST(StoredDistance, TextFormsReadBack) {
  struct Case {
    double metres;
    const char* text;
  };
  for (const Case& c : {Case{12.5, "12.5"}, Case{40, "40"}, Case{0, "0"}, Case{123.46, "123.46"}}) {
    EXPECT_EQ(GameManager::distanceText(c.metres), c.text);
    EXPECT_EQ(GameManager::readDistance(std::string(c.text)), c.metres);
  }
  struct Read {
    std::optional<std::string> text;
    double metres;
  };
  for (const Read& r :
       {Read{std::nullopt, 0}, Read{"", 0}, Read{"   ", 0}, Read{" 12.5\n", 12.5}, Read{"12abc", 0},
        Read{"inf", 0}, Read{"-inf", 0}, Read{"nan", 0}, Read{"0x1A", 0}, Read{"1e400", 0}, Read{"1 2", 0},
        Read{"+7", 7}, Read{"1e2", 100}, Read{"-3.5", -3.5}, Read{".", 0}}) {
    EXPECT_EQ(GameManager::readDistance(r.text), r.metres) << (r.text ? *r.text : "(missing)");
  }
}

TEST(GameOver, RoundsTheBestToTwoDecimals) {
  struct Case {
    const char* stored;
    double px, score, best;
    const char* text;
  };
  for (const Case& c : {Case{"100", 123.456, 123.46, 123.46, "123.46"}, Case{"10", 10.004, 10, 10, "10"},
                        Case{"50", 20, 20, 50, "50"}, Case{"not a number", 0.125, 0.13, 0.13, "0.13"}}) {
    SCOPED_TRACE(c.px);
    Harness h("gameOver" + std::to_string(c.px));
    ASSERT_FALSE(h.storage->open("skhp").set("datarecord", c.stored));
    GameManager& gm = h.launch(100, 45);
    endAt(h, gm, c.px);
    EXPECT_EQ(gm.bestRecord(), c.best);
    EXPECT_EQ(h.storage->open("skhp").get("datarecord"), c.text);
    EXPECT_TRUE(events(h, "results").empty());
    h.frames(30);  // the results come 1000 ms after the end
    const auto results = events(h, "results");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["score"].number, c.score);
    EXPECT_EQ(results[0]["record"].number, c.best);
  }
}

TEST(Launch, AngleOfNinetyFliesAtEightyNine) {
  Harness h(testName());
  GameManager& gm = h.launch(100, 90);
  EXPECT_EQ(gm.getVX(), 0.3 * 100 * std::cos(89 * std::numbers::pi / 180));
  EXPECT_EQ(gm.getVY(), 0.3 * 100 * std::sin(89 * std::numbers::pi / 180));
  const auto launches = events(h, "launch");
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0]["angle"].number, 90);
  EXPECT_EQ(gm.characters->launchAngle, 90);
}

TEST(Launch, PowerZeroFallsStopsAndShowsResults) {
  Harness h(testName());
  GameManager& gm = h.launch(0, 45);
  EXPECT_EQ(gm.getVX(), 0);
  EXPECT_EQ(gm.getPY(), 0.5);
  int steps = 0;
  while (gm.ticking() && steps < 30) {
    h.frame();
    ++steps;
  }
  EXPECT_FALSE(gm.ticking());
  EXPECT_LT(steps, 15);
  h.frames(31);
  const auto results = events(h, "results");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["score"].number, 0);
  EXPECT_EQ(results[0]["maxSpeed"].number, 0);
  EXPECT_EQ(results[0]["maxHeight"].number, 0.5 - 9.8 * 0.033333 / 2 * 0.033333);
}

TEST(Reset, RebuildsTheWholeScreenInsideTheTouch) {
  Harness h(testName());
  GameManager& old = h.launch(100, 45);
  std::weak_ptr<engine::Node> oldRef = old.shared_from_this();
  old.Lirra = true;
  h.frames(5);
  endAt(h, old, 42.5);
  h.frames(31);
  ASSERT_EQ(events(h, "results").size(), 1u);

  // Play on the results display.
  h.tapReset();
  ScreenManager& screens = *h.app->startling().screenManager;
  GameManager& fresh = *screens.gameManager;
  ASSERT_NE(&fresh, oldRef.lock().get());
  EXPECT_TRUE(fresh.worldBuilt());
  EXPECT_FALSE(fresh.launched());
  EXPECT_FALSE(fresh.Lirra);
  EXPECT_EQ(fresh.getPX(), 0);
  EXPECT_EQ(fresh.getPY(), 0.5);
  EXPECT_EQ(fresh.poolSize(), 0u);
  EXPECT_EQ(fresh.bestRecord(), 42.5);
  EXPECT_EQ(fresh.numChildren(), 4);  // sound manager, world, title, shaker
  // The old screen goes with the frame's release pool.
  h.frame();
  EXPECT_TRUE(oldRef.expired());
  EXPECT_EQ(events(h, "reset").size(), 1u);  // handled before this frame

  // The new one flies on its own.
  h.app->launchWhenReady(50, 30);
  h.frames(3);
  EXPECT_TRUE(fresh.ticking());
  EXPECT_GT(fresh.getPX(), 0);
}

TEST(Reset, DuringAFlightRecordsNothing) {
  Harness h(testName());
  GameManager& gm = h.launch(100, 45);
  h.frames(10);
  std::weak_ptr<engine::Node> oldRef = gm.shared_from_this();
  gm.reset();
  h.frame();
  EXPECT_TRUE(oldRef.expired());
  EXPECT_EQ(h.game().bestRecord(), 0);
  EXPECT_FALSE(h.storage->open("skhp").get("datarecord").has_value());
  EXPECT_TRUE(events(h, "results").empty());
  // The music stops at once rather than fading out.
  const JsonValue resetFrame = parseJson(h.traceLines().back());
  std::vector<std::string> sounds;
  for (const auto& e : resetFrame["events"].array)
    if (e["type"].string == "sound") sounds.push_back(e["name"].string);
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.front(), "stopTune");
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "fadeOutGameTune"), 0);
}

// Nothing calls these on the title or with a dry pool; should anything do
// so, the game goes on.
TEST(Guards, ResetOnTheFirstStartTitleStartsAtTheGauge) {
  Harness h(testName());
  h.boot();
  std::weak_ptr<engine::Node> title = h.game().shared_from_this();
  ASSERT_FALSE(h.game().worldBuilt());
  h.tapReset();
  h.frame();
  EXPECT_TRUE(title.expired());
  EXPECT_TRUE(h.game().worldBuilt());
  EXPECT_FALSE(h.game().launched());
  EXPECT_EQ(events(h, "reset").size(), 1u);
}

TEST(Guards, ADryPoolLeavesTheMarkEmpty) {
  Harness h(testName());
  GameManager& gm = h.launch(100, 45);
  gm.nogravity = true;
  CharacterController& ctl = *gm.characters;
  // Characters left idle on the course never come back to the pool.
  for (int i = 0; i < 10; ++i) {
    gm.setPX(gm.getPX() + 10);
    h.frame();
    for (const auto& c : ctl.obstacles) c->busy = false;
  }
  EXPECT_EQ(gm.poolSize(), 0u);
  EXPECT_EQ(events(h, "place").size(), 7u);
  EXPECT_EQ(gm.charPos(), 100);
  EXPECT_TRUE(gm.ticking());
}

TEST(Storage, TheBestDistanceIsFoundAtTheNextStart) {
  {
    Harness h("persist");
    GameManager& gm = h.launch(100, 45);
    endAt(h, gm, 77.125);
  }
  Harness again("persist", 1, true);
  again.boot();
  EXPECT_EQ(again.game().bestRecord(), 77.13);
}

// The frame that ends a flight does not wait for the disk: with the folder
// held by another copy (as a slow disk would hold the write), the game plays
// on to its results, and the best is written once the folder is free.
TEST(Storage, TheGameGoesOnWhileTheBestIsWritten) {
  Harness h("slowDisk");
  h.loop.waitForSaves = false;  // as in a window
  GameManager& gm = h.launch(100, 45);
  const std::filesystem::path file = h.storage->fileFor("skhp");
  {
    engine::DurableFile::Lock held;
    ASSERT_FALSE(engine::DurableFile(file).lock(held, true));
    endAt(h, gm, 61.25);
    h.frames(30);
    ASSERT_EQ(events(h, "results").size(), 1u);
    EXPECT_EQ(h.storage->open("skhp").get("datarecord"), "61.25") << "reads see the value handed over";
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  h.storage->flush();
  EXPECT_EQ(engine::Storage(h.storageDir).open("skhp").get("datarecord"), "61.25");
}

// Another copy of the game on the same data folder, as a second storage.
TEST(Storage, AStaleCopyNeverLowersAnothersBestButClearingClears) {
  Harness h("staleCopy");
  ASSERT_FALSE(h.storage->open("skhp").set("datarecord", "100"));
  GameManager& gm = h.launch(100, 45);
  ASSERT_FALSE(engine::Storage(h.storageDir).open("skhp").set("datarecord", "418.22"));
  endAt(h, gm, 4.73);
  h.frames(30);  // the save done off the frame, then the results
  EXPECT_EQ(engine::Storage(h.storageDir).open("skhp").get("datarecord"), "418.22");
  EXPECT_EQ(gm.bestRecord(), 418.22) << "the screen learns the better best";
  const auto results = events(h, "results");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["record"].number, 418.22) << "and shows it";
  gm.localclear();
  h.frame();
  EXPECT_EQ(engine::Storage(h.storageDir).open("skhp").get("datarecord"), "0");
}

// A record whose checksum holds but whose best is no number is kept aside.
TEST(Storage, ABestThatIsNoNumberIsKeptAside) {
  for (const std::string& stored : std::vector<std::string>{"abc", "1e400", std::string(30000, '9')}) {
    SCOPED_TRACE(stored.substr(0, 10));
    Harness h("notANumber");
    ASSERT_FALSE(h.storage->open("skhp").set("datarecord", stored));
    h.storage = std::make_unique<engine::Storage>(h.storageDir);  // as at the next start
    h.rt.storage = h.storage.get();
    GameManager& gm = h.launch(100, 45);
    EXPECT_EQ(gm.bestRecord(), 0);
    endAt(h, gm, 12.5);
    std::vector<std::string> kept;
    for (const auto& e : std::filesystem::directory_iterator(h.storageDir)) {
      const std::string name = e.path().filename().string();
      if (name.starts_with("skhp.rec.damaged-")) kept.push_back(name);
    }
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_EQ(engine::Storage(h.storageDir).open("skhp").get("datarecord"), "12.5");
  }
}

TEST(StartUp, PictureStaysUntilTheAssetsAreReady) {
  Harness h(testName());
  EXPECT_EQ(h.host.overlay().numChildren(), 1);
  EXPECT_TRUE(h.host.layerRunning());
  h.frame();
  EXPECT_EQ(h.host.overlay().numChildren(), 1);
  EXPECT_FALSE(h.app->startling().screenManager);
  JsonValue first = parseJson(h.traceLines().back());
  EXPECT_TRUE(first["px"].isNull());
  EXPECT_TRUE(first["scale"].isNull());
  h.boot();
  // The picture is gone; only the muted mark, hidden while the sound is on, stays.
  ASSERT_EQ(h.host.overlay().numChildren(), 1);
  EXPECT_EQ(h.host.overlay().childAt(0)->name, "mutedMark");
  EXPECT_FALSE(h.host.overlay().childAt(0)->visible);
  // The first game screen shows the title over an empty world.
  GameManager& gm = h.game();
  EXPECT_FALSE(gm.worldBuilt());
  h.frame();
  JsonValue title = parseJson(h.traceLines().back());
  EXPECT_TRUE(title["px"].isNull());
  EXPECT_TRUE(title["vx"].isNull());
  EXPECT_EQ(title["scale"].number, 1);
  // Play builds the world.
  gm.startGame();
  EXPECT_TRUE(gm.worldBuilt());
  h.frame();
  JsonValue gauge = parseJson(h.traceLines().back());
  EXPECT_EQ(gauge["px"].number, 0);
  EXPECT_EQ(gauge["py"].number, 0.5);
  EXPECT_TRUE(gauge["vx"].isNull());
}

TEST(Viewport, FitsTheStageToTheScreen) {
  struct Case {
    double w, h;
    int lv;
    double banner;
    engine::Rect expected;
  };
  for (const Case& c :
       {Case{1280, 720, 1, 0, {10, 0, 1260, 720}}, Case{1280, 720, 0, 100, {97.5, 0, 1085, 620}},
        Case{800, 600, 1, 0, {0, (600 - 400 * (800.0 / 700)) / 2, 800, 400 * (800.0 / 700)}},
        Case{700, 400, 1, 0, {0, 0, 700, 400}}}) {
    const engine::Rect r = Skyhop::fitViewport(c.w, c.h, c.lv, c.banner);
    EXPECT_DOUBLE_EQ(r.x, c.expected.x) << c.w << 'x' << c.h << " lv " << c.lv;
    EXPECT_DOUBLE_EQ(r.y, c.expected.y);
    EXPECT_DOUBLE_EQ(r.width, c.expected.width);
    EXPECT_DOUBLE_EQ(r.height, c.expected.height);
  }
  EXPECT_NEAR(Skyhop::fitViewport(800, 600, 1, 0).y, 71.43, 0.005);
}

TEST(Viewport, ResizeKeepsTheBannerStripAndMovesThePicture) {
  // 50 points at 320 dots per inch: a banner of 100 pixels.
  Harness h(testName(), 0, false, 320);
  EXPECT_EQ(h.app->bannerSize, 100);
  h.host.width = 1280;
  h.host.height = 720;
  h.host.onResize();
  const engine::Rect v = h.host.stage().viewport();
  EXPECT_DOUBLE_EQ(v.x, 97.5);
  EXPECT_DOUBLE_EQ(v.y, 0);
  EXPECT_DOUBLE_EQ(v.width, 1085);
  EXPECT_DOUBLE_EQ(v.height, 620);
  // The start-up picture covers exactly the game's area.
  const engine::Node& picture = *h.host.overlay().childAt(0);
  EXPECT_DOUBLE_EQ(picture.scaleX, 1.55);
  EXPECT_DOUBLE_EQ(picture.scaleY, 1.55);
  EXPECT_DOUBLE_EQ(picture.x, 97.5);
  EXPECT_DOUBLE_EQ(picture.bounds(nullptr).width, 1085);

  // Without ads nothing is measured and the stage is centred.
  Harness full("ResizeFull", 1, false, 320);
  EXPECT_EQ(full.app->bannerSize, 0);
  full.host.width = 800;
  full.host.height = 600;
  full.host.onResize();
  EXPECT_NEAR(full.host.stage().viewport().y, 71.43, 0.005);
}

TEST(Lifecycle, BackKeyExitsAndDeactivationHaltsTheFlight) {
  Harness h(testName());
  GameManager& gm = h.launch(100, 45);
  h.frames(3);
  h.host.onDeactivate();
  const double px = gm.getPX();
  h.frames(5);
  EXPECT_EQ(gm.getPX(), px);
  h.host.onActivate();
  h.frame();
  EXPECT_GT(gm.getPX(), px);
  h.host.onKey(engine::Key::Other);
  EXPECT_EQ(h.platform.exits, 0);
  h.host.onKey(engine::Key::Back);
  EXPECT_EQ(h.platform.exits, 1);
  EXPECT_TRUE(events(h, "gameOver").empty());
}

}  // namespace
}  // namespace skyhop::test
