/*
 * Starts sound and atlas loading in the constructor, then builds the screen manager when the
 * sprite manager reports that it is done. Trace frames carry the no-game fields until a game
 * manager exists, and that manager's own fields afterwards.
 */
#include "skyhop/screens/Startling.h"

#include "engine/core/Runtime.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/ScreenManager.h"
#include "skyhop/utils/SoundManager.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop {

Startling::Startling() {
  engine::Runtime::current().trace.setFrameFields([this](engine::JsonObject& o) { traceFields(o); });
  soundManager = engine::make<SoundManager>();
  spriteManager = std::make_unique<SpriteManager>([this] { assetsLoaded(); });
}

Startling::~Startling() {
  // The trace callback holds a raw pointer to this object, so it is cleared here unless the
  // runtime is already gone.
  if (engine::Runtime::exists()) engine::Runtime::current().trace.setFrameFields({});
}

void Startling::assetsLoaded() {
  if (onAssetsReady) onAssetsReady();
  screenManager = engine::make<ScreenManager>(soundManager, *spriteManager);
  addChild(screenManager);
}

void Startling::traceFields(engine::JsonObject& o) {
  if (screenManager && screenManager->gameManager) {
    screenManager->gameManager->traceFields(o);
  } else {
    GameManager::traceNoGame(o);
  }
}

}  // namespace skyhop
