/*
 * Describes the mid-air strike as a 56-frame table, written in its downward form and turned into
 * the upward form by mirroring the compiled result. The bike swoops in with the teleport picture
 * from frame 13, the hit lands on frame 27 with the splash, the boost panel and the zubaaan
 * caption, and from frame 46 the bike is stretched wide and flat while the teleport picture fades.
 * Each accessor keeps its table in a function-local static, so it is built on the first call and
 * shared by later plays.
 */
#include "skyhop/screens/parts/animations/AerialScript.h"

#include "skyhop/utils/SoundManager.h"

namespace skyhop::cutin {

using enum Prop;

namespace {

// The downward strike; `startSound` is the only row that the upward one
// does not get by mirroring.
CutinScript aerialScript(SoundOp startSound) {
  // An add row moves its property once on every frame of its range, both ends included, and a
  // later set row usually takes the place of one more step, so rounding does not build up. The
  // bike's x, for instance, starts at −434, gains 18 on each of the seven frames 14 to 20 to reach
  // −308, and is set to −290 on frame 21, exactly where an eighth step would land. When a range or
  // a step changes, the set row after it has to be recalculated, or the picture jumps.
  CutinScript s;
  // clang-format off
  s.elements = {
      {.name = "bexa_bike1", .key = "bexa_bike_guys", .holder = true, .x = -434, .y = -116, .scaleX = 2.4, .scaleY = 0.02, .rotation = 0, .skewX = 15, .skewY = 15},
      {.name = "yellowsplash", .key = "yellowsplash", .holder = true, .x = 0, .y = -75, .scaleX = 0.2, .scaleY = 0.2},
      {.name = "teleport", .key = "cartoon_teleport", .holder = true, .x = -75, .y = 25},
      {.name = "boost", .key = "cartoon_boost", .holder = true, .x = 102, .y = 24, .scaleX = 0.05, .scaleY = 0.05, .skewX = 5.1, .skewY = 23.8},
      {.name = "zubaaan", .key = "cartoon_zubaan", .holder = true, .x = 75, .y = -38, .scaleX = 0.15, .scaleY = 0.15, .rotation = 135},
  };
  // clang-format on
  s.rules = {
      sound(atStart(), startSound),
      sound(atStart(), &SoundManager::playTeleport),

      // 1–12: only the start sounds.
      show(at(13), "bexa_bike1"),
      show(at(13), "teleport"),
      add(frames(14, 20), "bexa_bike1", X, 18),
      add(frames(14, 20), "bexa_bike1", Y, 4.75),
      add(frames(14, 20), "bexa_bike1", ScaleX, -0.175),
      add(frames(14, 20), "bexa_bike1", ScaleY, 0.1225),
      add(frames(14, 20), "bexa_bike1", Skew, -1.6666666),
      add(frames(14, 20), "bexa_bike1", Rotation, 1.6666666),
      add(frames(14, 26), "teleport", X, 26.7857),
      set(at(21), "bexa_bike1", X, -290),
      set(at(21), "bexa_bike1", Y, -78),
      set(at(21), "bexa_bike1", Scale, 1),
      set(at(21), "bexa_bike1", Skew, 0),
      set(at(21), "bexa_bike1", Rotation, 15),
      add(frames(22, 26), "bexa_bike1", X, 32.166666666666664),
      add(frames(22, 26), "bexa_bike1", Y, 8.666666666666666),

      // Impact.
      sound(at(27), &SoundManager::playPats),
      set(at(27), "teleport", X, 300),
      set(at(27), "bexa_bike1", X, -96),
      set(at(27), "bexa_bike1", Y, -26),
      show(at(27), "yellowsplash"),
      show(at(27), "boost"),
      show(at(27), "zubaaan"),
      add(frames(28, 31), "boost", X, 18.8),
      add(frames(28, 31), "boost", Y, 15.8),
      add(frames(28, 31), "boost", Scale, 0.18),
      add(frames(28, 31), "zubaaan", Y, -9.8),
      add(frames(28, 31), "zubaaan", Rotation, -15),
      add(frames(28, 31), "zubaaan", Scale, 0.07),
      add(frames(28, 34), "yellowsplash", Scale, 0.1),
      set(at(32), "boost", X, 196),
      set(at(32), "boost", Y, 55),
      set(at(32), "boost", Scale, 1),
      set(at(32), "zubaaan", Y, -87),
      set(at(32), "zubaaan", Rotation, 60),
      set(at(32), "zubaaan", Scale, 0.5),
      add(frames(33, 34), "zubaaan", X, -33.3333333),
      add(frames(33, 34), "zubaaan", Y, 8),
      add(frames(33, 34), "zubaaan", Rotation, -20),
      add(frames(33, 34), "zubaaan", Scale, 0.166666666666),
      add(frames(33, 44), "boost", X, 10),
      add(frames(33, 44), "boost", Y, 5.77),
      set(at(35), "yellowsplash", Scale, 1),
      set(at(35), "zubaaan", X, -25),
      set(at(35), "zubaaan", Y, -63),
      set(at(35), "zubaaan", Rotation, 0),
      set(at(35), "zubaaan", Scale, 1),
      add(frames(36, 55), "zubaaan", X, -2.381),
      add(frames(36, 55), "zubaaan", Y, 1),

      sound(at(45), &SoundManager::playTeleport),
      set(at(45), "boost", X, 331),
      set(at(45), "boost", Y, 130),
      add(frames(46, 53), "bexa_bike1", ScaleX, 0.3),
      add(frames(46, 53), "bexa_bike1", ScaleY, -0.1066666),
      add(frames(46, 53), "bexa_bike1", Skew, 1.6666666),
      add(frames(46, 53), "teleport", Alpha, -0.1111111),
      add(frames(54, 55), "boost", Alpha, -0.3333333),

      // Stops the teleport sound on the third effects channel.
      sound(at(56), &SoundManager::kill3),
  };
  // The kill3 row sits on this last frame, so a smaller number would leave the teleport sound
  // started on frame 45 without its stop.
  s.lastFrame = 56;
  s.callsBack = true;
  s.finish = Finish::TakeDown;
  return s.compile();
}

}  // namespace

const CutinScript& aerialDownScript() {
  static const CutinScript script = aerialScript(&SoundManager::playAerialDown);
  return script;
}

const CutinScript& aerialUpScript() {
  // The mirror applies to the named elements, so the teleport picture, the splash and the caption
  // keep their downward placement. The names must match the table's; an element renamed there has
  // to be renamed here as well.
  static const CutinScript script =
      mirroredVertically(aerialScript(&SoundManager::playAerialUp), {"bexa_bike1", "boost"});
  return script;
}

}  // namespace skyhop::cutin
