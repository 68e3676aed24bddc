/*
 * Gives PairCharacter the figures and cut-ins for Halde's side of the pair. The constructor builds
 * the cut-ins hidden, so a hit only has to show and start one. Special and combo end in
 * crashMoviePlayed, while nothing waits for the end of the plain crash.
 */
#include "skyhop/screens/parts/characters/Character_Halde.h"

#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/animations/Anim_Combo_Halde.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Halde.h"
#include "skyhop/screens/parts/animations/Anim_Special_Halde.h"

namespace skyhop {

// Own and partner flag mirror Dova's constructor; the two have to stay crosswise for the pair to
// find each other. The plain hit is 10 at 45 degrees, the special 25 at 60.
Character_Halde::Character_Halde(GameManager& gm)
    : PairCharacter(gm, "Halde", 0.166667, 0.833333,
                    {.crashmaxX = 451.1, .blockmaxX = 245.8, .specialmaxX = 1051.1, .combomaxX = 714.3},
                    {.ownFlag = &GameManager::Halde,
                     .partnerFlag = &GameManager::Dova,
                     .partnerName = "Dova",
                     .power = 10,
                     .angle = 45,
                     .s_power = 25,
                     .s_angle = 60}) {
  addStandImage("halde_stand", 0);
  addBlockAnimation();
  crashAnimation = engine::make<Anim_Crash_Halde>(gm);
  crashAnimation->visible = false;
  addChild(crashAnimation);
  specialAnimation = engine::make<Anim_Special_Halde>(gm);
  specialAnimation->visible = false;
  addChild(specialAnimation);
  comboAnimation = engine::make<Anim_Combo_Halde>(gm);
  comboAnimation->visible = false;
  addChild(comboAnimation);
}

void Character_Halde::startCrashCutIn() {
  crashAnimation->visible = true;
  crashAnimation->startAnimation([] {});
}

// Her special raises combo as it starts (Dova's cut-in does that itself).
void Character_Halde::startSpecial(double p) {
  specialAnimation->visible = true;
  // The callback holds a bare this, so the character has to outlive a running cut-in.
  specialAnimation->startAnimation([this] { crashMoviePlayed(); }, p);
  gm.combo = true;
}

void Character_Halde::startComboCutIn(double p, int power, int angle) {
  comboAnimation->visible = true;
  // The hit's position, power and angle are left to the cut-in to use.
  comboAnimation->startAnimation([this] { crashMoviePlayed(); }, p, power, angle);
}

}  // namespace skyhop
