#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/Node.h"

namespace engine {
class Image;
}

namespace skyhop {

class SpriteManager;

// One of the HUD's two buttons: its grey, pressed and white pictures stacked
// in that order (white on top), one of them shown at a time. Disabled it shows
// grey and takes no touches; the owner decides what a touch does.
class HudButton : public engine::Node {
 public:
  enum class Look { Grey, Pressed, White };

  // Fetches "<key>_grijs", "<key>_down" and "<key>_wit".
  HudButton(SpriteManager& sprites, const std::string& key);

  void enable();   // white, touchable
  void disable();  // grey, untouchable
  bool enabled() const { return enabled_; }

  // Changes the picture only; a grey look while enabled is the paused pause button.
  void show(Look look);
  Look look() const { return look_; }

 private:
  std::array<std::shared_ptr<engine::Image>, 3> images_;  // indexed by Look
  Look look_ = Look::Grey;
  bool enabled_ = false;
};

}  // namespace skyhop
