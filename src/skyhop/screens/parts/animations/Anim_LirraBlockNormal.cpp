/*
 * Plays a scripted cut-in in which a panel and five ghosts fade in while sliding to a spread-out
 * pose, hold it from frame 6 to 12, then slide on and fade, all driven by one table that every
 * instance shares.
 */
#include "skyhop/screens/parts/animations/Anim_LirraBlockNormal.h"

#include "skyhop/utils/SoundManager.h"

namespace skyhop {

using namespace cutin;
using enum Prop;

Anim_LirraBlockNormal::Anim_LirraBlockNormal(SpriteManager& spriteManager, SoundManager& soundManager)
    : CutinAnimation(table(), Services::of(spriteManager, soundManager)) {}

const CutinScript& Anim_LirraBlockNormal::table() {
  static const CutinScript script = [] {
    // The ghosts start on one spot and differ only by name. They are not hidden but fully
    // transparent, so the Alpha steps alone bring them in and no show rule is needed.
    auto ghost = [](std::string_view name) {
      return ElementEntry{.name = name,
                          .key = "lirra_block",
                          .pivot = Pivot::Feet,
                          .x = -275,
                          .y = 20,
                          .alpha = 0,
                          .hidden = false};
    };
    // The values set at frame 6 are where the five steps before it end: lirra1 goes from -275 by 5
    // * 75 to 100, and its alpha from 0 by 5 * 0.2 to 1. Setting them clears rounding left by the
    // steps; change a step and its set value together, or the ghost jumps.
    CutinScript s;
    // clang-format off
    s.elements = {
        {.name = "block", .key = "cartoon_block", .pivot = Pivot::Centre, .x = -250, .y = -275, .alpha = 0, .hidden = false},
        ghost("lirra1"),
        ghost("lirra2"),
        ghost("lirra3"),
        ghost("lirra4"),
        ghost("lirra5"),
    };
    // clang-format on
    s.rules = {
        sound(atStart(), &SoundManager::playBlockNormal),

        add(frames(1, 5), "block", X, 57.4),
        add(frames(1, 5), "block", Alpha, 0.2),
        add(frames(1, 5), "lirra1", X, 75),
        add(frames(1, 5), "lirra2", X, 65),
        add(frames(1, 5), "lirra3", X, 55),
        add(frames(1, 5), "lirra4", X, 45),
        add(frames(1, 5), "lirra5", X, 35),
        add(frames(1, 5), "lirra1", Alpha, 0.2),
        add(frames(1, 5), "lirra2", Alpha, 0.16),
        add(frames(1, 5), "lirra3", Alpha, 0.12),
        add(frames(1, 5), "lirra4", Alpha, 0.08),
        add(frames(1, 5), "lirra5", Alpha, 0.04),

        set(at(6), "block", X, 37),
        set(at(6), "block", Alpha, 1),
        set(at(6), "lirra1", X, 100),
        set(at(6), "lirra2", X, 50),
        set(at(6), "lirra3", X, 0),
        set(at(6), "lirra4", X, -50),
        set(at(6), "lirra5", X, -100),
        set(at(6), "lirra1", Alpha, 1),
        set(at(6), "lirra2", Alpha, 0.8),
        set(at(6), "lirra3", Alpha, 0.6),
        set(at(6), "lirra4", Alpha, 0.4),
        set(at(6), "lirra5", Alpha, 0.2),

        // The rear ghosts now move fastest.
        add(frames(13, 16), "block", Alpha, -0.2),
        add(frames(13, 16), "lirra5", X, 75),
        add(frames(13, 16), "lirra4", X, 65),
        add(frames(13, 16), "lirra3", X, 55),
        add(frames(13, 16), "lirra2", X, 45),
        add(frames(13, 16), "lirra1", X, 35),
        add(frames(13, 16), "lirra1", Alpha, -0.2),
        add(frames(13, 16), "lirra2", Alpha, -0.16),
        add(frames(13, 16), "lirra3", Alpha, -0.12),
        add(frames(13, 16), "lirra4", Alpha, -0.08),
        add(frames(13, 16), "lirra5", Alpha, -0.04),
    };
    // One frame after the last fade step. Four steps of -0.2 leave the panel and lirra1 at alpha
    // 0.2, so the fade alone does not clear the picture.
    s.lastFrame = 17;
    s.callsBack = true;
    s.finish = Finish::TakeDown;
    return s.compile();
  }();
  return script;
}

}  // namespace skyhop
