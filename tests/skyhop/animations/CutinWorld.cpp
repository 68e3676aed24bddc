/*
 * Sets up a stage, recorded audio and a texture atlas written to a scratch folder, and runs them
 * on a virtual clock. The constructor loads the assets to the end before it starts the sounds,
 * then plays one frame. From then on frame() advances audio and loop by the same number, and the
 * captured trace gains the lines that soundsAt reads back.
 */
#include "CutinWorld.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "KeyFrames.h"
#include "ScratchFolders.h"

namespace skyhop::test {

namespace fs = std::filesystem;

namespace {

int keyIndex(std::string_view key) {
  for (size_t i = 0; i < SpriteManager::kTextureKeys.size(); ++i)
    if (SpriteManager::kTextureKeys[i] == key) return static_cast<int>(i);
  throw std::invalid_argument("not a texture key: " + std::string(key));
}

void writePng(const fs::path& file, int w, int h) {
  fs::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
  IMG_SavePNG(s, file.string().c_str());
  SDL_FreeSurface(s);
}

// One page holding every key as a region of its own size.
fs::path makeData() {
  // One folder per process: ctest runs the cases side by side.
  const fs::path root = fs::path(::testing::TempDir()) / ("skyhop_anim_data-" + std::to_string(::getpid()));
  // Process ids are reused and each CutinWorld in a process writes here again, so older contents
  // are cleared first.
  fs::remove_all(root);
  removeAtExit(root);
  writePng(root / "lib/misc/misc0.png", 8, 8);
  std::ofstream(root / "lib/misc/atlas.map") << "page misc0.png\n";
  writePng(root / "lib/textures/all/100/page0.png", 128, 128);
  std::ofstream atlas(root / "lib/textures/all/100/atlas.map");
  atlas << "page page0.png\n";
  for (std::string_view key : SpriteManager::kTextureKeys)
    atlas << "tex " << SpriteManager::lookupName(key) << " 0 0 0 " << textureWidth(key) << ' '
          << textureHeight(key) << " 1\n";
  return root;
}

}  // namespace

// Index 41 gives 20 + 2 * 1 = 22 wide and 30 + 287 % 90 = 47 high. The largest size, 98 by 119,
// still fits the 128 by 128 page, and a width and height pair first repeats after 360 keys.
double textureWidth(std::string_view key) { return 20 + 2 * (keyIndex(key) % 40); }
double textureHeight(std::string_view key) { return 30 + (keyIndex(key) * 7) % 90; }

CutinWorld::CutinWorld()
    : stage(engine::make<engine::Stage>(kStageSize)),
      assets(std::make_unique<engine::AssetLoader>(makeData())),
      loop(rt, *stage),
      world(engine::make<engine::Node>()),
      shaken(engine::make<engine::Node>()) {
  stage->attach();
  rt.stage = stage.get();
  rt.audio = &audio;
  rt.assets = assets.get();
  rt.trace.captureInMemory();
  for (std::string_view s : SoundManager::kAssets) audio.setLength(std::string(s), 1000);
  sprites = std::make_unique<SpriteManager>([] {});
  while (assets->step()) {
  }
  sounds = engine::make<SoundManager>();
  sounds->startUp();
  shaker = engine::make<ScreenShaker>(*shaken);
  effects = engine::make<Back_Effects>(*sprites);
  stage->addChild(shaken);
  shaken->addChild(world);
  stage->addChild(shaker);
  // The sound manager's start-up gets a trace line of its own.
  frame();
}

CutinWorld::~CutinWorld() {
  gm_.reset();
  // Done while the loader, sprites and runtime still exist, since members are destroyed only after
  // this body.
  stage->dispose();
  stage->drainReleasePool();
}

GameManager& CutinWorld::gm() {
  if (!gm_) {
    gm_ = engine::make<GameManager>(
        sounds, *sprites, [] {}, true);
    gm_->screenShaker = shaker;
  }
  return *gm_;
}

void CutinWorld::frame() {
  audio.setClock(engine::Clock::virtualFrameTime(next));
  loop.runVirtualFrame(next++);
}

void CutinWorld::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

void CutinWorld::startInFrame(const std::function<void()>& start) {
  engine::Connection once;
  // The listener takes itself off after one call. It may capture locals by reference because
  // frame() runs it before this function returns.
  once = world->addFrameListener([&] {
    start();
    once.disconnect();
  });
  startFrame = next;
  frame();
}

std::vector<std::string> CutinWorld::soundsAt(int k) const {
  const auto& lines = rt.trace.lines();
  const size_t i = static_cast<size_t>(startFrame + k - 1);
  if (i >= lines.size()) return {};
  return soundsIn(lines[i]);
}

}  // namespace skyhop::test
