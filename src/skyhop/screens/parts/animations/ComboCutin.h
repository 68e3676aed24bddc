#pragma once

#include "skyhop/screens/parts/animations/TakeoverCutin.h"

namespace skyhop {

namespace cutin {

// What tells the two combos apart; everything else is one scene. Dova always
// hops and Halde always runs in, leaps and falls.
struct ComboMember {
  bool dovaAtBack = true;             // the figure drawn first sits 90 below its holder, the other 45
  double hopStep = 0;                 // Dova's hop: units forward per frame
  double hopHeight = 0;               // and its peak
  double runFromX = 0, runFromY = 0;  // where Halde runs in from, to (0, 0)
  bool loopingLeap = false;           // her leap turns a loop, else it is straight
  int fallFrames = 0;                 // her fall from (350, -300) to the ground
  double fallWidth = 0;
  double pictureTargetX = 0;  // the flier picture's goal for frame 24, at a height of 300
  double glideDrift = 0;      // the picture's drift to the right during the glide
  int shakeFrame = 0;         // right after that frame's sound
};

CutinScript comboScript(const ComboMember& member);

// The loop in the partners' leaps, as an offset from the straight path at
// t from 0 to 1: a circle about a centre 25 left of and 75 above the path,
// which it leaves at t = 0 and rejoins at t = 1.
double loopX(double t);
double loopY(double t);

}  // namespace cutin

// A combo of the two partners. It takes the flight over: the flier is drawn
// as a spinning picture, lifted at frame 27 to glide in slow motion to a
// point ahead of the owner, and handed back at frame 43 with the velocity
// held when the partner's special began plus the owner's boost.
class ComboCutin : public TakeoverCutin {
 public:
  static constexpr int kTakeOver = 27, kHandBack = 43, kLastFrame = 61;
  // The glide: to kGlideAhead metres beyond the owner at kLiftTo metres,
  // planned for 17 flight steps of 0.002 s.
  static constexpr double kGlideAhead = 2.166667, kLiftTo = 2.333333, kGlideTime = 0.034;

  // `px`: the owner's course position; `power` and `angle` (degrees): the
  // boost added at the hand-back.
  void startAnimation(Callback callback, double px, double power, double angle);

 protected:
  ComboCutin(GameManager& gm, const cutin::CutinScript& script, const cutin::ComboMember& member);
  void takeOver() override;
  bool handBack() override;
  void ownHook(int id) override;

 private:
  void opening();

  const cutin::ComboMember& member;
  double px = 0, power = 0, angle = 0;
};

}  // namespace skyhop
