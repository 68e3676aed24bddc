/*
 * Builds the timeline of the boost crash: the figure stands still while the splash and the two
 * lettering pictures fly and grow around it, until the play ends at frame 30. The early moves are
 * runs of per-frame additions, closed one frame later by set rows with the exact goal. So "boost"
 * starts at x 150, gains 22.6 in each of frames 1 to 4 to reach 240.4, and is set to 263 at frame
 * 5. When a run is changed, its closing set row has to change with it, or the picture jumps.
 */
#include "skyhop/screens/parts/animations/BoostCrashScript.h"

#include "skyhop/utils/SoundManager.h"

namespace skyhop::cutin {

using enum Prop;

CutinScript boostCrashScript(const BoostCrashMember& member) {
  CutinScript s;
  // clang-format off
  s.elements = {
      {.name = "pwnChar", .key = member.figureKey, .pivot = Pivot::Feet, .x = member.feetX, .y = member.feetY},
      {.name = "yellowsplash", .key = "yellowsplash", .pivot = Pivot::Centre, .x = 75, .y = -100, .scaleX = 0.2, .scaleY = 0.2},
      // Its skew stays as built throughout.
      {.name = "boost", .key = "cartoon_boost", .pivot = Pivot::Centre, .holder = true, .x = 150, .y = -26, .scaleX = 0.05, .scaleY = 0.05, .skewX = 10, .skewY = -8.8},
      {.name = "zubaaan", .key = "cartoon_zubaan", .pivot = Pivot::Centre, .holder = true, .x = 150, .y = -138, .scaleX = 0.12, .scaleY = 0.12, .rotation = 135},
  };
  // clang-format on
  s.rules = {
      sound(atStart(), &SoundManager::playPats),
      sound(atStart(), member.crashSound),
      show(atStart(), "pwnChar"),
      show(atStart(), "yellowsplash"),
      show(atStart(), "boost"),
      show(atStart(), "zubaaan"),

      add(frames(1, 4), "boost", X, 22.6),
      add(frames(1, 4), "boost", Y, -10.4),
      add(frames(1, 4), "boost", Scale, 0.19),
      add(frames(1, 4), "zubaaan", Y, -10),
      add(frames(1, 4), "zubaaan", Rotation, -15),
      add(frames(1, 4), "zubaaan", Scale, 0.076),
      shake(at(5), 10),
      set(at(5), "boost", X, 263),
      set(at(5), "boost", Y, -78),
      set(at(5), "boost", Scale, 1),
      set(at(5), "zubaaan", Y, -187),
      set(at(5), "zubaaan", Rotation, 60),
      set(at(5), "zubaaan", Scale, 0.5),
      add(frames(1, 7), "yellowsplash", Scale, 0.1),
      set(at(8), "yellowsplash", Scale, 1),
      add(frames(6, 8), "zubaaan", X, -25),
      add(frames(6, 8), "zubaaan", Y, 6.25),
      add(frames(6, 8), "zubaaan", Rotation, -15),
      add(frames(6, 8), "zubaaan", Scale, 0.1),
      set(at(9), "zubaaan", X, 50),
      set(at(9), "zubaaan", Y, -62),
      set(at(9), "zubaaan", Rotation, 0),
      set(at(9), "zubaaan", Scale, 0.9),
      add(frames(6, 18), "boost", X, 10.7143),
      add(frames(6, 18), "boost", Y, -2.643),
      add(frames(10, 29), "zubaaan", X, -2.5),
      add(frames(10, 29), "zubaaan", Y, 1.25),
      add(frames(10, 29), "zubaaan", Scale, 0.125),
      // Stops whatever plays on the third effects channel, whoever started it.
      sound(at(30), &SoundManager::kill3),
  };
  // A step runs its frame's rows before it tests for the last frame, so the kill row at 30 still
  // takes effect; a smaller number would drop it.
  s.lastFrame = 30;
  s.callsBack = false;
  s.finish = Finish::TakeDown;
  // Binds the rows to element positions; the player moves elements by that index alone.
  return s.compile();
}

}  // namespace skyhop::cutin
