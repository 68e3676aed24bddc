#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/display/TextField.h"

namespace skyhop {

// A meter text drawn twice in bold "Arial Black": a black copy one unit right
// and down, and the white copy on top of it, so the black one reads as a shadow.
// The object's origin is the white copy's top left corner.
class ShadowText : public engine::Node {
 public:
  static constexpr uint32_t kShadow = 0x000000;
  static constexpr uint32_t kWhite = 0xffffff;

  ShadowText(double width, double height, const std::string& text, double fontSize, engine::HAlign align);

  // Both copies.
  void setText(const std::string& text);
  const std::string& text() const { return front_->text(); }

  // Only the front copy changes colour; the shadow stays black.
  void setColor(uint32_t color) { front_->color = color; }
  uint32_t color() const { return front_->color; }

  const engine::TextField& front() const { return *front_; }
  const engine::TextField& shadow() const { return *shadow_; }

 private:
  std::shared_ptr<engine::TextField> shadow_;
  std::shared_ptr<engine::TextField> front_;
};

}  // namespace skyhop
