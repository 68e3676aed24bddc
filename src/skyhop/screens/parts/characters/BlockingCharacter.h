#pragma once

#include <memory>

#include "skyhop/screens/parts/characters/MainCharacterCode.h"

namespace skyhop {

class Anim_LirraBlockNormal;

// A character in front of which Lirra's guard holds: the flier passes with
// its velocity untouched and the guard ends with the block cut-in.
class BlockingCharacter : public MainCharacterCode {
 public:
  using MainCharacterCode::MainCharacterCode;

  void doBlock(double vx, double vy, double pos) override;
  void reset() override;

  std::shared_ptr<Anim_LirraBlockNormal> blockAnimation;

 protected:
  // Adds the block cut-in; called right after the standing image.
  void addBlockAnimation();

 private:
  void blockMoviePlayed();
};

}  // namespace skyhop
