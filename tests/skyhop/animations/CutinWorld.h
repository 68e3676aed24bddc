#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/RecorderAudio.h"
#include "engine/core/Runtime.h"
#include "engine/core/Stage.h"
#include "skyhop/Units.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/animations/CutinAnimation.h"
#include "skyhop/screens/parts/background/Back_Effects.h"
#include "skyhop/utils/ScreenShaker.h"
#include "skyhop/utils/SoundManager.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop::test {

// Texture sizes of the test atlas: every key has its own, so pivots show.
double textureWidth(std::string_view key);
double textureHeight(std::string_view key);

// The services and a world on the stage, on the virtual clock, with the
// trace captured so each frame's sound operations can be read back.
class CutinWorld {
 public:
  CutinWorld();
  ~CutinWorld();

  // A game screen that is never shown: only its services are read.
  GameManager& gm();

  template <typename T, typename... Args>
  std::shared_ptr<T> add(Args&&... args) {
    auto c = engine::make<T>(std::forward<Args>(args)...);
    world->addChild(c);
    return c;
  }

  // Runs one frame in which `start` is called from a per-frame callback, as
  // the flight step starts cut-ins; frame k of that play is startFrame + k.
  void startInFrame(const std::function<void()>& start);
  void frame();
  void frames(int n);
  // Sound operations recorded in frame k of the last play (0: its start).
  std::vector<std::string> soundsAt(int k) const;

  engine::Runtime rt;
  engine::RecorderAudio audio;
  std::shared_ptr<engine::Stage> stage;
  std::unique_ptr<engine::AssetLoader> assets;
  engine::FrameLoop loop;
  std::unique_ptr<SpriteManager> sprites;
  std::shared_ptr<SoundManager> sounds;
  std::shared_ptr<engine::Node> world;
  std::shared_ptr<engine::Node> shaken;
  std::shared_ptr<ScreenShaker> shaker;
  std::shared_ptr<Back_Effects> effects;
  int64_t next = 1;
  int64_t startFrame = 0;

 private:
  std::shared_ptr<GameManager> gm_;
};

}  // namespace skyhop::test
