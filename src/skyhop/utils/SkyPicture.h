#pragma once

#include "engine/core/Node.h"

namespace skyhop {

class SpriteManager;

// The sky: the "Sky" gradient with the clouds over it, in the gradient's own
// units, in one holder. The clouds are pictures of their own, baked as dense
// as their largest drawing needs, so that they stay sharp where the sky is
// drawn twice its size or stretched.
engine::NodePtr skyPicture(const SpriteManager& sprites);

// Scales a sky from skyPicture() to cover w x h.
void stretchSky(engine::Node& sky, double w, double h);

}  // namespace skyhop
