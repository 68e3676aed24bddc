/*
 * Supplies the data of one pair special in which the figure runs ahead, rises and loops once
 * before landing. The member record goes both to the base class and into the script, so the two
 * agree on the hand-back and last frames. Unlike Dova's record, this one neither raises the combo
 * nor gives gravity back.
 */
#include "skyhop/screens/parts/animations/Anim_Special_Halde.h"

#include "skyhop/screens/parts/animations/ComboCutin.h"

namespace skyhop {

using namespace cutin;
using enum Prop;

Anim_Special_Halde::Anim_Special_Halde(GameManager& gm) : PairSpecialCutin(gm, table(), member()) {}

const PairSpecialMember& Anim_Special_Halde::member() {
  static const PairSpecialMember m{.handBack = kHandBack,
                                   .lastFrame = kLastFrame,
                                   .hidesFlierAtStart = false,
                                   .raisesCombo = false,
                                   .glideAhead = 700,
                                   .glideSteps = 41,
                                   .pictureX = 550,
                                   .pictureXFrames = 41,
                                   .pictureRise = 100,
                                   .pictureRiseFrames = 41,
                                   .turn = 5,
                                   .handBackVY = 1,
                                   .gravityBack = false,
                                   .rotExtra = 0};
  return m;
}

// Paths get k, the frame number less one.
const CutinScript& Anim_Special_Halde::table() {
  // The three stretches join up: X reaches 400 at frame 13, where k is 12, Y reaches -125 at frame
  // 24, and the leap starts from that point. Its fraction (k - 23) / 11.0 is 1/11 at frame 25 and
  // 1 at frame 35, where the turn is a full 360 degrees. Moving the end of one stretch means
  // changing the start values of the next.
  static const CutinScript script = pairSpecialScript(
      member(),
      {.figureKey = "halde_pwn",
       .figureBelow = 45,
       .splashX = {175, 275, 375},
       .splashY = {-100, -100, -100},
       .againX = 625,
       .againY = -100,
       .boostShift = 300,
       .blastShift = 400},
      {
          path(frames(1, 13), "figure", X, [](int k) { return k / 12.0 * 400; }),
          path(frames(14, 24), "figure", Y, [](int k) { return -(k - 12) / 11.0 * 125; }),
          // A looping leap with one full turn, landing at (575, 0) to stay.
          path(frames(25, 35), "figure", X,
               [](int k) { return 400 + 175 * ((k - 23) / 11.0) + loopX((k - 23) / 11.0); }),
          path(frames(25, 35), "figure", Y,
               [](int k) { return -125 + 125 * ((k - 23) / 11.0) + loopY((k - 23) / 11.0); }),
          path(frames(25, 35), "figure", Rotation, [](int k) { return 360 * ((k - 23) / 11.0); }),
      },
      {
          add(at(3), "morv", X, 50),
          add(at(7), "morv", X, 25),
          add(at(11), "morv", X, 25),
          add(at(15), "morv", X, 25),
          add(at(36), "morv", X, 25),
      });
  return script;
}

}  // namespace skyhop
