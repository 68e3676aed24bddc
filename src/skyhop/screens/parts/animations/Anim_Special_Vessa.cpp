/*
 * Plays a scripted scene of a teleporting fighter, her three copies and a spinning sword, and
 * steers the real flight meanwhile. The flight is taken over on the start frame, set to glide by a
 * hook later on, and given back its old velocity at the hand-back. startAnimation stores the
 * owner's position, which the hook needs to work out the glide speed. Everything else is data in
 * one shared table.
 */
#include "skyhop/screens/parts/animations/Anim_Special_Vessa.h"

#include "skyhop/Units.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/utils/SoundManager.h"

namespace skyhop {

using namespace cutin;
using enum Prop;

namespace {
// Ids the script passes to its hook rules and ownHook() gets back. The enum is unscoped so that an
// id can be compared with the int parameter directly.
enum Hook { kStartGlide };
}  // namespace

Anim_Special_Vessa::Anim_Special_Vessa(GameManager& gm) : TakeoverCutin(gm, table()) {}

// Stores the position first, since the takeover comes on the start frame and the later glide is
// measured from this value.
void Anim_Special_Vessa::startAnimation(Callback callback, double p) {
  px = p;
  startTakeover(std::move(callback));
}

// The owner stills the flight right after: this is the velocity of the hit.
void Anim_Special_Vessa::takeOver() {
  // Saves the velocity before the owner stills the flight; pushed any later, it would be the
  // stilled one that handBack() restores.
  gm.vpush();
  gm.setPY(kHangHeight);
}

// Computed for the steps still to come, so the glide ends at the same point
// wherever the hit was.
void Anim_Special_Vessa::ownHook(int id) {
  // Adds the distance to the owner, turned into units, to the end offset kGlideEnd, then divides
  // by steps, units per metre and seconds per step to get metres per second. A flier level with
  // the owner covers just kGlideEnd, and one that is a metre ahead covers a metre less. There is
  // no lower limit at 0 as in Quenna's cut-in, so a flier past the end point gets a negative
  // speed.
  if (id == kStartGlide)
    gm.glide(((px - gm.getPX()) * kUnitsPerMetre + kGlideEnd) / kGlideSteps / kUnitsPerMetre / kGlideStep);
}

// Pops the velocity pushed in takeOver(). The position is left where the glide brought it, with no
// extra shift.
bool Anim_Special_Vessa::handBack() {
  gm.vpop();
  return true;
}

// The hook rule is written cutin::hook because inside a member function the plain name would find
// the hook() method inherited from the cut-in base class before the one in the namespace.
const CutinScript& Anim_Special_Vessa::table() {
  static const CutinScript script = [] {
    // The sword's angles run on down to -720 instead of wrapping: writing 0 for -360 would make it
    // spin back from -270. The copies start their last run at 450, 400 and 350 and, after 12 steps
    // of 7, 11 and 15, stand at 534, 532 and 530. They have then nearly merged, so two can be
    // hidden at frame 122 while ninja1 goes on alone. The first splash is moved and turned at 64,
    // while hidden, before it is shown again.
    CutinScript s;
    // clang-format off
    s.elements = {
        {.name = "vessaPwn", .key = "vessa_pwn", .pivot = Pivot::Feet, .holder = true},
        {.name = "ninja3", .key = "vessa_ninja", .pivot = Pivot::Feet, .holder = true, .alpha = 0.6, .imageY = -90},
        {.name = "ninja2", .key = "vessa_ninja", .pivot = Pivot::Feet, .holder = true, .alpha = 0.8, .imageY = -100},
        {.name = "ninja1", .key = "vessa_ninja", .pivot = Pivot::Feet, .holder = true, .imageY = -110},
        {.name = "burst1", .key = "yellowsplash", .holder = true, .x = 250, .y = -125},
        {.name = "burst2", .key = "yellowsplash", .holder = true, .x = 275, .y = -25},
        {.name = "burst3", .key = "yellowsplash", .holder = true, .x = 312, .y = -275},
        {.name = "summon", .key = "cartoon_summon", .holder = true, .x = -12, .y = -275, .scaleY = 0, .skewY = 180},
        {.name = "sword", .key = "sword", .holder = true, .x = 250, .y = -350, .rotation = 90, .alpha = 0},
        {.name = "splash1", .key = "yellowsplash", .holder = true, .x = 75, .y = -100, .scaleX = 0.25, .scaleY = 0.25},
        {.name = "splash2", .key = "yellowsplash", .holder = true, .x = 325, .y = -25, .scaleX = 0.25, .scaleY = 0.25, .rotation = 90},
        {.name = "splash3", .key = "yellowsplash", .holder = true, .x = 363, .y = -75, .scaleX = 0.25, .scaleY = 0.25},
        {.name = "zubaaan", .key = "cartoon_zubaan", .holder = true, .x = 150, .y = -137, .scaleX = 0.12, .scaleY = 0.12, .rotation = 135},
    };
    // clang-format on
    s.rules = {
        showSelf(atStart()),
        takeOverFlight(atStart()),

        // The "zubaaan" text, twice.
        show(at(1), "zubaaan"),
        track("zubaaan", X,
              {{1, 150}, {5, 150}, {9, 50}, {30, 0}, jumpTo(79, 480), {83, 480}, {87, 323}, {108, 245}}),
        track("zubaaan", Y,
              {{1, -137},
               {5, -187},
               {9, -162},
               {30, -137},
               jumpTo(79, -137),
               {83, -211},
               {87, -173},
               {108, -134}}),
        track("zubaaan", Scale,
              {{1, 0.12}, {5, 0.5}, {9, 1}, jumpTo(79, 0.2), {83, 0.8}, {87, 1.4}, {108, 1.8}}),
        track("zubaaan", Rotation, {{1, 135}, {5, 60}, {9, 0}, jumpTo(79, 135), {83, 60}, {87, 0}}),
        hide(at(31), "zubaaan"),
        show(at(79), "zubaaan"),
        hide(at(109), "zubaaan"),

        // Vessa herself, until her copies appear.
        show(at(1), "vessaPwn"),
        hide(at(52), "vessaPwn"),

        // Three copies of her dash ahead, stand, and run on.
        show(at(52), "ninja1"),
        show(at(52), "ninja2"),
        show(at(52), "ninja3"),
        add(frames(53, 63), "ninja1", X, 20.833333),
        add(frames(53, 63), "ninja2", X, 16.666666),
        add(frames(53, 63), "ninja3", X, 12.5),
        set(at(109), "ninja1", X, 450),
        set(at(109), "ninja2", X, 400),
        set(at(109), "ninja3", X, 350),
        add(frames(110, 121), "ninja1", X, 7),
        add(frames(110, 121), "ninja2", X, 11),
        add(frames(110, 121), "ninja3", X, 15),
        set(at(122), "ninja1", X, 550),
        hide(at(122), "ninja2"),
        hide(at(122), "ninja3"),
        hide(at(127), "ninja1"),

        // The summoning text unfolds, stands, folds away.
        show(at(1), "summon"),
        track("summon", ScaleY,
              {{1, 0}, {4, 0.33}, {6, 0.83}, {7, 1}, {31, 1}, {33, 0.66}, {34, 0.33}, {35, 0}}),
        track("summon", SkewY, {{1, 180}, {4, 120}, {6, 30}, {7, 0}}),
        track("summon", SkewX, {{31, 0}, {33, 60}, {34, 120}, {35, 180}}),
        hide(at(36), "summon"),

        // The splashes and the bursts.
        show(at(1), "splash1"),
        track("splash1", Scale, {{1, 0.25}, {9, 1}, jumpTo(64, 0.25), {74, 1.3}}),
        hide(at(31), "splash1"),
        set(at(64), "splash1", X, 300),
        set(at(64), "splash1", Y, -125),
        set(at(64), "splash1", Rotation, 90),
        show(at(64), "splash1"),
        hide(at(93), "splash1"),
        show(at(70), "splash2"),
        track("splash2", Scale, {{70, 0.25}, {80, 1.3}}),
        hide(at(99), "splash2"),
        show(at(79), "splash3"),
        track("splash3", Scale, {{79, 0.25}, {89, 1.3}}),
        hide(at(109), "splash3"),
        show(at(64), "burst1"),
        hide(at(93), "burst1"),
        show(at(70), "burst2"),
        hide(at(99), "burst2"),
        show(at(79), "burst3"),
        hide(at(109), "burst3"),

        // The sword, always turning the same way, 810 degrees in all.
        show(at(10), "sword"),
        track("sword", Alpha, {{10, 0}, {17, 1}}),
        track("sword", Rotation,
              {{10, 90}, {17, -90}, {26, -180}, {31, -270}, {36, -360}, {41, -450}, {46, -540}, {51, -720}}),
        track("sword", X, {{10, 250}, {26, 250}, {31, 225}, {36, 175}, {41, 125}, {46, 75}, {51, 25}}),
        track("sword", Y,
              {{10, -350}, {26, -350}, {31, -400}, {36, -400}, {41, -350}, {46, -225}, {51, -25}}),
        hide(at(52), "sword"),

        // The sounds and the shake, with the glide and the hand-back.
        sound(at(1), &SoundManager::playTeleport),
        sound(at(1), &SoundManager::playPats),
        sound(at(1), &SoundManager::playTjinees),
        cutin::hook(at(kGlide), kStartGlide),
        sound(at(65), &SoundManager::playPats),
        sound(at(71), &SoundManager::playPats_ch2),
        sound(at(80), &SoundManager::playExplosion1),
        shake(at(80), 30),
        sound(at(91), &SoundManager::playExplosion2),
        handBackFlight(at(kHandBack)),
    };
    // The last rule with a plain frame number hides ninja1 at 127, so the scene must run at least
    // that long for the copy to leave on time.
    s.lastFrame = kLastFrame;
    s.callsBack = true;
    s.finish = Finish::TakeDown;
    s.hidesOnStage = true;
    return s.compile();
  }();
  return script;
}

}  // namespace skyhop
