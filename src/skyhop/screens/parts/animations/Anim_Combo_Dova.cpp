/*
 * Holds the numbers that set Dova's combo apart and passes them on twice: to the script builder,
 * which turns them into a table, and to the ComboCutin base, which receives them directly. Both
 * uses read the same static object, so they cannot drift apart.
 */
#include "skyhop/screens/parts/animations/Anim_Combo_Dova.h"

namespace skyhop {

// table() and member() are static, so calling them before the base is constructed is fine.
Anim_Combo_Dova::Anim_Combo_Dova(GameManager& gm) : ComboCutin(gm, table(), member()) {}

const cutin::ComboMember& Anim_Combo_Dova::member() {
  static const cutin::ComboMember m{.dovaAtBack = true,
                                    .hopStep = 5,
                                    .hopHeight = 275,
                                    .runFromX = -400,
                                    .runFromY = -150,
                                    .loopingLeap = true,
                                    .fallFrames = 22,
                                    .fallWidth = 150,
                                    .pictureTargetX = 275,
                                    // 30 units in 17 frames
                                    .glideDrift = 1.764706,
                                    .shakeFrame = 5};
  return m;
}

const cutin::CutinScript& Anim_Combo_Dova::table() {
  static const cutin::CutinScript script = cutin::comboScript(member());
  return script;
}

}  // namespace skyhop
