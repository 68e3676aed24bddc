#include "DesktopGame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

#include "engine/app/InputScript.h"
#include "engine/core/Stage.h"
#include "skyhop/Skyhop.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/ScreenManager.h"
#include "skyhop/screens/Startling.h"
#include "skyhop/utils/SoundManager.h"

namespace skyhop::test {

namespace fs = std::filesystem;

DesktopHost::DesktopHost() : stage_(engine::make<engine::Stage>()), overlay_(engine::make<engine::Node>()) {
  stage_->attach();
}

DesktopHost::~DesktopHost() { stage_->dispose(); }

DesktopGame::DesktopGame(bool fewerFlashes)
    : storageDir(fs::temp_directory_path() / ("skyhop-desktop-" + std::to_string(::getpid()))) {
  fs::remove_all(storageDir);
  fs::create_directories(storageDir);
  for (std::string_view sound : SoundManager::kAssets) audio.setLength(std::string(sound), 1000);
  assets = std::make_unique<engine::AssetLoader>(SKYHOP_TEST_DATA_DIR);
  storage = std::make_unique<engine::Storage>(storageDir);
  platform.fewer = fewerFlashes;
  rt.platform = &platform;
  rt.audio = &audio;
  rt.assets = assets.get();
  rt.storage = storage.get();
  rt.stage = &host.stage();
  rt.random.seed(7);
  rt.trace.captureInMemory();
  app = std::make_unique<Skyhop>(host, 1);
  for (int guard = 0; guard < 600 && !app->startling().screenManager; ++guard) frame();
  if (!app->startling().screenManager) throw std::runtime_error("the game screen was never built");
}

DesktopGame::~DesktopGame() {
  app.reset();
  host.stage().drainReleasePool();
  fs::remove_all(storageDir);
}

void DesktopGame::frame(const std::vector<std::string>& lines) {
  std::string script;
  for (const auto& l : lines) script += std::to_string(next) + " " + l + "\n";
  std::istringstream in(script);
  std::vector<engine::InputEvent> input = engine::InputScript::parse(in, "test").events;
  keys.translate(input, host.stage(), host.keyTouches);
  audio.setClock(engine::Clock::virtualFrameTime(next));
  loop.runVirtualFrame(next, input, host.layerRunning());
  ++next;
}

void DesktopGame::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

void DesktopGame::toGauge() {
  engine::Node* play = engine::KeyTouches::findNamed(host.stage(), "play");
  if (!play) throw std::runtime_error("no play button");
  const engine::Rect r = play->bounds(nullptr);
  const std::string at = std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + r.height / 2);
  frame({"down " + at});
  frame({"up " + at});
  frames(5);
}

void DesktopGame::toFlight() {
  toGauge();
  frame({"key space down"});
  frames(8);
  frame({"key space up"});
  frames(60);  // the launch cut-in, then the first flight steps
  if (!game().launched()) throw std::runtime_error("the gauge did not launch");
  game().hitenabled = false;  // nothing on the course interferes
}

void DesktopGame::press(const std::string& key) {
  frame({"key " + key + " down"});
  frame({"key " + key + " up"});
}

GameManager& DesktopGame::game() { return *app->startling().screenManager->gameManager; }

int DesktopGame::events(const std::string& type) const {
  int n = 0;
  const std::string needle = "\"type\":\"" + type + "\"";
  for (const auto& line : rt.trace.lines())
    for (size_t at = line.find(needle); at != std::string::npos; at = line.find(needle, at + 1)) ++n;
  return n;
}

}  // namespace skyhop::test
