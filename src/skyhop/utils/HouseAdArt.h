#pragma once

#include "engine/core/Node.h"
#include "engine/services/Ads.h"

namespace skyhop {

class SpriteManager;

// Our own ads, promoting the edition without ads, drawn from the game's
// pictures: a banner of the standard size and a full-screen ad on the
// 700 x 400 stage.
namespace houseadart {

engine::NodePtr makeBanner(const SpriteManager& sprites);
engine::NodePtr makeFullScreen(const SpriteManager& sprites);

// The art for the ads service; `sprites` must have loaded and outlive it.
engine::HouseArt art(const SpriteManager& sprites);

}  // namespace houseadart
}  // namespace skyhop
