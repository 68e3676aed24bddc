#pragma once

#include <memory>

#include "engine/core/Node.h"

namespace skyhop {

class GameManager;
class SoundManager;
class SpriteManager;

// Owns the one game screen and replaces it with a fresh one on every reset,
// inside the call that asks for it.
class ScreenManager : public engine::Node {
 public:
  ScreenManager(std::shared_ptr<SoundManager> soundManager, SpriteManager& spriteManager);
  ~ScreenManager() override;

  void addGame(bool first);
  void resetGame();
  void clear();

  std::shared_ptr<SoundManager> soundManager;
  SpriteManager& spriteManager;
  std::shared_ptr<GameManager> gameManager;

 private:
  void aTS();
  engine::Connection aTS_;

  std::shared_ptr<GameManager> currentContent;
  std::shared_ptr<engine::Node> mainContainer;
};

}  // namespace skyhop
