/*
 * Stacks three pictures and keeps picture, enabled flag and touchability in step through enable()
 * and disable(); a new button starts disabled.
 */
#include "skyhop/screens/parts/meters/HudButton.h"

#include "engine/display/Image.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop {

namespace {
constexpr double kScale = 0.75;
}

HudButton::HudButton(SpriteManager& sprites, const std::string& key)
    : images_{sprites.fetchImage(key + "_grijs"), sprites.fetchImage(key + "_down"),
              sprites.fetchImage(key + "_wit")} {
  for (const auto& image : images_) addChild(image);
  setScale(kScale);
  disable();
}

void HudButton::enable() {
  enabled_ = true;
  touchable = true;
  show(Look::White);
}

void HudButton::disable() {
  enabled_ = false;
  touchable = false;
  show(Look::Grey);
}

void HudButton::show(Look look) {
  look_ = look;
  // The pictures were fetched in the order of Look, so Pressed (1) shows images_[1] and hides the
  // other two.
  for (size_t i = 0; i < images_.size(); ++i) images_[i]->visible = i == static_cast<size_t>(look);
}

}  // namespace skyhop
