/*
 * Fills in the shared boost-crash script with Dova's picture, her feet at (0, 90) and her crash
 * sound, and keeps the finished table for later plays.
 */
#include "skyhop/screens/parts/animations/Anim_Crash_Dova.h"

#include "skyhop/screens/parts/animations/BoostCrashScript.h"
#include "skyhop/utils/SoundManager.h"

namespace skyhop {

Anim_Crash_Dova::Anim_Crash_Dova(GameManager& gm) : CutinAnimation(table(), Services::of(gm)) {}

const cutin::CutinScript& Anim_Crash_Dova::table() {
  static const cutin::CutinScript script = cutin::boostCrashScript(
      {.figureKey = "dova_pwn", .feetX = 0, .feetY = 90, .crashSound = &SoundManager::playCrashDova});
  return script;
}

}  // namespace skyhop
