#pragma once

#include "skyhop/screens/parts/animations/TakeoverCutin.h"

namespace skyhop {

// Quenna's special: instead of catching the flier she calls the others in.
// Vessa, Halde and Dova strike its picture up out of view, Quenna looks up
// puzzled, and the flier drops back onto her and is sent on. The cut-in
// takes the flight over: the flier figure is hidden throughout, glides
// towards Quenna from frame 67 so that the view centres on the scene, and
// is handed back at frame 112.
class Anim_Special_Quenna : public TakeoverCutin {
 public:
  static constexpr int kTakeOver = 67, kHandBack = 112, kLastFrame = 142;
  // The glide is planned for this many flight steps of kGlideStep seconds.
  static constexpr double kGlideSteps = 39, kGlideStep = 0.01;
  static constexpr int kGlideCount = 50;
  // Where the flier comes back, beyond and above where it glided to.
  static constexpr double kHandBackLift = 0.3;

  explicit Anim_Special_Quenna(GameManager& gm);
  static const cutin::CutinScript& table();

  // `px`: the owner's position on the course, in metres.
  void startAnimation(Callback callback, double px);

 protected:
  void takeOver() override;
  bool handBack() override;

 private:
  double px = 0;
};

}  // namespace skyhop
