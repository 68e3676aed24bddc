#include "skyhop/screens/parts/characters/Character_Bexa.h"

#include "skyhop/Units.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/animations/Anim_AerialDown.h"
#include "skyhop/screens/parts/animations/Anim_AerialUp.h"

namespace skyhop {

namespace {
constexpr int kWindUpSteps = 10;
constexpr int kHitFrame = 27;  // the cut-in's strike
}  // namespace

Character_Bexa::Character_Bexa(GameManager& gm) : gm(gm) {
  visible = false;
  upAnimation = engine::make<Anim_AerialUp>(*gm.spriteManager, *gm.soundManager, *gm.back_Effects);
  downAnimation = engine::make<Anim_AerialDown>(*gm.spriteManager, *gm.soundManager, *gm.back_Effects);
  addChild(upAnimation);
  addChild(downAnimation);
}

void Character_Bexa::doAerial(bool up, double, double) {
  visible = true;
  upper = up;
  flyGirl = true;
  movecount = 0;
  gm.hitenabled = false;
  gm.slowDown(1000, 0);
}

void Character_Bexa::moveIt(double flierPx, double) {
  x = (px - flierPx) * kUnitsPerMetre;
  moveIt2();
}

// The wind-up counts flight steps, so it waits while the flight is paused.
void Character_Bexa::moveIt2() {
  if (!flyGirl) return;
  if (++movecount == kWindUpSteps) startAerial();
}

void Character_Bexa::startAerial() {
  // She stays where the flier is now; the flier moves on without her.
  px = gm.getPX();
  x = 0;
  y = -gm.getPY() * kUnitsPerMetre;
  flyGirl = false;
  auto done = [this] { aerialAnimationEnd(); };
  if (upper) {
    upAnimation->startAnimation(done);
  } else {
    downAnimation->startAnimation(done);
  }
  ef.start([this](int n) {
    if (n != kHitFrame) return;
    gm.aerialboost();
    gm.slowDown2(35, 1);
    ef.stop();
  });
}

void Character_Bexa::aerialAnimationEnd() {
  visible = false;
  gm.resetAerial();
}

}  // namespace skyhop
