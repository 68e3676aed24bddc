/*
 * Supplies the data of one pair special: a member record with the hand-back and glide numbers, and
 * a script with the paths of the figure and of the flier picture. The table is built from the same
 * record the constructor gives to the base class, so both work from the same frame numbers. No
 * movement is computed here outside the path functions in the table.
 */
#include "skyhop/screens/parts/animations/Anim_Special_Dova.h"

#include <cmath>

namespace skyhop {

using namespace cutin;
using enum Prop;

Anim_Special_Dova::Anim_Special_Dova(GameManager& gm) : PairSpecialCutin(gm, table(), member()) {}

const PairSpecialMember& Anim_Special_Dova::member() {
  static const PairSpecialMember m{.handBack = kHandBack,
                                   .lastFrame = kLastFrame,
                                   .hidesFlierAtStart = true,
                                   .raisesCombo = true,
                                   .glideAhead = 250,
                                   .glideSteps = 30,
                                   .pictureX = 225,
                                   .pictureXFrames = 30,
                                   .pictureRise = 525,
                                   .pictureRiseFrames = 13,
                                   .turn = 15,
                                   .handBackVY = 2,
                                   .gravityBack = true,
                                   .rotExtra = 5};
  return m;
}

// Paths get k, the frame number less one.
const CutinScript& Anim_Special_Dova::table() {
  // Each path starts one step past the end of the one before. At frame 15 k is 14 and Y is -450;
  // at frame 16 k is 15, giving -450 + 1 / 9.0 * 450 = -400, and frame 24 reaches 0. The divisors
  // are written as doubles because k is an int and whole-number division would make the figure
  // jump.
  static const CutinScript script = pairSpecialScript(
      member(),
      {.figureKey = "dova_pwn",
       .figureBelow = 90,
       .splashX = {25, 25, 25},
       .splashY = {-175, -300, -450},
       .againX = 225,
       .againY = -100,
       .boostShift = 0,
       .blastShift = 0},
      {
          // Straight up, flipping once about her upright axis.
          path(frames(1, 15), "figure", Y, [](int k) { return -k / 14.0 * 450; }),
          path(frames(1, 15), "figure", ScaleX, [](int k) { return std::cos(k / 14.0 * 2 * 3.141593); }),
          path(frames(16, 24), "figure", Y, [](int k) { return -450 + (k - 14) / 9.0 * 450; }),
          // Mirrored, she dashes forward and up to (300, -175) and stays.
          set(at(25), "figure", ScaleX, -1),
          path(frames(25, 32), "figure", X, [](int k) { return (k - 23) / 8.0 * 300; }),
          path(frames(25, 32), "figure", Y, [](int k) { return -(k - 23) / 8.0 * 175; }),
      },
      {
          add(at(4), "morv", Y, -50),
          add(at(7), "morv", Y, -25),
          add(at(12), "morv", Y, -25),
          // 525 down in 9 frames, then only the drift right and the turn.
          setDrift(at(16), Y, 58.333333),
          setDrift(at(25), Y, 0),
          add(at(kHandBack), "morv", X, 25),
      });
  return script;
}

}  // namespace skyhop
