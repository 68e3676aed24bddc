#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/app/KeyTouches.h"
#include "engine/core/Node.h"
#include "engine/core/Stage.h"

namespace engine {

enum class Key { Back, Other };

// What the app offers the game's entry object: the device screen with its
// lifecycle, and the GPU layer (the stage) above which an ordinary display
// list (the overlay, in window pixels) is drawn.
class AppHost {
 public:
  virtual ~AppHost() = default;

  // The GPU layer's stage, of the size the app was described with, and its
  // viewport.
  virtual Stage& stage() = 0;
  // Frames run only while the layer is started.
  virtual void startLayer() = 0;
  virtual void stopLayer() = 0;
  virtual bool layerRunning() const = 0;

  // The ordinary display list above the stage, in window pixels.
  virtual Node& overlay() = 0;

  // The device screen in pixels.
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;

  // The player has turned the sound off (the mute key); onMuteChange tells
  // of every change.
  virtual bool soundMuted() const { return false; }
  std::function<void()> onMuteChange;

  // Lifecycle notifications; set by the game.
  std::function<void()> onResize;
  std::function<void()> onActivate;
  std::function<void()> onDeactivate;
  std::function<void(Key)> onKey;
  std::function<void()> onExit;

  // Keys that stand in for the finger; the game says which.
  std::vector<KeyTouch> keyTouches;
};

}  // namespace engine
