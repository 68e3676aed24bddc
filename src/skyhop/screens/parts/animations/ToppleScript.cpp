/*
 * Supplies the table entries and key-frame rows of a toppling crash, to be merged into a cut-in's
 * own script.
 */
#include "skyhop/screens/parts/animations/ToppleScript.h"

#include "skyhop/utils/SoundManager.h"

namespace skyhop::cutin {

using enum Prop;

ElementEntry toppleFigure(std::string_view name, std::string_view key) {
  return {.name = name,
          .key = key,
          .pivot = Pivot::Feet,
          .holder = true,
          .x = 0,
          .y = 0,
          .imageX = 0,
          .imageY = 13};
}

ElementEntry toppleSplash() {
  return {.name = "yellowsplash",
          .key = "yellowsplash",
          .pivot = Pivot::Centre,
          .x = 0,
          .y = -125,
          .scaleX = 0.2,
          .scaleY = 0.2};
}

// The add rows build on the pose left by the frame before, so the figure must start at x, y and
// rotation 0 and the splash at scale 0.2. The set rows pin the key poses and stop rounding from
// piling up: from 76 degrees at frame 17, two steps of 4.6666 give 85.3332, and frame 20 sets 90.
// No row here shows either element, and both entries start hidden, so the cut-in has to add the
// show rows.
std::vector<Rule> toppleRows(std::string_view f) {
  return {
      add(frames(1, 5), f, Rotation, 4),
      add(frames(1, 5), f, X, -4),
      add(frames(1, 5), f, Y, 5),
      sound(at(6), &SoundManager::playOoh),
      set(at(6), f, Rotation, 24),
      set(at(6), f, X, -24),
      set(at(6), f, Y, 30),
      add(frames(1, 10), "yellowsplash", Scale, 0.1),
      add(frames(7, 10), f, X, -1.2),
      add(frames(7, 10), f, Rotation, 2.4),
      set(at(11), "yellowsplash", Scale, 1.2),
      set(at(11), f, Rotation, 48),
      set(at(11), f, X, -30),
      set(at(11), f, Y, 30),
      add(frames(12, 16), f, X, -1),
      add(frames(12, 16), f, Y, 0.3333),
      add(frames(12, 16), f, Rotation, 4.6666),
      set(at(17), f, Rotation, 76),
      set(at(17), f, X, -37),
      set(at(17), f, Y, 32),
      add(frames(18, 19), f, X, 4),
      add(frames(18, 19), f, Y, 2.3333),
      add(frames(18, 19), f, Rotation, 4.6666),
      // Lying flat, head towards the direction of flight.
      set(at(20), f, Rotation, 90),
      set(at(20), f, X, -25),
      set(at(20), f, Y, 25),
  };
}

}  // namespace skyhop::cutin
