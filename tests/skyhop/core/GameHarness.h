#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/AppHost.h"
#include "engine/app/FrameLoop.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/RecorderAudio.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Stage.h"
#include "engine/storage/Storage.h"
#include "skyhop/Units.h"

namespace skyhop {
class GameManager;
class Skyhop;
}  // namespace skyhop

namespace skyhop::test {

class TestPlatform : public engine::Platform {
 public:
  double density = 160;
  bool fewer = false;
  int exits = 0;
  int collections = 0;
  double screenDensity() const override { return density; }
  bool fewerFlashes() const override { return fewer; }
  bool openURL(const std::string&) override { return true; }
  void requestGarbageCollection() override { ++collections; }
  void exitApp() override { ++exits; }
};

class TestHost : public engine::AppHost {
 public:
  TestHost() : stage_(engine::make<engine::Stage>(kStageSize)), overlay_(engine::make<engine::Node>()) {
    stage_->attach();
  }
  ~TestHost() override { stage_->dispose(); }
  engine::Stage& stage() override { return *stage_; }
  void startLayer() override { running_ = true; }
  void stopLayer() override { running_ = false; }
  bool layerRunning() const override { return running_; }
  engine::Node& overlay() override { return *overlay_; }
  int screenWidth() const override { return width; }
  int screenHeight() const override { return height; }
  bool soundMuted() const override { return muted; }

  int width = 700, height = 400;
  bool muted = false;

 private:
  std::shared_ptr<engine::Stage> stage_;
  std::shared_ptr<engine::Node> overlay_;
  bool running_ = false;
};

// A folder laid out as the game's data: the start-up picture and the two
// asset folders holding every texture key (the atlas one on two pages).
// `without` names keys to leave out.
std::filesystem::path makeDataFolder(const std::string& name, const std::vector<std::string>& without = {});

// A harness name of the running test: `prefix`, its suite and its own name,
// so that each case, parameterised ones too, plays in folders of its own.
std::string harnessName(std::string_view prefix = {});

// One run of the game on the virtual clock, with recorder backends and the
// trace captured in memory.
class Harness {
 public:
  // `dataFolder`: play on that data (the baked art, say), left as it is,
  // rather than on a made-up folder.
  explicit Harness(const std::string& name, int lv = 1, bool keepStorage = false, double density = 160,
                   const std::filesystem::path& dataFolder = {});
  ~Harness();

  // Runs frames up to and including `frame` (the next one when omitted).
  void frame(const std::vector<engine::InputEvent>& input = {});
  void frames(int n);
  // Runs frames until the assets are loaded and the first screen is built.
  void boot();
  // Starts a flight from the title screen, as the gauge would. No character
  // can hit the flier, so the flight is what the test makes of it.
  GameManager& launch(double power, double angle);

  GameManager& game();
  const std::vector<std::string>& traceLines() const { return rt.trace.lines(); }
  // The sound log lines that start with `prefix`.
  std::vector<std::string> soundLog(std::string_view prefix) const;
  // A touch between frames whose handler resets the game, as the play and
  // again buttons do.
  void tapReset();

  std::filesystem::path data;
  std::filesystem::path storageDir;
  engine::Runtime rt;
  TestPlatform platform;
  TestHost host;
  engine::RecorderAudio audio;
  std::unique_ptr<engine::AssetLoader> assets;
  std::unique_ptr<engine::Storage> storage;
  engine::FrameLoop loop{rt, host.stage()};
  std::unique_ptr<Skyhop> app;
  int64_t next = 1;  // the next frame to run

 private:
  bool madeData_ = true;
};

}  // namespace skyhop::test
