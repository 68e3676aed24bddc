/*
 * Sets up a complete game for one test, with made-up assets, its own storage folder and recorded
 * sound and trace, and drives it frame by frame on a virtual clock. The constructor prepares the
 * folders, fills the shared runtime with the backends and builds the app on it last. From then on
 * time moves through frame(), which the other drivers call: boot() repeats it until the game
 * screen exists, and launch() boots, asks for a flight and runs the frame that starts it. game()
 * may be used only once boot() has succeeded.
 */
#include "GameHarness.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

#include "ScratchFolders.h"
#include "engine/core/TouchEvent.h"
#include "engine/display/Image.h"
#include "skyhop/Skyhop.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/ScreenManager.h"
#include "skyhop/screens/Startling.h"
#include "skyhop/utils/SoundManager.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop::test {

namespace fs = std::filesystem;

namespace {

// Makes the parent folders too, so callers can open other files beside the picture afterwards.
// Throws when the picture can't be made or saved.
void writePng(const fs::path& file, int w, int h) {
  fs::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s || IMG_SavePNG(s, file.string().c_str()) != 0)
    throw std::runtime_error("cannot write " + file.string());
  SDL_FreeSurface(s);
}

bool left(const std::vector<std::string>& without, std::string_view key) {
  for (const auto& w : without)
    if (w == key) return true;
  return false;
}

// Builds of other trees may run the same test at the same moment.
fs::path perProcess(const std::string& name) {
  // The process id keeps runs at the same moment apart, while two harnesses of one name in the
  // same process share the folder. That is how a second one can find the first one's storage.
  fs::path folder = fs::path(::testing::TempDir()) / (name + "_" + std::to_string(::getpid()));
  removeAtExit(folder);
  return folder;
}

}  // namespace

// A key named in `without` gets no line in either map, so the game finds the folder complete but
// for that texture.
fs::path makeDataFolder(const std::string& name, const std::vector<std::string>& without) {
  const fs::path root = perProcess("skyhop_data_" + name);
  fs::remove_all(root);
  writePng(root / "lib/startup/startup0.png", 70, 40);
  std::ofstream(root / "lib/startup/atlas.map") << "page startup0.png\ntex gr_Startup.png 0 0 0 70 40 0.1\n";

  // The very large pictures on one page, everything else on two.
  writePng(root / "lib/misc/misc0.png", 8, 8);
  std::ofstream misc(root / "lib/misc/atlas.map");
  misc << "page misc0.png\n";
  writePng(root / "lib/textures/all/100/page0.png", 8, 8);
  writePng(root / "lib/textures/all/100/page1.png", 8, 8);
  std::ofstream atlas(root / "lib/textures/all/100/atlas.map");
  atlas << "page page0.png\npage page1.png\n";
  int i = 0;
  for (std::string_view key : SpriteManager::kTextureKeys) {
    if (left(without, key)) continue;
    const std::string lookup = SpriteManager::lookupName(key);
    if (key == "howto_high" || key == "Sky") {
      misc << "tex " << lookup << " 0 0 0 4 4 2\n";
    } else {
      // The counter moves only for keys written here, so pages alternate 0, 1, 0, 1 whatever was
      // left out or went to the other map.
      atlas << "tex " << lookup << ' ' << (i++ % 2) << " 0 0 4 4 2\n";
    }
  }
  return root;
}

// Needs a running test. Parameterised names hold slashes, which would make nested folders:
// Pairs/PairInPlay becomes Pairs_PairInPlay.
std::string harnessName(std::string_view prefix) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(prefix) + info->test_suite_name() + "_" + info->name();
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

Harness::Harness(const std::string& name, int lv, bool keepStorage, double density,
                 const fs::path& dataFolder)
    : data(dataFolder.empty() ? makeDataFolder(name) : dataFolder),
      storageDir(perProcess("skyhop_storage_" + name)),
      madeData_(dataFolder.empty()) {
  // Kept storage lets a test start the game again on what an earlier run saved.
  if (!keepStorage) fs::remove_all(storageDir);
  fs::create_directories(storageDir);
  for (std::string_view sound : SoundManager::kAssets) audio.setLength(std::string(sound), 1000);
  assets = std::make_unique<engine::AssetLoader>(data);
  // Saved off the frame as the game does; each frame's gap waits for the
  // saves before it, as a headless run does.
  storage =
      std::make_unique<engine::Storage>(storageDir, engine::StorageReporter{}, engine::Storage::kOffTheFrame);
  loop.waitForSaves = true;
  platform.density = density;
  rt.platform = &platform;
  rt.audio = &audio;
  rt.assets = assets.get();
  rt.storage = storage.get();
  rt.stage = &host.stage();
  // A fixed seed makes the random choices repeat from run to run.
  rt.random.seed(7);
  rt.trace.captureInMemory();
  app = std::make_unique<Skyhop>(host, lv);
}

// The app goes first, while the runtime, stage and storage it was built on still stand. Storage is
// left for a later harness, and so is a data folder the caller passed in. The error code keeps a
// failed removal from throwing out of the destructor.
Harness::~Harness() {
  app.reset();
  host.stage().drainReleasePool();
  std::error_code ignored;
  if (madeData_) fs::remove_all(data, ignored);
}

void Harness::frame(const std::vector<engine::InputEvent>& input) {
  // Sound and game must see the same time, so the audio clock is set to this frame before it runs.
  audio.setClock(engine::Clock::virtualFrameTime(next));
  loop.runVirtualFrame(next, input, host.layerRunning());
  ++next;
}

void Harness::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

// Returns at once if the screen is already there; otherwise gives up after 20 frames.
void Harness::boot() {
  for (int guard = 0; guard < 20 && !app->startling().screenManager; ++guard) frame();
  if (!app->startling().screenManager) throw std::runtime_error("the game screen was never built");
}

GameManager& Harness::launch(double power, double angle) {
  boot();
  app->launchWhenReady(power, angle);
  frame();
  // Set after the frame that starts the flight; a test that wants hits turns them on itself.
  game().hitenabled = false;
  return game();
}

GameManager& Harness::game() { return *app->startling().screenManager->gameManager; }

// Keeps the log's order; an empty prefix returns every line.
std::vector<std::string> Harness::soundLog(std::string_view prefix) const {
  std::vector<std::string> out;
  for (const auto& line : audio.log())
    if (line.starts_with(prefix)) out.push_back(line);
  return out;
}

void Harness::tapReset() {
  auto button = engine::make<engine::Quad>(kStageWidth, kStageHeight);
  auto taps = button->addTouchListener([this](engine::TouchEvent& e) {
    if (e.ended()) game().reset();
  });
  host.stage().addChild(button);
  // No frame runs here, so the clock is moved by hand to the coming frame's time; `next` stays as
  // it is.
  rt.clock.set(engine::Clock::virtualFrameTime(next));
  host.stage().touch(1, engine::TouchPhase::Began, {350, 200});
  // The handler acts on the end of a touch, so both phases are sent.
  host.stage().touch(1, engine::TouchPhase::Ended, {350, 200});
  button->removeFromParent();
}

}  // namespace skyhop::test
