/*
 * Builds the timed scene of a partner special as a table of rows and supplies the two steps that
 * act on the flight. pairSpecialScript joins the caller's figure and picture rows to the common
 * splashes, texts and sound. In play, the row on frame 1 leads to takeOver, which starts the glide
 * and works out the drift. The drift carries "morv" along until the hand-back row leads to
 * handBack, which takes the flier's height and angle from that picture.
 */
#include "skyhop/screens/parts/animations/PairSpecialCutin.h"

#include "skyhop/Units.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/utils/SoundManager.h"

namespace skyhop {

using namespace cutin;
using enum Prop;

namespace cutin {

// Names and keys are stored as views, so the characters behind look.figureKey must outlive the
// script.
CutinScript pairSpecialScript(const PairSpecialMember& m, const PairSpecialLook& look,
                              std::vector<Rule> figureRows, std::vector<Rule> pictureRows) {
  CutinScript s;
  s.elements = {{.name = "figure",
                 .key = look.figureKey,
                 .pivot = Pivot::Feet,
                 .holder = true,
                 .imageY = look.figureBelow}};
  for (int i = 0; i < 3; ++i)
    s.elements.push_back({.name = i == 0   ? "splash1"
                                  : i == 1 ? "splash2"
                                           : "splash3",
                          .key = "yellowsplash",
                          .holder = true,
                          .x = look.splashX[i],
                          .y = look.splashY[i],
                          .scaleX = 0.2,
                          .scaleY = 0.2,
                          .rotation = 180});
  const double b = look.boostShift, z = look.blastShift;
  // clang-format off
  s.elements.push_back({.name = "boost", .key = "cartoon_boost", .holder = true, .x = 352 + b, .y = -51, .scaleX = 0.2, .scaleY = 0.2, .skewX = 10, .skewY = -8.8});
  s.elements.push_back({.name = "zubaaan", .key = "cartoon_zubaan", .holder = true, .x = 300 + z, .y = -138, .scaleX = 0.12, .scaleY = 0.12, .rotation = 135});
  s.elements.push_back({.name = "morv", .key = "morv_fubar", .holder = true});
  // clang-format on

  s.rules = {showSelf(atStart())};
  if (m.hidesFlierAtStart) {
    s.rules.push_back(TakeoverCutin::hideFlier(atStart()));
    s.rules.push_back(show(atStart(), "morv"));
  }

  // The figures, the takeover and the picture test the counter before it
  // advances.
  std::vector<Rule> takeover = {TakeoverCutin::takeOverFlight(at(1))};
  if (!m.hidesFlierAtStart) takeover.push_back(TakeoverCutin::hideFlier(at(1)));
  takeover.push_back(show(at(1), "figure"));
  takeover.push_back(show(at(1), "morv"));
  append(s.rules, early(std::move(takeover)));
  for (Rule& r : figureRows) r.early = true;
  for (Rule& r : pictureRows) r.early = true;
  append(s.rules, std::move(figureRows));
  append(s.rules, std::move(pictureRows));
  // These rows follow pictureRows, so a drift part changed by a picture row already counts in that
  // frame. With handBack = 40 the drift runs on frames 1 to 39, starting with the values takeOver
  // has just set.
  append(s.rules, early({
                      TakeoverCutin::handBackFlight(at(m.handBack)),
                      hide(at(m.handBack), "morv"),
                      // It stands still from the hand-back on.
                      drift(frames(1, m.handBack - 1), "morv"),
                  }));

  // Tracks move in equal steps: splash1 grows by 1.1 / 7, about 0.16 a frame, from 3 to 10. The
  // boost text loses 0.25 alpha on each of frames 55 to 57, and the hide row below takes it off at
  // 57 with 0.25 left.
  append(s.rules, {
                      // The splashes: three bursts, then the first one once more to the end.
                      show(at(3), "splash1"),
                      track("splash1", Scale, {{3, 0.2}, {10, 1.3}, jumpTo(28, 0.2), {35, 0.9}}),
                      hide(at(14), "splash1"),
                      set(at(28), "splash1", X, look.againX),
                      set(at(28), "splash1", Y, look.againY),
                      show(at(28), "splash1"),
                      show(at(6), "splash2"),
                      track("splash2", Scale, {{6, 0.2}, {11, 1.3}}),
                      hide(at(17), "splash2"),
                      show(at(11), "splash3"),
                      track("splash3", Scale, {{11, 0.2}, {16, 1.3}}),
                      hide(at(22), "splash3"),

                      // The boost text.
                      show(at(28), "boost"),
                      track("boost", X, {{28, 352 + b}, {33, 463 + b}, {47, 613 + b}}),
                      track("boost", Y, {{28, -51}, {33, -102}, {47, -140}}),
                      track("boost", Scale, {{28, 0.2}, {33, 1}}),
                      add(frames(55, 57), "boost", Alpha, -0.25),
                      hide(at(57), "boost"),

                      // The "zubaaan" text.
                      show(at(28), "zubaaan"),
                      track("zubaaan", X, {{28, 300 + z}, {32, 300 + z}, {36, 200 + z}, {57, 150 + z}}),
                      track("zubaaan", Y, {{28, -138}, {32, -188}, {36, -163}, {57, -138}}),
                      track("zubaaan", Scale, {{28, 0.12}, {32, 0.5}, {36, 1}, {57, 1.1}}),
                      track("zubaaan", Rotation, {{28, 135}, {32, 60}, {36, 0}}),
                      hide(at(57), "zubaaan"),

                      // The sound of the strike.
                      sound(at(29), &SoundManager::playPats),
                  });
  s.lastFrame = m.lastFrame;
  s.callsBack = true;
  s.finish = Finish::TakeDown;
  s.hidesOnStage = true;
  return s.compile();
}

}  // namespace cutin

// Only a reference to the member data is kept, so that data must outlive the cut-in.
PairSpecialCutin::PairSpecialCutin(GameManager& gm, const CutinScript& script,
                                   const PairSpecialMember& member)
    : TakeoverCutin(gm, script), member(member) {}

void PairSpecialCutin::startAnimation(Callback callback, double p) {
  // Stored before the play starts, because takeOver reads it on frame 1.
  px = p;
  startTakeover(std::move(callback));
}

// The flight has stood still since the hit, so the velocity held is the one
// of the hit: the partner's combo gives it back. The flier glides at the
// height of the hit; the picture starts where it is.
void PairSpecialCutin::takeOver() {
  gm.vpush();
  if (member.raisesCombo) gm.combo = true;
  gm.slowDown(100, kGlideStep);
  // Distance in units per step, turned into metres per second: with glideAhead 0, an owner 3 m
  // ahead and 50 steps, 3 / 50 / 0.01 = 6. glideSteps must not be 0.
  gm.glide(((px - gm.getPX()) * kUnitsPerMetre + member.glideAhead) / member.glideSteps / kUnitsPerMetre /
           kGlideStep);
  placeOnFlier("morv", gm, px);
  // The picture must be placed first, as the step is measured from its x: 100 to 350 in 25 frames
  // gives 10 a frame.
  dx = (member.pictureX - element("morv")->x) / member.pictureXFrames;
  // Height is -y here, so a rise is negative: from 120 units up to 300 in 20 frames, (120 - 300) /
  // 20 = -9.
  dy = (gm.getPY() * kUnitsPerMetre - member.pictureRise) / member.pictureRiseFrames;
  dr = member.turn;
}

// The flier comes back where the picture is, heading for the partner.
bool PairSpecialCutin::handBack() {
  gm.setVX(kHandBackVX);
  gm.setVY(member.handBackVY);
  gm.slowDown2(20, 1);
  gm.setPY(-element("morv")->y / kUnitsPerMetre);
  gm.rot = wholeDegrees("morv") + member.rotExtra;
  return member.gravityBack;
}

}  // namespace skyhop
