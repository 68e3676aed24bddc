/*
 * Plays a 28-frame pass-through: the standing figure slides right with the first caption, is
 * swapped on frame 13 for a block pose, and a trail of fading copies follows. The copies start
 * three frames apart with staggered positions and opacities, so they move and fade together as one
 * group. The node shows itself at the start and hides itself at the end.
 */
#include "skyhop/screens/parts/animations/Anim_Crash_Lirra.h"

#include "skyhop/utils/SoundManager.h"

namespace skyhop {

using namespace cutin;
using enum Prop;

Anim_Crash_Lirra::Anim_Crash_Lirra(GameManager& gm) : CutinAnimation(table(), Services::of(gm)) {}

const CutinScript& Anim_Crash_Lirra::table() {
  static const CutinScript script = [] {
    // The ghosts' start values and start frames belong together. Each ghost appears three frames
    // after the one before, 0.2 fainter and 100 further right. In those three frames the earlier
    // ghost has lost 3 × 0.0667 = 0.2 and moved 50, so all visible ghosts share one opacity and
    // stand 50 apart. On frame 27 each is at about 0.067. Changing one delay, step or start value
    // alone breaks this.
    CutinScript s;
    // clang-format off
    s.elements = {
        {.name = "through", .key = "cartoon_through", .pivot = Pivot::Centre, .x = 50, .y = -350},
        {.name = "andrun", .key = "cartoon_andrun", .pivot = Pivot::Centre, .x = 270, .y = -265},
        {.name = "lirranormal", .key = "lirra_stand", .pivot = Pivot::Feet, .x = 0, .y = 20},
        {.name = "lirra1", .key = "lirra_block", .pivot = Pivot::Feet, .x = 100, .y = 20, .alpha = 1},
        {.name = "lirra2", .key = "lirra_block", .pivot = Pivot::Feet, .x = 200, .y = 20, .alpha = 0.8},
        {.name = "lirra3", .key = "lirra_block", .pivot = Pivot::Feet, .x = 300, .y = 20, .alpha = 0.6},
        {.name = "lirra4", .key = "lirra_block", .pivot = Pivot::Feet, .x = 400, .y = 20, .alpha = 0.4},
        {.name = "lirra5", .key = "lirra_block", .pivot = Pivot::Feet, .x = 500, .y = 20, .alpha = 0.2},
    };
    // clang-format on
    s.rules = {
        showSelf(atStart()),
        sound(atStart(), &SoundManager::playCrashLirra),
        show(atStart(), "lirranormal"),
        show(atStart(), "through"),

        add(frames(1, 6), "through", X, 25),
        add(frames(1, 6), "lirranormal", X, 16.666666),
        set(at(7), "through", X, 200),
        set(at(7), "lirranormal", X, 100),
        hide(at(13), "lirranormal"),
        show(at(13), "lirra1"),
        show(at(13), "andrun"),
        add(frames(14, 25), "andrun", X, 9),
        add(frames(14, 27), "lirra1", Alpha, -0.0666666),
        add(frames(14, 27), "lirra1", X, 16.666666),
        show(at(16), "lirra2"),
        add(frames(17, 27), "lirra2", Alpha, -0.0666666),
        add(frames(17, 27), "lirra2", X, 16.666666),
        show(at(19), "lirra3"),
        add(frames(20, 27), "lirra3", Alpha, -0.0666666),
        add(frames(20, 27), "lirra3", X, 16.666666),
        show(at(22), "lirra4"),
        add(frames(23, 27), "lirra4", Alpha, -0.0666666),
        add(frames(23, 27), "lirra4", X, 16.666666),
        show(at(25), "lirra5"),
        add(frames(26, 27), "lirra5", Alpha, -0.0666666),
        add(frames(26, 27), "lirra5", X, 16.666666),
        add(frames(25, 27), "through", Alpha, -0.25),
        set(at(26), "andrun", X, 395),
    };
    s.lastFrame = 28;
    s.callsBack = true;
    // Counterpart of the showSelf row: the node is hidden again at the end, and the next start
    // makes it visible.
    s.finish = Finish::TakeDownAndHide;
    s.hidesOnStage = true;
    return s.compile();
  }();
  return script;
}

}  // namespace skyhop
