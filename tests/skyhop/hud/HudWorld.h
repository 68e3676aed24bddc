#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NodeSearch.h"
#include "engine/app/FrameLoop.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/RecorderAudio.h"
#include "engine/core/Node.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Stage.h"
#include "engine/services/RecorderAds.h"
#include "engine/storage/Storage.h"

namespace skyhop {
class GameManager;
class InterfaceManager;
class ScreenManager;
class SoundManager;
class SpriteManager;
class TitleScreen;
}  // namespace skyhop

namespace skyhop::hudtest {

class RecordingPlatform : public engine::Platform {
 public:
  std::vector<std::string> opened;
  bool openURL(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  void exitApp() override {}
};

// A game screen on the virtual clock: recorder backends, atlases whose
// pictures have the sizes of the drawn art, and the screen manager that
// replaces the game manager on every reset.
class HudWorld {
 public:
  // `storedBest`: the text stored under the best distance before the start.
  explicit HudWorld(const std::optional<std::string>& storedBest = std::nullopt);
  ~HudWorld();

  // Runs the next frame with this input.
  void frame(const std::vector<engine::InputEvent>& input = {});
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // A touch phase as the input of the next frame; `finger` tells touches apart.
  void down(double x, double y, int finger = 1);
  void up(double x, double y, int finger = 1);
  void tap(double x, double y) { down(x, y), up(x, y); }

  GameManager& game();
  InterfaceManager& hud();
  TitleScreen& title();
  // The title screen's part of this name.
  engine::Node& titlePart(const std::string& name);
  // Where a touch at this stage point would land.
  engine::Node* hitAt(double x, double y);
  // The best distance as a fresh start would read it from disk.
  std::optional<std::string> storedBest() const;

  std::filesystem::path storageDir;
  engine::Runtime rt;
  RecordingPlatform platform;
  std::shared_ptr<engine::Stage> stage;
  engine::RecorderAudio audio;
  engine::RecorderAds ads;
  std::unique_ptr<engine::AssetLoader> assets;
  std::unique_ptr<engine::Storage> storage;
  std::unique_ptr<engine::FrameLoop> loop;
  std::shared_ptr<SoundManager> sound;
  std::unique_ptr<SpriteManager> sprites;
  std::shared_ptr<ScreenManager> screens;
  int64_t next = 1;
};

using test::findIn;

engine::Node* findNamed(engine::Node& root, const std::string& name);

}  // namespace skyhop::hudtest
