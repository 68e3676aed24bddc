#include "skyhop/screens/parts/characters/Character_Dova.h"

#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Dova.h"

namespace skyhop {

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
}

void Character_Dova::startCrashCutIn() {
  crashAnimation->visible = true;
  crashAnimation->startAnimation([] {});
}

}  // namespace skyhop
