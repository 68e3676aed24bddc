#pragma once

#include "skyhop/screens/parts/animations/CutinScript.h"

namespace skyhop::cutin {

// The launcher's strike in mid-air. Written once as the downward strike; the
// upward one is the same turned over about the horizontal axis for the bike
// and the boost panel, with its own start sound.
const CutinScript& aerialDownScript();
const CutinScript& aerialUpScript();

}  // namespace skyhop::cutin
