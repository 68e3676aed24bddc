/*
 * Squashes and stretches a stop sign as it rises above the sinking figure, then halts with both
 * still on view. It has no callback to report to, so the start takes no argument.
 */
#include "skyhop/screens/parts/animations/Anim_Crash_Quenna.h"

#include "skyhop/utils/SoundManager.h"

namespace skyhop {

using namespace cutin;
using enum Prop;

Anim_Crash_Quenna::Anim_Crash_Quenna(SpriteManager& spriteManager, SoundManager& soundManager)
    : CutinAnimation(table(), Services::of(spriteManager, soundManager)) {}

const CutinScript& Anim_Crash_Quenna::table() {
  static const CutinScript script = [] {
    // The sign's two scales add up to 2 on every frame, which makes the wobble look like a soft
    // body: 0.5 by 1.5 at the start, 1 by 1 on frame 5, 1.5 by 0.5 on frame 9, and 1.05 by 0.95 on
    // frame 12, where it rests. A changed x step needs the opposite y step.
    CutinScript s;
    // clang-format off
    s.elements = {
        {.name = "stopSign", .key = "cartoon_stop", .pivot = Pivot::Centre, .holder = true, .x = 0, .y = -125, .scaleX = 0.5, .scaleY = 1.5},
        {.name = "quennaCatch", .key = "quenna_catch", .pivot = Pivot::Feet, .x = 0, .y = 0},
    };
    // clang-format on
    s.rules = {
        show(atStart(), "quennaCatch"),
        show(atStart(), "stopSign"),
        sound(atStart(), &SoundManager::playCrashQuenna),

        add(frames(1, 4), "stopSign", ScaleX, 0.1),
        add(frames(1, 4), "stopSign", ScaleY, -0.1),
        set(at(5), "stopSign", Scale, 1),
        add(frames(6, 8), "stopSign", ScaleX, 0.1),
        add(frames(6, 8), "stopSign", ScaleY, -0.1),
        set(at(9), "stopSign", ScaleX, 1.5),
        set(at(9), "stopSign", ScaleY, 0.5),
        add(frames(10, 12), "stopSign", ScaleX, -0.15),
        add(frames(10, 12), "stopSign", ScaleY, 0.15),
        add(frames(1, 12), "quennaCatch", Y, 2.4),
        add(frames(1, 12), "stopSign", Y, -7.77),
    };
    s.lastFrame = 13;
    s.callsBack = false;
    // Stops without a take-down, which is what keeps the final pose on the stage.
    s.finish = Finish::Stop;
    return s.compile();
  }();
  return script;
}

}  // namespace skyhop
