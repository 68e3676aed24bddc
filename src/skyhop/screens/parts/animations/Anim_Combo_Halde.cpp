/*
 * Supplies Halde's variant of the shared combo as a parameter set. The table is generated from it
 * once, and the base gets the same set beside the table, so a number changed in member() reaches
 * both.
 */
#include "skyhop/screens/parts/animations/Anim_Combo_Halde.h"

namespace skyhop {

Anim_Combo_Halde::Anim_Combo_Halde(GameManager& gm) : ComboCutin(gm, table(), member()) {}

const cutin::ComboMember& Anim_Combo_Halde::member() {
  static const cutin::ComboMember m{.dovaAtBack = false,
                                    .hopStep = 8.75,
                                    .hopHeight = 175,
                                    .runFromX = -375,
                                    .runFromY = -125,
                                    .loopingLeap = false,
                                    .fallFrames = 21,
                                    .fallWidth = 125,
                                    .pictureTargetX = 250,
                                    // 55 units in 17 frames
                                    .glideDrift = 3.235294,
                                    .shakeFrame = 50};
  return m;
}

const cutin::CutinScript& Anim_Combo_Halde::table() {
  // Calling member() here completes its static before this one, whichever of the two functions is
  // used first.
  static const cutin::CutinScript script = cutin::comboScript(member());
  return script;
}

}  // namespace skyhop
