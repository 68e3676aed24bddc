/*
 * Holds the table that tells the cut-in tests how to build and start each animation and what to
 * expect of it. Each row pairs a builder template, chosen by the constructor's arguments, with a
 * start function that hides differences between the startAnimation signatures. Tests look a row up
 * by name, call make with their world, then start, and compare the play with the rest of the row.
 */
#include "CutinCases.h"

#include <stdexcept>

#include "skyhop/screens/parts/animations/Anim_AerialDown.h"
#include "skyhop/screens/parts/animations/Anim_AerialUp.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Brugo.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Dova.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Grondel.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Halde.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Lirra.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Quenna.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Vessa.h"
#include "skyhop/screens/parts/animations/Anim_LirraBlockFail.h"
#include "skyhop/screens/parts/animations/Anim_LirraBlockNormal.h"

namespace skyhop::test {

namespace {

// For cut-ins whose constructor takes the game manager. The three builders all return the base
// type, so rows of different classes fit one field.
template <typename T>
std::shared_ptr<CutinAnimation> withGm(CutinWorld& w) {
  return w.add<T>(w.gm());
}
template <typename T>
std::shared_ptr<CutinAnimation> withServices(CutinWorld& w) {
  return w.add<T>(*w.sprites, *w.sounds);
}
template <typename T>
std::shared_ptr<CutinAnimation> withEffects(CutinWorld& w) {
  return w.add<T>(*w.sprites, *w.sounds, *w.effects);
}
// Fits the cut-ins that can be started through the base class with nothing but a callback.
void plain(CutinAnimation& c, CutinAnimation::Callback cb) { c.startAnimation(std::move(cb)); }

}  // namespace

void PrintTo(const CutinCase& c, std::ostream* os) { *os << c.name; }

const std::vector<CutinCase>& cutinCases() {
  // Built on the first call and kept for the whole run, so references to its rows stay valid. In
  // the Dova row the play lasts 30 frames, makes no callback, clears its elements, sounds at
  // frames 0 and 30, and asks for a shake at frame 5. Rows without a last number keep a shakeFrame
  // of 0, meaning none.
  static const std::vector<CutinCase> cases = {
      {"Lirra", withGm<Anim_Crash_Lirra>, plain, 28, true, false, {{0, {"playCrashLirra"}}}},
      {"BlockNormal",
       withServices<Anim_LirraBlockNormal>,
       plain,
       17,
       true,
       false,
       {{0, {"playBlockNormal"}}}},
      {"BlockFail", withServices<Anim_LirraBlockFail>, plain, 8, true, true, {}},
      {"Quenna",
       withServices<Anim_Crash_Quenna>,
       [](CutinAnimation& c, CutinAnimation::Callback) {
         // This start takes no callback, so the one passed in is dropped. The cast holds because
         // the same row's make builds exactly this type.
         static_cast<Anim_Crash_Quenna&>(c).startAnimation();
       },
       13,
       false,
       true,
       {{0, {"playCrashQuenna"}}}},
      {"Dova",
       withGm<Anim_Crash_Dova>,
       plain,
       30,
       false,
       false,
       {{0, {"playPats", "playCrashDova"}}, {30, {"kill3"}}},
       5},
      {"Vessa",
       withGm<Anim_Crash_Vessa>,
       plain,
       30,
       false,
       false,
       {{0, {"playPats", "playCrashVessa"}}, {30, {"kill3"}}},
       5},
      {"Halde",
       withGm<Anim_Crash_Halde>,
       plain,
       30,
       false,
       false,
       {{0, {"playPats", "playCrashHalde"}}, {30, {"kill3"}}},
       5},
      {"Grondel",
       withServices<Anim_Crash_Grondel>,
       [](CutinAnimation& c, CutinAnimation::Callback cb) {
         // This start wants an angle before the callback; 30 serves for the row.
         static_cast<Anim_Crash_Grondel&>(c).startAnimation(30, std::move(cb));
       },
       36,
       false,
       false,
       {{6, {"playOoh"}}}},
      {"Brugo", withServices<Anim_Crash_Brugo>, plain, 31, false, false, {{6, {"playOoh"}}}},
      {"AerialDown",
       withEffects<Anim_AerialDown>,
       plain,
       56,
       true,
       false,
       {{0, {"playAerialDown", "playTeleport"}},
        {27, {"playPats"}},
        {45, {"playTeleport"}},
        {56, {"kill3"}}}},
      {"AerialUp",
       withEffects<Anim_AerialUp>,
       plain,
       56,
       true,
       false,
       {{0, {"playAerialUp", "playTeleport"}}, {27, {"playPats"}}, {45, {"playTeleport"}}, {56, {"kill3"}}}},
  };
  return cases;
}

// The name must match exactly, including case. An unknown name throws, so a misspelt table entry
// fails its test rather than passing with nothing checked.
const CutinCase& cutinCase(const std::string& name) {
  for (const CutinCase& c : cutinCases())
    if (c.name == name) return c;
  throw std::invalid_argument("no cut-in case " + name);
}

}  // namespace skyhop::test
