#pragma once

#include "skyhop/screens/parts/animations/TakeoverCutin.h"

namespace skyhop {

// Vessa's special: she summons a sword that swings down to the ground,
// splits into three ninja copies that dash ahead, and bursts and two
// explosions send the flier on. The flier stays in view: it hangs at a
// fixed height, glides from frame 65 to a point just ahead of her and is
// handed back at frame 109.
class Anim_Special_Vessa : public TakeoverCutin {
 public:
  static constexpr int kGlide = 64, kHandBack = 109, kLastFrame = 128;
  // The flier hangs 100 units up from the start, and glides to 275 units
  // beyond her in this many flight steps of kGlideStep seconds.
  static constexpr double kHangHeight = 0.666667;
  static constexpr double kGlideEnd = 275, kGlideSteps = 45, kGlideStep = 0.01;

  explicit Anim_Special_Vessa(GameManager& gm);
  static const cutin::CutinScript& table();

  // `px`: the owner's position on the course, in metres.
  void startAnimation(Callback callback, double px);

 protected:
  void takeOver() override;
  bool handBack() override;
  void ownHook(int id) override;

 private:
  double px = 0;
};

}  // namespace skyhop
