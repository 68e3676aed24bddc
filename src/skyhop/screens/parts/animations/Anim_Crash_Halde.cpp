/*
 * Gives the shared boost-crash script Halde's picture, his feet at (0, 100) and his crash sound;
 * the resulting table is built once and reused.
 */
#include "skyhop/screens/parts/animations/Anim_Crash_Halde.h"

#include "skyhop/screens/parts/animations/BoostCrashScript.h"
#include "skyhop/utils/SoundManager.h"

namespace skyhop {

Anim_Crash_Halde::Anim_Crash_Halde(GameManager& gm) : CutinAnimation(table(), Services::of(gm)) {}

const cutin::CutinScript& Anim_Crash_Halde::table() {
  static const cutin::CutinScript script = cutin::boostCrashScript(
      {.figureKey = "halde_pwn", .feetX = 0, .feetY = 100, .crashSound = &SoundManager::playCrashHalde});
  return script;
}

}  // namespace skyhop
