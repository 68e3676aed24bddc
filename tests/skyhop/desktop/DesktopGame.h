#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppHost.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/KeyTouches.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/RecorderAudio.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"

namespace skyhop {
class GameManager;
class Skyhop;
}  // namespace skyhop

namespace skyhop::test {

class DesktopPlatform : public engine::Platform {
 public:
  bool fewer = false;
  bool fewerFlashes() const override { return fewer; }
  bool openURL(const std::string&) override { return true; }
  void exitApp() override {}
};

class DesktopHost : public engine::AppHost {
 public:
  DesktopHost();
  ~DesktopHost() override;
  engine::Stage& stage() override { return *stage_; }
  void startLayer() override { running_ = true; }
  void stopLayer() override { running_ = false; }
  bool layerRunning() const override { return running_; }
  engine::Node& overlay() override { return *overlay_; }
  int screenWidth() const override { return width; }
  int screenHeight() const override { return height; }

  int width = 1280, height = 720;

 private:
  std::shared_ptr<engine::Stage> stage_;
  std::shared_ptr<engine::Node> overlay_;
  bool running_ = false;
};

// The whole game on the real baked art and the virtual clock, with the keys
// going through the same translation as in the window.
class DesktopGame {
 public:
  explicit DesktopGame(bool fewerFlashes = false);
  ~DesktopGame();

  // Runs one frame with input lines as in an input script ("key space down",
  // "down X Y"), without the frame number.
  void frame(const std::vector<std::string>& lines = {});
  void frames(int n);
  // Up to the gauge: the title screen's play button pressed and let go.
  void toGauge();
  // Through the gauge to a flight in the air.
  void toFlight();
  // A press and release of a key, in two frames.
  void press(const std::string& key);

  GameManager& game();
  // Trace events of that type since the start.
  int events(const std::string& type) const;

  std::filesystem::path storageDir;
  engine::Runtime rt;
  DesktopPlatform platform;
  DesktopHost host;
  engine::RecorderAudio audio;
  std::unique_ptr<engine::AssetLoader> assets;
  std::unique_ptr<engine::Storage> storage;
  engine::FrameLoop loop{rt, host.stage()};
  engine::KeyTouches keys;
  std::unique_ptr<Skyhop> app;
  int64_t next = 1;
};

}  // namespace skyhop::test
