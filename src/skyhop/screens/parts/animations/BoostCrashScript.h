#pragma once

#include <string_view>

#include "skyhop/screens/parts/animations/CutinScript.h"

namespace skyhop::cutin {

// What a boost crash (Dova, Vessa, Halde) is made of besides the shared
// timeline: the knocked-down figure, where its feet stand, and the sound.
struct BoostCrashMember {
  std::string_view figureKey{};
  double feetX = 0, feetY = 0;
  SoundOp crashSound = nullptr;
};

// The character knocks the flier onwards; the callback is stored and never
// invoked.
CutinScript boostCrashScript(const BoostCrashMember& member);

}  // namespace skyhop::cutin
