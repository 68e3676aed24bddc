/*
 * Fills in what PairCharacter leaves open: the reach, powers and angles of Dova's hits, and the
 * three cut-ins that show them. The start methods only show and run a cut-in; none of them changes
 * the flight itself. The special and combo cut-ins report their end to crashMoviePlayed, the crash
 * cut-in reports to nobody.
 */
#include "skyhop/screens/parts/characters/Character_Dova.h"

#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/animations/Anim_Combo_Dova.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Dova.h"
#include "skyhop/screens/parts/animations/Anim_Special_Dova.h"

namespace skyhop {

// The flags are pointers to GameManager members, so shared pair code can reach them without
// knowing the character. Halde names the same two the other way round.
Character_Dova::Character_Dova(GameManager& gm)
    : PairCharacter(gm, "Dova", 0, 0.833333,
                    {.crashmaxX = 288.6, .blockmaxX = 245.8, .specialmaxX = 726.1, .combomaxX = 714.3},
                    {.ownFlag = &GameManager::Dova,
                     .partnerFlag = &GameManager::Halde,
                     .partnerName = "Halde",
                     .power = 11,
                     .angle = 70,
                     .s_power = 24,
                     .s_angle = 45}) {
  addStandImage("dova_stand", 0);
  addBlockAnimation();
  crashAnimation = engine::make<Anim_Crash_Dova>(gm);
  crashAnimation->visible = false;
  addChild(crashAnimation);
  specialAnimation = engine::make<Anim_Special_Dova>(gm);
  specialAnimation->visible = false;
  addChild(specialAnimation);
  comboAnimation = engine::make<Anim_Combo_Dova>(gm);
  comboAnimation->visible = false;
  addChild(comboAnimation);
}

void Character_Dova::startCrashCutIn() {
  crashAnimation->visible = true;
  crashAnimation->startAnimation([] {});
}

void Character_Dova::startSpecial(double p) {
  specialAnimation->visible = true;
  specialAnimation->startAnimation([this] { crashMoviePlayed(); }, p);
}

// Power and angle come from the caller and go on to the cut-in unchanged.
void Character_Dova::startComboCutIn(double p, int power, int angle) {
  comboAnimation->visible = true;
  comboAnimation->startAnimation([this] { crashMoviePlayed(); }, p, power, angle);
}

}  // namespace skyhop
