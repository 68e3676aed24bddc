/*
 * Plays the block cut-in beside the standing image, which doBlock leaves on view. The subclass has
 * to call addBlockAnimation first, since doBlock uses the node it makes.
 */
#include "skyhop/screens/parts/characters/BlockingCharacter.h"

#include "engine/display/Image.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/animations/Anim_LirraBlockNormal.h"

namespace skyhop {

void BlockingCharacter::addBlockAnimation() {
  blockAnimation = engine::make<Anim_LirraBlockNormal>(*gm.spriteManager, *gm.soundManager);
  blockAnimation->visible = false;
  addChild(blockAnimation);
}

void BlockingCharacter::reset() { standImage->visible = true; }

void BlockingCharacter::doBlock(double, double, double) {
  blockAnimation->visible = true;
  blockAnimation->startAnimation([this] { blockMoviePlayed(); });
  gm.slowDown2(25, 1);
}

void BlockingCharacter::blockMoviePlayed() {
  // The guard flag falls when the cut-in ends, not at the hit.
  gm.Lirra = false;
  blockAnimation->visible = false;
}

}  // namespace skyhop
