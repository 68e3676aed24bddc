#pragma once

#include <array>
#include <memory>

#include "engine/core/Node.h"

namespace engine {
class Image;
class Quad;
}  // namespace engine

namespace skyhop {

class CharIcon;
class GameManager;

// The roster of armed specials: a portrait per character with a special,
// shaded while it is not armed, and a frame that shows Lirra while she
// guards the flier.
class SpecialController : public engine::Node {
 public:
  // The four, in the roster's order from left to right.
  enum Slot { kQuenna, kVessa, kHalde, kDova };
  static constexpr double kPanelWidth = 125, kPanelHeight = 45;
  static constexpr double kIconTop = 16;
  static constexpr double kShade = 0.8;

  explicit SpecialController(GameManager& gm);

  // Every flight step.
  void updateSpecial();

  const engine::Quad& panel() const { return *panel_; }
  const CharIcon& icon(Slot s) const { return *icons_[s]; }
  const engine::Quad& shade(Slot s) const { return *shades_[s]; }
  const engine::Image& baseImage() const { return *base_; }
  const engine::Image& lirraImage() const { return *lirra_; }

 private:
  bool armed(Slot s) const;

  GameManager& gm;
  std::shared_ptr<engine::Quad> panel_;
  std::array<std::shared_ptr<CharIcon>, 4> icons_;
  std::array<std::shared_ptr<engine::Quad>, 4> shades_;  // greyQuenna, greyVessa, greyHalde, greyDova
  std::shared_ptr<engine::Image> base_, lirra_;
};

}  // namespace skyhop
