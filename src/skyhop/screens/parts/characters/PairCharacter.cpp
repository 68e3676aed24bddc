/*
 * Plays the reactions of two linked characters, with their differences held in two Pair tables.
 * Being placed right after the partner raises the partner's flag in the game manager; a crash on
 * that partner then opens the prompt instead of boosting. A confirmed prompt calls doCrash again
 * with special set, which leaves a combo pending for a later hit, while a failed one gives the
 * plain crash. The flags behind ownFlag and partnerFlag are shared between the two, so stand()
 * raises them and pass() or the prompt lowers them.
 */
#include "skyhop/screens/parts/characters/PairCharacter.h"

#include "engine/display/Image.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/animations/Anim_Combo_Dova.h"
#include "skyhop/screens/parts/animations/Anim_Combo_Halde.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Dova.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Halde.h"
#include "skyhop/screens/parts/animations/Anim_LirraBlockNormal.h"
#include "skyhop/screens/parts/animations/Anim_Special_Dova.h"
#include "skyhop/screens/parts/animations/Anim_Special_Halde.h"

namespace skyhop {

namespace {

// Gives each cut-in a plain function with the base type as its result, so that its address fits
// the pointers in Pair.
template <class Cutin, class As>
std::shared_ptr<As> make(GameManager& gm) {
  return engine::make<Cutin>(gm);
}

}  // namespace

const PairCharacter::Pair PairCharacter::Dova{
    .charName = "Dova",
    .hitX = 0,
    .hitY = 0.833333,
    .extents = {.crashmaxX = 288.6, .blockmaxX = 245.8, .specialmaxX = 726.1, .combomaxX = 714.3},
    .standKey = "dova_stand",
    .ownFlag = &GameManager::Dova,
    .partnerFlag = &GameManager::Halde,
    .partnerName = "Halde",
    .power = 11,
    .angle = 70,
    .s_power = 24,
    .s_angle = 45,
    .crashCutin = &make<Anim_Crash_Dova, CutinAnimation>,
    .specialCutin = &make<Anim_Special_Dova, PairSpecialCutin>,
    .comboCutin = &make<Anim_Combo_Dova, ComboCutin>,
};

// Her hitX shifts the hit window forward: it spans 0.333333 m before her position to 0.666667 m
// after it, where Dova's is even at 0.5 m each way.
const PairCharacter::Pair PairCharacter::Halde{
    .charName = "Halde",
    .hitX = 0.166667,
    .hitY = 0.833333,
    .extents = {.crashmaxX = 451.1, .blockmaxX = 245.8, .specialmaxX = 1051.1, .combomaxX = 714.3},
    .standKey = "halde_stand",
    .ownFlag = &GameManager::Halde,
    .partnerFlag = &GameManager::Dova,
    .partnerName = "Dova",
    .power = 10,
    .angle = 45,
    .s_power = 25,
    .s_angle = 60,
    .crashCutin = &make<Anim_Crash_Halde, CutinAnimation>,
    .specialCutin = &make<Anim_Special_Halde, PairSpecialCutin>,
    .comboCutin = &make<Anim_Combo_Halde, ComboCutin>,
};

PairCharacter::PairCharacter(GameManager& gm, const Pair& pair)
    : BlockingCharacter(gm, pair.charName, pair.hitX, pair.hitY, pair.extents), pair(pair) {
  // Must be added before the cut-ins: crashMoviePlayed starts at index 1 to leave the standing
  // image alone.
  addStandImage(pair.standKey, 0);
  addBlockAnimation();
  crashAnimation = pair.crashCutin(gm);
  specialAnimation = pair.specialCutin(gm);
  comboAnimation = pair.comboCutin(gm);
  for (const auto& cutin : {crashAnimation, std::static_pointer_cast<CutinAnimation>(specialAnimation),
                            std::static_pointer_cast<CutinAnimation>(comboAnimation)}) {
    cutin->visible = false;
    addChild(cutin);
  }
}

bool PairCharacter::promptArmed() const { return gm.*pair.ownFlag; }

// lastchara still names the character placed 10 m before this one.
void PairCharacter::stand() {
  // An answer read after pass() can set this with no later pass() to clear it, so each placement
  // starts afresh.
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
    // Lowered first, so the answer's own call of doCrash gets past this branch instead of opening
    // another prompt.
    gm.*pair.ownFlag = false;
    prepareSpecial();
    return;
  }
  standImage->visible = false;
  if (special) {
    specialAnimation->visible = true;
    specialAnimation->startAnimation([this] { crashMoviePlayed(); }, p);
    // Dova's cut-in raises the combo itself, on its first frame.
    if (!specialAnimation->raisesCombo()) gm.combo = true;
    comboFromHere = true;
    gm.slowDown(1000, 0);
  } else {
    crashAnimation->visible = true;
    // The empty callback means crashMoviePlayed does not run here, unlike after the special and
    // combo cut-ins.
    crashAnimation->startAnimation([] {});
    gm.boost(pair.power, pair.angle);
    gm.slowDown2(25, 1);
  }
}

void PairCharacter::doCombo(double p) {
  standImage->visible = false;
  gm.Quenna = true;
  comboAnimation->visible = true;
  comboAnimation->startAnimation([this] { crashMoviePlayed(); }, p, pair.s_power, pair.s_angle);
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
