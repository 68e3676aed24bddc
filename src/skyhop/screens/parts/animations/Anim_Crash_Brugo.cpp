/*
 * Combines the shared topple rows for the figure and its splash with two signs of its own, all in
 * one 31-frame table. The slow-down sign pops up and grows over the first six frames, hangs, then
 * falls while turning from frame 21; the death sign rises in between, from frame 17.
 */
#include "skyhop/screens/parts/animations/Anim_Crash_Brugo.h"

#include "skyhop/screens/parts/animations/ToppleScript.h"

namespace skyhop {

using namespace cutin;
using enum Prop;

Anim_Crash_Brugo::Anim_Crash_Brugo(SpriteManager& spriteManager, SoundManager& soundManager)
    : CutinAnimation(table(), Services::of(spriteManager, soundManager)) {}

const CutinScript& Anim_Crash_Brugo::table() {
  static const CutinScript script = [] {
    CutinScript s;
    // clang-format off
    s.elements = {
        {.name = "death", .key = "cartoon_death", .pivot = Pivot::Centre, .holder = true, .x = 163, .y = -95},
        toppleFigure("brugoDerp",
        "brugo_stand"),
        toppleSplash(),
        {.name = "slowDown", .key = "cartoon_slowdown", .pivot = Pivot::Centre, .holder = true, .x = 0, .y = -125, .scaleX = 0.04, .scaleY = 0.04},
    };
    // clang-format on
    s.rules = {
        show(atStart(), "brugoDerp"),
        show(atStart(), "yellowsplash"),
        show(atStart(), "slowDown"),
    };
    // The name passed here must be the one given to toppleFigure above, as the shared rows find
    // the figure by it.
    append(s.rules, toppleRows("brugoDerp"));
    // The set rows stand in for the final step of each move. The sign falls from −350 by 53.7 on
    // nine frames to 133.3, and the tenth step is the set to 187; its turn likewise goes from 81
    // to 90 degrees.
    append(s.rules, {
                        add(frames(1, 5), "slowDown", Y, -37.5),
                        add(frames(1, 5), "slowDown", Scale, 0.16),
                        set(at(6), "slowDown", Y, -350),
                        set(at(6), "slowDown", Scale, 1),
                        show(at(17), "death"),
                        add(frames(18, 25), "death", Y, -12.222),
                        set(at(26), "death", Y, -205),
                        add(frames(21, 29), "slowDown", Y, 53.7),
                        add(frames(21, 29), "slowDown", Rotation, 9),
                        // Dropped below the ground line, a quarter turn round.
                        set(at(30), "slowDown", Y, 187),
                        set(at(30), "slowDown", Rotation, 90),
                    });
    // One frame past the last row, so the dropped pose of frame 30 is not taken down on the frame
    // that sets it.
    s.lastFrame = 31;
    s.callsBack = false;
    s.finish = Finish::TakeDown;
    return s.compile();
  }();
  return script;
}

}  // namespace skyhop
