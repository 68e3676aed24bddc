#include "skyhop/screens/parts/characters/PairCharacter.h"

#include "engine/display/Image.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/animations/Anim_LirraBlockNormal.h"

namespace skyhop {

PairCharacter::PairCharacter(GameManager& gm, std::string charName, double hitX, double hitY, Extents extents,
                             Pair pair)
    : BlockingCharacter(gm, std::move(charName), hitX, hitY, extents), pair(pair) {}

bool PairCharacter::promptArmed() const { return gm.*pair.ownFlag; }

// lastchara still names the character placed 10 m before this one.
void PairCharacter::stand() {
  comboFromHere = false;
  if (gm.lastchara == pair.partnerName) gm.*pair.partnerFlag = true;
}

// Flown past while a combo is pending: the combo will not come here. After a
// paused special the flier can pass its owner after the hand-back.
void PairCharacter::pass() {
  gm.*pair.ownFlag = false;
  if (gm.combo && !comboFromHere) gm.comboMissed();
  comboFromHere = false;
}

void PairCharacter::doCrash(double, double, double p, bool special) {
  gm.Quenna = true;
  if (promptArmed()) {
    gm.*pair.ownFlag = false;
    prepareSpecial();
    return;
  }
  standImage->visible = false;
  if (special) {
    startSpecial(p);
    comboFromHere = true;
    gm.slowDown(1000, 0);
  } else {
    startCrashCutIn();
    gm.boost(pair.power, pair.angle);
    gm.slowDown2(25, 1);
  }
}

void PairCharacter::doCombo(double p) {
  standImage->visible = false;
  gm.Quenna = true;
  startComboCutIn(p, pair.s_power, pair.s_angle);
}

// The completion of the special and combo cut-ins: every reaction cut-in
// (all children after the standing image, the block one aside) goes.
void PairCharacter::crashMoviePlayed() {
  for (int i = 1; i < numChildren(); ++i) {
    const auto& c = childAt(i);
    if (c.get() != blockAnimation.get()) c->visible = false;
  }
}

}  // namespace skyhop
