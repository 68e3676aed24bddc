/*
 * Builds a fixed row of portraits once and afterwards changes only what is visible. The
 * constructor adds the panel, then the icons, then their dark squares, then the two frame images,
 * so later children are drawn over earlier ones. updateSpecial() copies the flags of the
 * GameManager into visibility. A Slot value indexes icons_, shades_ and kPortraits alike, so their
 * orders must agree.
 */
#include "skyhop/screens/parts/special/SpecialController.h"

#include "engine/display/Image.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/characters/CharIcon.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop {

namespace {

struct Portrait {
  const char* key;
  uint32_t colour;
};

// In the order of the slots.
constexpr std::array<Portrait, 4> kPortraits = {{
    {"quenna_face", 0x00a000},
    {"vessa_face", 0xa00000},
    {"halde_face", 0x0000a0},
    {"Dova_face", 0xa0a000},
}};

std::shared_ptr<engine::Image> hangingFromTop(SpriteManager& sprites, const char* key) {
  auto img = sprites.fetchImage(key);
  img->pivotX = img->textureWidth() / 2;
  return img;
}

}  // namespace

SpecialController::SpecialController(GameManager& gm) : gm(gm) {
  SpriteManager& sprites = *gm.spriteManager;
  panel_ = engine::make<engine::Quad>(kPanelWidth, kPanelHeight, 0x000000);
  panel_->pivotX = kPanelWidth / 2;
  addChild(panel_);

  constexpr double size = CharIcon::kSize;
  for (size_t i = 0; i < kPortraits.size(); ++i) {
    // The middle of the indices 0 to 3 is 1.5, so the centres lie at -1.5, -0.5, 0.5 and 1.5 icon
    // sizes, even about x = 0.
    const double x = (static_cast<double>(i) - 1.5) * size;
    const double y = kIconTop + size / 2;
    icons_[i] = engine::make<CharIcon>(sprites.fetchImage(kPortraits[i].key), kPortraits[i].colour);
    icons_[i]->x = x;
    icons_[i]->y = y;
    shades_[i] = engine::make<engine::Quad>(size, size, 0x000000);
    shades_[i]->pivotX = shades_[i]->pivotY = size / 2;
    shades_[i]->x = x;
    shades_[i]->y = y;
    shades_[i]->setAlpha(kShade);
  }
  for (const auto& icon : icons_) addChild(icon);
  for (const auto& shade : shades_) addChild(shade);

  base_ = hangingFromTop(sprites, "base_mc");
  lirra_ = hangingFromTop(sprites, "lirra_mc");
  addChild(base_);
  addChild(lirra_);
  // Comes last because it touches the shades and both images, which must exist by then.
  updateSpecial();
}

bool SpecialController::armed(Slot s) const {
  switch (s) {
    case kQuenna:
      return gm.Quenna;
    case kVessa:
      return gm.Vessa;
    case kHalde:
      return gm.Halde;
    case kDova:
      return gm.Dova;
  }
  return false;
}

void SpecialController::updateSpecial() {
  lirra_->visible = gm.Lirra;
  base_->visible = !gm.Lirra;
  for (int s = kQuenna; s <= kDova; ++s)
    shades_[static_cast<size_t>(s)]->visible = !armed(static_cast<Slot>(s));
}

}  // namespace skyhop
