/*
 * Swaps game screens: the first arrival on the stage builds one that opens on the title, and each
 * reset tears the old one down before building another that goes straight into play.
 */
#include "skyhop/screens/ScreenManager.h"

#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/utils/SoundManager.h"

namespace skyhop {

ScreenManager::ScreenManager(std::shared_ptr<SoundManager> soundManager, SpriteManager& spriteManager)
    : soundManager(std::move(soundManager)),
      spriteManager(spriteManager),
      mainContainer(engine::make<engine::Node>()) {
  aTS_ = onAddedToStage([this] { aTS(); });
}

ScreenManager::~ScreenManager() = default;

void ScreenManager::aTS() {
  addChild(mainContainer);
  addGame(true);
}

void ScreenManager::addGame(bool first) {
  clear();
  auto game = engine::make<GameManager>(
      soundManager, spriteManager, [this] { resetGame(); }, first);
  gameManager = game;
  currentContent = game;
  mainContainer->addChild(game);
  soundManager->stopTune();
}

void ScreenManager::resetGame() { addGame(false); }

void ScreenManager::clear() {
  // Null until a game has been added. On a reset the old game is still inside its own reset() and
  // outlives this call only through the reference it keeps to itself.
  if (currentContent) currentContent->destroy();
  mainContainer->removeChildren();
  // Both pointers share one game, so both must let go before it can be freed.
  currentContent.reset();
  gameManager.reset();
  if (engine::Platform* platform = engine::Runtime::current().platform) platform->requestGarbageCollection();
}

}  // namespace skyhop
