#pragma once

#include <functional>
#include <memory>

#include "engine/core/Json.h"
#include "engine/core/Node.h"

namespace skyhop {

class ScreenManager;
class SoundManager;
class SpriteManager;

// The root of the stage: creates the two services that live for the whole
// run, and the screen manager once every atlas has loaded.
class Startling : public engine::Node {
 public:
  Startling();
  ~Startling() override;

  // ASSETSREADY: sent when loading is complete, before the game screen is built.
  std::function<void()> onAssetsReady;

  std::shared_ptr<SoundManager> soundManager;
  std::unique_ptr<SpriteManager> spriteManager;
  std::shared_ptr<ScreenManager> screenManager;

 private:
  void assetsLoaded();
  void traceFields(engine::JsonObject& o);
};

}  // namespace skyhop
