/*
 * Passes Vessa's picture, her feet at (0, 20) and her crash sound to the shared boost-crash
 * script, whose table is made on first use and then kept.
 */
#include "skyhop/screens/parts/animations/Anim_Crash_Vessa.h"

#include "skyhop/screens/parts/animations/BoostCrashScript.h"
#include "skyhop/utils/SoundManager.h"

namespace skyhop {

Anim_Crash_Vessa::Anim_Crash_Vessa(GameManager& gm) : CutinAnimation(table(), Services::of(gm)) {}

const cutin::CutinScript& Anim_Crash_Vessa::table() {
  static const cutin::CutinScript script = cutin::boostCrashScript(
      {.figureKey = "vessa_pwn", .feetX = 0, .feetY = 20, .crashSound = &SoundManager::playCrashVessa});
  return script;
}

}  // namespace skyhop
