/*
 * Adds a spinning text to the shared topple rows and picks its wording when the play starts. The
 * text grows in over nine frames, holds, and shrinks away over the last nine, while the figure's
 * topple comes from the shared script.
 */
#include "skyhop/screens/parts/animations/Anim_Crash_Grondel.h"

#include "skyhop/screens/parts/animations/ToppleScript.h"

namespace skyhop {

using namespace cutin;
using enum Prop;

Anim_Crash_Grondel::Anim_Crash_Grondel(SpriteManager& spriteManager, SoundManager& soundManager)
    : CutinAnimation(table(), Services::of(spriteManager, soundManager)) {}

void Anim_Crash_Grondel::startAnimation(double angle, Callback callback) {
  // Exactly 45 counts as up, 44.9 as down. The key is chosen before the base starts the play and
  // is set on both branches, so a choice from an earlier play cannot linger.
  setKey("angleText", angle >= 45 ? "cartoon_angleup" : "cartoon_angledown");
  CutinAnimation::startAnimation(std::move(callback));
}

const CutinScript& Anim_Crash_Grondel::table() {
  static const CutinScript script = [] {
    CutinScript s;
    // clang-format off
    s.elements = {
        toppleFigure("grondelDerp",
        "grondel_stand"),
        toppleSplash(),
        {.name = "angleText", .key = "cartoon_angleup", .pivot = Pivot::Centre, .holder = true, .x = 0, .y = -300, .scaleX = 0.04, .scaleY = 0.04},
    };
    // clang-format on
    s.rules = {
        show(atStart(), "grondelDerp"),
        show(atStart(), "yellowsplash"),
        show(atStart(), "angleText"),
    };
    append(s.rules, toppleRows("grondelDerp"));
    // Eight steps and a set make one full turn: 8 × 40 is 320 degrees, and the ninth step would
    // reach 360, written as 0. The scale goes from 0.04 to about 0.893 and is then set to 1. The
    // shrinking rows undo this with nine real steps, back to about 0.04 and y −300, so no set row
    // is needed.
    append(s.rules, {
                        add(frames(1, 8), "angleText", Rotation, 40),
                        add(frames(1, 8), "angleText", Y, -5.55555555),
                        add(frames(1, 8), "angleText", Scale, 0.106666),
                        set(at(9), "angleText", Rotation, 0),
                        set(at(9), "angleText", Y, -350),
                        set(at(9), "angleText", Scale, 1),
                        // Frame 36 moves it too, before the take-down: nine shrinking steps.
                        add(frames(28, 36), "angleText", Rotation, -40),
                        add(frames(28, 36), "angleText", Y, 5.55555555),
                        add(frames(28, 36), "angleText", Scale, -0.106666),
                    });
    // Tied to the end of the shrinking rows; an earlier end would take the text down while it is
    // still partly grown.
    s.lastFrame = 36;
    s.callsBack = false;
    s.finish = Finish::TakeDown;
    return s.compile();
  }();
  return script;
}

}  // namespace skyhop
