#pragma once

#include <string_view>
#include <vector>

#include "skyhop/screens/parts/animations/TakeoverCutin.h"

namespace skyhop {

namespace cutin {

// What tells the two partners' specials apart besides their own rows.
struct PairSpecialMember {
  int handBack = 0, lastFrame = 0;
  bool hidesFlierAtStart = false;  // else at the takeover, right after the hold
  bool raisesCombo = false;        // else the owner raises it
  // The glide: this many units ahead of the owner in so many steps of 0.01 s.
  double glideAhead = 0;
  int glideSteps = 0;
  // The flier picture heads for x = pictureX in pictureXFrames frames and up
  // to pictureRise in pictureRiseFrames, turning `turn` degrees a frame.
  double pictureX = 0;
  int pictureXFrames = 0;
  double pictureRise = 0;
  int pictureRiseFrames = 0;
  double turn = 0;
  // The hand-back: forward at 30 m/s and this upward, gravity back or not,
  // the flier turned as the picture plus rotExtra.
  double handBackVY = 0;
  bool gravityBack = false;
  int rotExtra = 0;
};

// Where the decorations stand: the three splashes, the first one's second
// showing, and how far right the two texts are shifted.
struct PairSpecialLook {
  std::string_view figureKey{};
  double figureBelow = 0;
  double splashX[3]{}, splashY[3]{};
  double againX = 0, againY = 0;
  double boostShift = 0, blastShift = 0;
};

// The shared scene around the owner's figure ("figure") and the flier
// picture ("morv"); `figureRows` move the figure and `pictureRows` give the
// picture's key-frame changes, both before the counter advances.
CutinScript pairSpecialScript(const PairSpecialMember& member, const PairSpecialLook& look,
                              std::vector<Rule> figureRows, std::vector<Rule> pictureRows);

}  // namespace cutin

// The special of Dova or Halde. It holds the velocity of the hit for the
// partner's combo, lets the hidden flier glide without gravity to a point
// ahead of the owner while a spinning picture of it is carried along, and
// hands the flight back where the picture is, at 30 m/s towards the partner.
class PairSpecialCutin : public TakeoverCutin {
 public:
  static constexpr double kGlideStep = 0.01;
  static constexpr double kHandBackVX = 30;

  // `px`: the owner's course position.
  void startAnimation(Callback callback, double px);
  // Else the owner raises the combo as the special starts.
  bool raisesCombo() const { return member.raisesCombo; }

 protected:
  PairSpecialCutin(GameManager& gm, const cutin::CutinScript& script, const cutin::PairSpecialMember& member);
  void takeOver() override;
  bool handBack() override;

 private:
  const cutin::PairSpecialMember& member;
  double px = 0;
};

}  // namespace skyhop
