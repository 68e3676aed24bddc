#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/app/FrameLoop.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Storage.h"

namespace skyhop {
class CutinAnimation;
class GameManager;
class MainCharacterCode;
class Skyhop;
}  // namespace skyhop

namespace skyhop::bench {

// An offscreen window with SDL's OpenGL renderer (the window app's own
// choice of driver), 1280 x 720 as the game opens by default.
class OffscreenScreen {
 public:
  OffscreenScreen(int width = 1280, int height = 720);
  ~OffscreenScreen();
  OffscreenScreen(const OffscreenScreen&) = delete;
  OffscreenScreen& operator=(const OffscreenScreen&) = delete;

  engine::Renderer& renderer() { return *renderer_; }
  // Waits until the GPU has drawn everything queued so far.
  void finish();
  // The last frame drawn, as a PNG (to look at what was measured).
  void save(const std::string& path);

  const int width, height;

 private:
  SDL_Window* window_ = nullptr;
  std::unique_ptr<engine::Renderer> renderer_;
};

// The whole game on the built art and sounds, on the virtual clock, with no
// trace: what the player's build runs, minus the window loop's pacing.
class BenchGame {
 public:
  // `screen`: the size the viewport is fitted to (the game draws nothing
  // itself; a renderer is handed to render()).
  // `sound`: the mixer on SDL's audio driver, as the window app plays;
  // otherwise the recorder, as headless runs do.
  // `drawnBy`: the renderer the pages are decoded ahead for and uploaded to
  // as they load, as the window app does; none: decoded when first drawn.
  explicit BenchGame(int screenWidth = 1280, int screenHeight = 720, bool sound = true,
                     engine::Renderer* drawnBy = nullptr);
  ~BenchGame();

  // Runs frames until the title screen's first frame has run.
  void boot();
  void frame(const std::vector<engine::InputEvent>& input = {});
  // A frame with a touch at stage point (x, y), beginning or ending.
  void touch(bool down, double x, double y);
  // Launches a flight from whatever screen is up, as the gauge would; with
  // `hits` off no character can hit the flier.
  GameManager& launch(double power, double angle, bool hits);
  // Destroys the game screen and builds a new one (the again button).
  void reset();
  // Runs frames until the flight has stopped; false if it never did.
  bool flyToEnd(int maxFrames);
  GameManager& game();
  bool hasGame();

  // Flies until `target` stands on the course just ahead of the flier, then
  // has it take the hit with its special, as its prompt's confirmation
  // would. False if the flight never came there.
  bool playSpecial(MainCharacterCode& target,
                   const std::function<void(double vx, double vy, double pos)>& crash);

  void render(engine::Renderer& r) { r.render(host.stage()); }

  static std::filesystem::path dataRoot();

  std::filesystem::path storageDir;
  engine::Runtime rt;
  test::TestPlatform platform;
  test::TestHost host;
  std::unique_ptr<engine::Audio> audio;
  std::unique_ptr<engine::AssetLoader> assets;
  std::unique_ptr<engine::Storage> storage;
  engine::FrameLoop loop{rt, host.stage()};
  std::unique_ptr<Skyhop> app;
  int64_t next = 1;
};

// The game and the screen most benchmarks share let go (one mixer at a
// time): a benchmark that needs a fresh game of its own calls this first.
void releaseSharedWorld();

}  // namespace skyhop::bench
