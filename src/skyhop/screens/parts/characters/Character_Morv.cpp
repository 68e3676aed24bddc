#include "skyhop/screens/parts/characters/Character_Morv.h"

#include <numbers>

#include "engine/display/Image.h"
#include "skyhop/Units.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop {

namespace {
constexpr double kOutOfView = 14;  // metres; the HUD's arrow shows it above
// Between these heights the zoom follows the height (75 at the lower, 20 at
// the upper), so the flier keeps one stage height there.
constexpr double kBandLow = 2.735043, kBandHigh = 10.25641;
constexpr double kBandStageHeight = 400 / 1.3;
}  // namespace

Character_Morv::Character_Morv(GameManager& gm) : fubar_(engine::make<engine::Node>()) {
  auto image = gm.spriteManager->fetchImage("morv_fubar");
  image->pivotX = image->textureWidth() / 2;
  image->pivotY = image->textureHeight() / 2;
  fubar_->addChild(image);
  makeRoomForChildren(1);
}

void Character_Morv::launch() {
  morv_fubar = fubar_;
  // Shown from the first flight step, which places it: in the frame of the
  // launch itself it would stand unzoomed, half under the ground line.
  morv_fubar->visible = false;
  addChild(morv_fubar);
}

double Character_Morv::layerY(double py, double scale) {
  if (kBandLow < py && py < kBandHigh) return -100 / scale * kBandStageHeight;
  return -py * kUnitsPerMetre;
}

void Character_Morv::moveIt(double py, int rot, double scale) {
  if (morv_fubar) {
    morv_fubar->rotation = rot * std::numbers::pi / 180;
    morv_fubar->visible = true;
  }
  if (py > kOutOfView) {
    visible = false;
    return;
  }
  y = layerY(py, scale);
  if (!hidden) visible = true;
}

}  // namespace skyhop
