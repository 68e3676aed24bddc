#pragma once

#include <memory>

#include "engine/core/Node.h"
#include "skyhop/screens/parts/characters/FrameCounter.h"

namespace skyhop {

class Anim_AerialDown;
class Anim_AerialUp;
class GameManager;

// The launcher. Hidden in flight until an aerial hit: after a wind-up of ten
// flight steps she appears where the flier stands, plays the aerial cut-in
// and gives the flier its aerial boost at the cut-in's hit frame.
class Character_Bexa : public engine::Node {
 public:
  explicit Character_Bexa(GameManager& gm);

  void doAerial(bool upper, double px, double py);
  void moveIt(double px, double leftBound);

  std::shared_ptr<Anim_AerialUp> upAnimation;
  std::shared_ptr<Anim_AerialDown> downAnimation;
  double px = 0;  // course position she is drawn at
  bool upper = false;
  bool flyGirl = false;
  int movecount = 0;
  FrameCounter ef{*this};
  int count() const { return ef.count; }

 private:
  void moveIt2();
  void startAerial();
  void aerialAnimationEnd();

  GameManager& gm;
};

}  // namespace skyhop
