/*
 * Plays a short scripted cut-in in which four figures appear one after another, each more opaque
 * than the last, and slide together until just the front one and a balloon are left; the
 * constructor merely hands the shared table to the base class.
 */
#include "skyhop/screens/parts/animations/Anim_LirraBlockFail.h"

namespace skyhop {

using namespace cutin;
using enum Prop;

Anim_LirraBlockFail::Anim_LirraBlockFail(SpriteManager& spriteManager, SoundManager& soundManager)
    : CutinAnimation(table(), Services::of(spriteManager, soundManager)) {}

const CutinScript& Anim_LirraBlockFail::table() {
  static const CutinScript script = [] {
    // Frames 5 and 6 both apply their steps, so lirra4 goes from -175 to -125, the very X set at
    // frame 7, while lirra1 gets from -325 to about -192 before it is hidden.
    CutinScript s;
    // clang-format off
    s.elements = {
        {.name = "ballon", .key = "balloon_dots", .pivot = Pivot::Centre, .x = -125, .y = -225},
        {.name = "lirra1", .key = "lirra_block", .pivot = Pivot::Feet, .x = -325, .y = 20, .alpha = 0.4},
        {.name = "lirra2", .key = "lirra_block", .pivot = Pivot::Feet, .x = -275, .y = 20, .alpha = 0.6},
        {.name = "lirra3", .key = "lirra_block", .pivot = Pivot::Feet, .x = -225, .y = 20, .alpha = 0.8},
        {.name = "lirra4", .key = "lirra_block", .pivot = Pivot::Feet, .x = -175, .y = 20, .alpha = 1},
    };
    // clang-format on
    s.rules = {
        show(atStart(), "lirra1"),

        show(at(2), "lirra2"),
        show(at(3), "lirra3"),
        show(at(4), "lirra4"),
        show(at(4), "ballon"),
        add(frames(5, 6), "lirra1", X, 66.66666),
        add(frames(5, 6), "lirra2", X, 50),
        add(frames(5, 6), "lirra3", X, 33.33333),
        add(frames(5, 6), "lirra4", X, 25),
        add(frames(5, 6), "ballon", X, 16.66666),
        set(at(7), "lirra4", X, -125),
        hide(at(7), "lirra1"),
        hide(at(7), "lirra2"),
        hide(at(7), "lirra3"),
    };
    s.lastFrame = 8;
    s.callsBack = true;
    s.finish = Finish::Stop;
    return s.compile();
  }();
  return script;
}

}  // namespace skyhop
