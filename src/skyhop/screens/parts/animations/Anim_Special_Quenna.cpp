/*
 * Plays a long scripted scene in which three characters strike the flier picture upwards in turn
 * before it drops back, while the real flight is taken over and later resumed. startAnimation
 * stores the owner's position, and the script then calls the takeover and the hand-back on their
 * frames. The takeover puts the flight's velocity aside and starts a glide towards the owner; the
 * hand-back restores the velocity. All picture movement, text and sound comes from one shared
 * table, with strikes at frames 8, 33 and 58 and the drop at 112.
 */
#include "skyhop/screens/parts/animations/Anim_Special_Quenna.h"

#include "skyhop/screens/GameManager.h"
#include "skyhop/utils/SoundManager.h"

namespace skyhop {

using namespace cutin;
using enum Prop;

Anim_Special_Quenna::Anim_Special_Quenna(GameManager& gm) : TakeoverCutin(gm, table()) {}

// The position has to be stored before the takeover is started, because takeOver() reads it much
// later, at frame 67. The parameter is called p so that it does not hide the member px.
void Anim_Special_Quenna::startAnimation(Callback callback, double p) {
  px = p;
  startTakeover(std::move(callback));
}

// The flight has stood still since the hit, so the velocity held is the
// one of the hit. The glide starts with the next flight step; a flier
// already beyond her waits where it is.
void Anim_Special_Quenna::takeOver() {
  // Has to come before glide(), which gives the flight a new speed; handBack() pops what is pushed
  // here, so the two calls must stay paired.
  gm.vpush();
  // The distance left, spread over the planned steps and divided by the seconds per step, gives
  // metres per second. With 3.9 metres to go, 3.9 / 39 / 0.01 is 10.
  const double speed = (px - gm.getPX()) / kGlideSteps / kGlideStep;
  // A flier beyond the owner gives a negative distance and so a negative speed, which is raised to
  // 0 to keep it from gliding backwards.
  gm.glide(speed < 0 ? 0 : speed);
  gm.slowDown(kGlideCount, kGlideStep);
}

// Restores the velocity pushed in takeOver(), then moves the flier 0.3 on in both directions from
// where the glide left it. A flier at (50, 1) comes back at (50.3, 1.3).
bool Anim_Special_Quenna::handBack() {
  gm.vpop();
  gm.setPX(gm.getPX() + kHandBackLift);
  gm.setPY(gm.getPY() + kHandBackLift);
  return true;
}

// The rules go in as two groups, the flier picture marked early and the rest after it. Many rules
// use plain frame numbers that belong to the named ones: the strike picture, the second boost2,
// the zubaaan text and the last splash all start at 112, the value of kHandBack. Changing the
// constant alone would pull the hand-back away from the strike it goes with.
const CutinScript& Anim_Special_Quenna::table() {
  // Built on the first call and then kept for the life of the program, so every instance plays the
  // same script and nothing specific to one flight may go into it. Such values belong in members
  // like px.
  static const CutinScript script = [] {
    // The list holds the pose each element has before its first rule. Elements used more than
    // once, such as the two boost texts and the splash, are moved back by their tracks instead of
    // being listed again.
    CutinScript s;
    // clang-format off
    s.elements = {
        {.name = "quennaCatch", .key = "quenna_catch", .pivot = Pivot::Feet, .holder = true, .x = -25},
        {.name = "quennaHuh", .key = "quenna_huh", .pivot = Pivot::Feet, .holder = true},
        {.name = "quennaPwn", .key = "quenna_pwn", .pivot = Pivot::Feet, .holder = true, .x = -25},
        {.name = "vessaPwn", .key = "vessa_pwn", .pivot = Pivot::Feet, .holder = true, .x = -525},
        {.name = "vessaStand", .key = "vessa_stand", .pivot = Pivot::Feet, .holder = true, .x = 325},
        {.name = "morv", .key = "morv_fubar", .pivot = Pivot::Centre, .holder = true, .y = -75},
        {.name = "haldePwn", .key = "halde_pwn", .pivot = Pivot::Feet, .holder = true, .x = 247, .y = 2},
        {.name = "dovaPwn", .key = "dova_pwn", .pivot = Pivot::Feet, .holder = true, .x = 700, .y = -150},
        {.name = "yellow", .key = "yellowsplash", .holder = true, .x = 250, .y = 0, .scaleX = 0.2, .scaleY = 0.2, .rotation = 90},
        {.name = "stop", .key = "cartoon_stop", .holder = true, .y = -227},
        {.name = "break", .key = "cartoon_break", .holder = true, .x = -550, .y = -237},
        {.name = "boost1", .key = "cartoon_boost", .holder = true, .x = 102, .y = -75, .scaleX = 0.2, .scaleY = 0.2, .skewX = 10, .skewY = -8.8},
        {.name = "boost2", .key = "cartoon_boost", .holder = true, .x = 202, .y = -151, .scaleX = 0.2, .scaleY = 0.2, .skewX = 10, .skewY = -8.8},
        {.name = "zubaaan", .key = "cartoon_zubaan", .holder = true, .x = 167, .y = -158, .scaleX = 0.18, .scaleY = 0.18, .rotation = 135},
        {.name = "excla", .key = "balloon_excla", .holder = true, .x = 75, .y = -175},
        {.name = "question", .key = "balloon_question", .holder = true, .x = 75, .y = -175},
    };
    // clang-format on
    s.rules = {
        showSelf(atStart()),
        hideFlier(atStart()),
    };

    // The flier picture moves first, then its key frames; the takeover
    // and the hand-back ride on it, ahead of everything else in the frame.
    append(s.rules, early({
                        show(at(9), "morv"),
                        add(frames(10, 59), "morv", X, 6),
                        add(frames(10, 59), "morv", Y, -2),
                        add(frames(10, 59), "morv", Rotation, 7.2),
                        add(frames(60, 67), "morv", Y, -75),
                        add(frames(60, 67), "morv", Rotation, 102.857143),
                        takeOverFlight(at(kTakeOver)),
                        set(at(106), "morv", X, 0),
                        set(at(106), "morv", Y, -700),
                        add(frames(107, kLastFrame), "morv", Y, 87.5),
                        add(frames(107, kLastFrame), "morv", Rotation, 60),
                        handBackFlight(at(kHandBack)),
                    }));

    // A jumpTo key makes a value leap at its frame instead of easing there from the key before,
    // which lets one element serve several showings. The first boost text fades from 1 to 0.34
    // over frames 35 and 36, is set to 0 at 37, and is hidden at 38, where its alpha goes back to
    // 1; without that reset its second showing at 58 would stay invisible. Pictures of one
    // character change within a single frame, as Quenna's do at 8 and 112, so that she is never
    // missing.
    append(
        s.rules,
        {
            // The cartoon texts: stop, break, then the two balloons.
            show(at(1), "stop"),
            hide(at(65), "stop"),
            show(at(1), "break"),
            add(frames(1, 13), "break", X, 37),
            set(at(14), "break", X, -63),
            hide(at(65), "break"),
            show(at(65), "question"),
            hide(at(80), "question"),
            show(at(85), "excla"),
            hide(at(100), "excla"),

            // Quenna catches, looks puzzled, then strikes.
            show(at(1), "quennaCatch"),
            hide(at(8), "quennaCatch"),
            show(at(8), "quennaHuh"),
            hide(at(112), "quennaHuh"),
            show(at(112), "quennaPwn"),

            // The first boost text, shown twice: a fade takes 0.33 twice, then the rest.
            show(at(8), "boost1"),
            track("boost1", X, {{8, 102}, {13, 213}, {27, 363}, jumpTo(58, 302), {63, 413}, {77, 450}}),
            track("boost1", Y, {{8, -75}, {13, -127}, {27, -165}, jumpTo(58, -176), {63, -227}, {77, -337}}),
            track("boost1", Scale, {{8, 0.2}, {13, 1}, jumpTo(58, 0.2), {63, 1}}),
            add(frames(35, 36), "boost1", Alpha, -0.33),
            set(at(37), "boost1", Alpha, 0),
            hide(at(38), "boost1"),
            set(at(38), "boost1", Alpha, 1),
            show(at(58), "boost1"),
            add(frames(85, 86), "boost1", Alpha, -0.33),
            set(at(87), "boost1", Alpha, 0),
            hide(at(88), "boost1"),

            // The second boost text, shown twice.
            show(at(33), "boost2"),
            track("boost2", X, {{33, 202}, {38, 313}, {52, 425}, jumpTo(112, 41), {117, 226}, {131, 475}}),
            track("boost2", Y, {{33, -151}, {38, -202}, {52, -315}, jumpTo(112, 0), {117, -87}, {131, -150}}),
            track("boost2", Scale, {{33, 0.2}, {38, 1}, jumpTo(112, 0.2), {117, 1.7}}),
            add(frames(60, 61), "boost2", Alpha, -0.33),
            set(at(62), "boost2", Alpha, 0),
            hide(at(63), "boost2"),
            // Back to full for its second showing.
            set(at(63), "boost2", Alpha, 1),
            show(at(112), "boost2"),
            add(frames(139, 140), "boost2", Alpha, -0.33),
            set(at(141), "boost2", Alpha, 0),
            hide(at(142), "boost2"),

            // The "zubaaan" text as the flier lands.
            show(at(112), "zubaaan"),
            track("zubaaan", X, {{112, 167}, {116, 167}, {120, 11}, {141, -67}}),
            track("zubaaan", Y, {{112, -158}, {116, -237}, {120, -198}, {141, -158}}),
            track("zubaaan", Scale, {{112, 0.18}, {116, 0.75}, {120, 1.4}, {141, 1.8}}),
            track("zubaaan", Rotation, {{112, 135}, {116, 60}, {120, 0}}),

            // The splash: four bursts turned 90 degrees, the last one not.
            show(at(8), "yellow"),
            track("yellow", X,
                  {{8, 250},
                   {12, 75},
                   jumpTo(13, 250),
                   {16, 162.5},
                   jumpTo(33, 175),
                   jumpTo(58, 300),
                   jumpTo(112, 50)}),
            track("yellow", Y,
                  {{8, 0},
                   {12, -75},
                   jumpTo(13, 0),
                   {16, -37.5},
                   jumpTo(33, -125),
                   jumpTo(58, -225),
                   jumpTo(112, -100)}),
            track("yellow", Scale,
                  {{8, 0.2},
                   {10, 0.7},
                   {12, 1.1},
                   jumpTo(13, 0.2),
                   {15, 0.7},
                   {16, 0.9},
                   jumpTo(33, 0.2),
                   {38, 1.35},
                   jumpTo(58, 0.2),
                   {63, 1.35},
                   jumpTo(112, 0.35),
                   {120, 1.6}}),
            hide(at(17), "yellow"),
            show(at(33), "yellow"),
            hide(at(44), "yellow"),
            show(at(58), "yellow"),
            hide(at(69), "yellow"),
            show(at(112), "yellow"),
            set(at(112), "yellow", Rotation, 0),

            // Vessa runs in, strikes, later walks off.
            show(at(1), "vessaPwn"),
            track("vessaPwn", X, {{0, -525}, {7, 175}, {8, 175}, {14, 300}}),
            hide(at(74), "vessaPwn"),
            show(at(74), "vessaStand"),
            track("vessaStand", X, {{74, 325}, {111, 700}}),
            hide(at(111), "vessaStand"),

            // Halde strikes and leaps off.
            show(at(27), "haldePwn"),
            track("haldePwn", X, {{27, 247}, {33, 247}, {40, 317}}),
            track("haldePwn", Y, {{27, 2}, {33, 2}, {40, -20}}),
            add(frames(41, 45), "haldePwn", X, 60),
            add(frames(41, 45), "haldePwn", Y, 3.3333),
            hide(at(47), "haldePwn"),

            // Dova strikes and leaves.
            show(at(52), "dovaPwn"),
            track("dovaPwn", X, {{52, 700}, {58, 386}, {65, 300}, {74, 250}, {80, 700}}),
            track("dovaPwn", Y, {{52, -150}, {58, 0}, {65, -175}, {74, 4}, {80, -150}}),
            hide(at(81), "dovaPwn"),

            // The sounds: a strike for each of the three, then the flier lands.
            sound(at(8), &SoundManager::playPats),
            sound(at(33), &SoundManager::playPats),
            sound(at(58), &SoundManager::playPats),
            sound(at(116), &SoundManager::playExplosion1),
            shake(at(116), 50),
            sound(at(118), &SoundManager::playExplosion1),
            shake(at(118), 50),
            sound(at(136), &SoundManager::playCrashVessa),
        });
    // The second boost text is hidden at frame 142, which is this last frame, so a shorter scene
    // needs that rule moved forward too. The fall of the flier picture is written with the same
    // constant and follows it.
    s.lastFrame = kLastFrame;
    s.callsBack = true;
    s.finish = Finish::TakeDownAndHide;
    s.hidesOnStage = true;
    return s.compile();
  }();
  return script;
}

}  // namespace skyhop
