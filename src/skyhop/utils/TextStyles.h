#pragma once

#include "engine/core/TextStyle.h"

namespace skyhop {

// Every size of text the game draws on its stage, with the letters written at
// it: the title and results, the meters, the aerial gauge and the launch's
// target. The renderer makes these glyphs while the game loads, so no frame of
// play waits on the font. A field drawn at a size missing here still shows,
// scaled from the next size up; the styles test finds it.
const engine::TextStyles& textStyles();

}  // namespace skyhop
