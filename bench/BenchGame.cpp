/*
 * Drives the whole game one virtual frame at a time and, when asked, draws it into a hidden SDL
 * window. The constructor fills the runtime with audio, assets, storage and stage before it builds
 * the app, and from then on the game advances through frame(), which the launch, touch and flight
 * helpers call. Frames must run until hasGame() is true before game() is used, because game()
 * follows its pointers unchecked.
 */
#include "BenchGame.h"

#include <SDL_image.h>
#include <unistd.h>

#include <stdexcept>

#include "engine/audio/MixerAudio.h"
#include "engine/audio/RecorderAudio.h"
#include "engine/render/WindowRenderer.h"
#include "skyhop/Skyhop.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/ScreenManager.h"
#include "skyhop/screens/Startling.h"
#include "skyhop/screens/parts/CharacterController.h"
#include "skyhop/screens/parts/characters/MainCharacterCode.h"

namespace skyhop::bench {

namespace fs = std::filesystem;

OffscreenScreen::OffscreenScreen(int width, int height) : width(width), height(height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("no video: ") + SDL_GetError());
  window_ = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_HIDDEN);
  if (!window_) throw std::runtime_error(std::string("no window: ") + SDL_GetError());
  renderer_ = engine::createWindowRenderer(window_);
}

// The renderer goes first because it draws into the window, and the window before the video
// subsystem.
OffscreenScreen::~OffscreenScreen() {
  renderer_.reset();
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenScreen::finish() {
  // Reading a pixel back waits for the whole queue, on any driver.
  uint32_t pixel = 0;
  const SDL_Rect one{0, 0, 1, 1};
  // RGBA32 takes 4 bytes a pixel, so a row of one pixel has a pitch of 4 and just fills the
  // uint32_t.
  SDL_RenderReadPixels(renderer_->sdl(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

void OffscreenScreen::save(const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  // A null rectangle reads the whole target; if the read fails, no file is written.
  if (SDL_RenderReadPixels(renderer_->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0)
    IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

fs::path BenchGame::dataRoot() { return SKYHOP_BENCH_DATA_DIR; }

BenchGame::BenchGame(int screenWidth, int screenHeight, bool sound, engine::Renderer* drawnBy)
    : storageDir(fs::temp_directory_path() / ("skyhop_bench_" + std::to_string(::getpid()))) {
  // The directory is named by process id alone, so a second live game in this process would delete
  // the first one's saves.
  fs::remove_all(storageDir);
  fs::create_directories(storageDir);
  if (sound)
    audio = std::make_unique<engine::MixerAudio>(dataRoot() / "sounds");
  else
    audio = std::make_unique<engine::RecorderAudio>(dataRoot() / "sounds");
  assets = std::make_unique<engine::AssetLoader>(dataRoot());
  // The callbacks keep the bare pointer, so the renderer has to outlive the assets.
  if (drawnBy) {
    assets->decodeAhead(drawnBy->alphaMode());
    assets->whenPageLoaded([drawnBy](const engine::Texture& t) { drawnBy->upload(t); });
    assets->whenPageComing(
        [drawnBy](const std::shared_ptr<engine::TexturePage>& p) { drawnBy->makeRoom(p); });
  }
  storage =
      std::make_unique<engine::Storage>(storageDir, engine::StorageReporter{}, engine::Storage::kOffTheFrame);
  host.width = screenWidth;
  host.height = screenHeight;
  rt.platform = &platform;
  rt.audio = audio.get();
  rt.assets = assets.get();
  rt.storage = storage.get();
  rt.stage = &host.stage();
  rt.random.seed(7);
  app = std::make_unique<Skyhop>(host, 1);
  if (host.onResize) host.onResize();
  if (drawnBy) drawnBy->prepareText(host.stage());
}

BenchGame::~BenchGame() {
  // The app goes while the services behind the runtime's raw pointers still exist.
  app.reset();
  host.stage().drainReleasePool();
  storage.reset();  // its last saves done
  std::error_code ignored;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  fs::remove_all(storageDir, ignored);
}

void BenchGame::frame(const std::vector<engine::InputEvent>& input) {
  loop.runVirtualFrame(next, input, host.layerRunning());
  // Numbers start at 1, so next - 1 frames have run so far.
  ++next;
}

void BenchGame::touch(bool down, double x, double y) {
  engine::InputEvent e;
  e.kind = down ? engine::InputEvent::Kind::Down : engine::InputEvent::Kind::Up;
  e.x = x;
  e.y = y;
  frame({e});
}

bool BenchGame::hasGame() {
  ScreenManager* sm = app->startling().screenManager.get();
  return sm && sm->gameManager;
}

void BenchGame::boot() {
  for (int guard = 0; guard < 60 && !hasGame(); ++guard) frame();
  if (!hasGame()) throw std::runtime_error("the title screen was never built");
  frame();
}

GameManager& BenchGame::game() { return *app->startling().screenManager->gameManager; }

GameManager& BenchGame::launch(double power, double angle, bool hits) {
  app->launchWhenReady(power, angle);
  frame();
  if (!game().ticking()) throw std::runtime_error("the flight did not start");
  if (!hits) game().hitenabled = false;
  return game();
}

void BenchGame::reset() {
  // The first-start title has no world yet: its play button builds one.
  if (!game().worldBuilt()) game().startGame();
  // References taken from game() or launch() before this must be fetched again.
  game().reset();
  host.stage().drainReleasePool();
}

bool BenchGame::flyToEnd(int maxFrames) {
  // A flight already over runs no frame and gives true.
  for (int i = 0; i < maxFrames && game().ticking(); ++i) frame();
  return !game().ticking();
}

bool BenchGame::playSpecial(MainCharacterCode& target,
                            const std::function<void(double vx, double vy, double pos)>& crash) {
  GameManager& gm = game();
  for (int guard = 0; guard < 3000 && gm.ticking(); ++guard) {
    // With the flier at 100, a target at 101.4 qualifies, but 100 and 101.5 do not.
    if (target.active && target.pos > gm.getPX() && target.pos - gm.getPX() < 1.5) {
      // In a flight step, as the hit test would: right after the flight
      // step, before the characters' own frame counters.
      CharacterController& cc = *gm.characters;
      // The hit test needs the flier low; a high one is brought down to it.
      if (gm.getPY() >= target.hitmaxy) gm.setPY(target.hitY);
      // Declared before it is assigned, so the listener can capture it and disconnect itself on
      // its first call.
      engine::Connection once;
      once = cc.addFrameListener([&] {
        once.disconnect();
        gm.slowDown(1000, 0);
        // The speeds are read after slowDown(), so crash gets what that call left.
        crash(gm.getVX(), gm.getVY(), target.pos);
      });
      frame();
      return true;
    }
    frame();
  }
  return false;
}

}  // namespace skyhop::bench
