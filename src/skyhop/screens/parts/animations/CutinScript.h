#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace skyhop {

class SoundManager;
class Back_Effects;

// A cut-in written down as data: the elements it builds at every start and
// the rows it runs on its frame counter. CutinAnimation plays it.
namespace cutin {

// A test on the frame counter. The per-frame step never sees 0, so rows
// guarded by at(0) are the start rows, run by startAnimation.
struct Guard {
  enum class Kind { Equal, Below, Above, Between };
  Kind kind = Kind::Equal;
  int n = 0;
  int m = 0;

  constexpr bool holds(int count) const {
    switch (kind) {
      case Kind::Equal:
        return count == n;
      case Kind::Below:
        return count >= 1 && count < n;
      case Kind::Above:
        return count > n;
      case Kind::Between:
        return count > n && count < m;
    }
    return false;
  }
};

constexpr Guard at(int n) { return {Guard::Kind::Equal, n, 0}; }
constexpr Guard below(int n) { return {Guard::Kind::Below, n, 0}; }
constexpr Guard above(int n) { return {Guard::Kind::Above, n, 0}; }
constexpr Guard between(int n, int m) { return {Guard::Kind::Between, n, m}; }
// Frames first to last inclusive: frames(14, 27) holds from 14 to 27.
constexpr Guard frames(int first, int last) {
  return first <= 1 ? below(last + 1) : between(first - 1, last + 1);
}
constexpr Guard atStart() { return at(0); }

// Properties a row can move. Scale and Skew act on both axes. Angles are
// written in degrees; the element stores radians.
enum class Prop { X, Y, ScaleX, ScaleY, Scale, Rotation, SkewX, SkewY, Skew, Alpha };

enum class Pivot { Centre, Feet };

struct ElementEntry {
  std::string_view name{};
  std::string_view key{};  // texture key; a cut-in may choose another at start
  Pivot pivot = Pivot::Centre;
  // The image sits in a holder container of its own; the values below then
  // belong to the holder, and the image's pivot sits at (imageX, imageY).
  bool holder = false;
  double x = 0, y = 0;
  double scaleX = 1, scaleY = 1;
  double rotation = 0;          // degrees
  double skewX = 0, skewY = 0;  // degrees
  double alpha = 1;
  bool hidden = true;
  double imageX = 0, imageY = 0;
};

using SoundOp = void (SoundManager::*)();
using FlashOp = void (Back_Effects::*)();

// One point of a waypoint track. Between a waypoint and the next one the
// value moves in equal steps per frame; a jump waypoint is reached by a cut
// instead, the value standing still until its frame.
struct Waypoint {
  int frame = 0;
  double value = 0;
  bool jump = false;
};
constexpr Waypoint jumpTo(int frame, double value) { return {frame, value, true}; }

enum class Op {
  Add,       // property += value
  Set,       // property = value
  Path,      // property = path(count)
  Track,     // property from the waypoints
  Show,      // element shown
  Hide,      // element hidden
  ShowSelf,  // the cut-in container shown
  HideSelf,  // the cut-in container hidden
  Sound,     // a named operation of the SoundManager
  Shake,     // shakeIt(value) of the ScreenShaker
  Flash,     // an operation of the flash-effects layer
  Hook,      // hook(value) of the cut-in, for code that is not a table row
  Drift,     // element moved by the cut-in's drift (dx, dy) and turned by dr degrees
  SetDrift   // one part of the drift = value: X for dx, Y for dy, Rotation for dr
};

struct Rule {
  Guard guard{};
  Op op = Op::Add;
  std::string_view element{};  // empty for rows that act on no element
  Prop prop = Prop::X;
  double value = 0;
  SoundOp sound = nullptr;
  FlashOp flash = nullptr;
  std::function<double(int)> path{};
  std::vector<Waypoint> waypoints{};
  int index = -1;  // the element's place in the element table, filled by compile()
  // Runs before the counter advances, ahead of every other row of the frame.
  // Its guard and track still name the frame being played; a path or a hook
  // sees the counter as it stands, the frame number less one.
  bool early = false;
};

inline Rule add(Guard g, std::string_view e, Prop p, double v) { return {g, Op::Add, e, p, v}; }
inline Rule set(Guard g, std::string_view e, Prop p, double v) { return {g, Op::Set, e, p, v}; }
inline Rule show(Guard g, std::string_view e) { return {g, Op::Show, e}; }
inline Rule hide(Guard g, std::string_view e) { return {g, Op::Hide, e}; }
inline Rule showSelf(Guard g) { return {g, Op::ShowSelf}; }
inline Rule hideSelf(Guard g) { return {g, Op::HideSelf}; }
inline Rule shake(Guard g, int strength) {
  return {g, Op::Shake, {}, Prop::X, static_cast<double>(strength)};
}
inline Rule hook(Guard g, int id) { return {g, Op::Hook, {}, Prop::X, static_cast<double>(id)}; }
// The drift is per-frame motion that code works out while the cut-in plays
// (from where the flier is, say); rows apply it and change its parts.
inline Rule drift(Guard g, std::string_view e) { return {g, Op::Drift, e}; }
inline Rule setDrift(Guard g, Prop p, double v) { return {g, Op::SetDrift, {}, p, v}; }
Rule sound(Guard g, SoundOp op);
Rule flash(Guard g, FlashOp op);
Rule path(Guard g, std::string_view e, Prop p, std::function<double(int)> fn);
// Active from the first waypoint's frame to the last one's.
Rule track(std::string_view e, Prop p, std::vector<Waypoint> waypoints);

// Rows of a mover that works on the frame before the counter advances.
inline std::vector<Rule> early(std::vector<Rule> rows) {
  for (Rule& r : rows) r.early = true;
  return rows;
}

inline void append(std::vector<Rule>& to, std::vector<Rule> rows) {
  for (Rule& r : rows) to.push_back(std::move(r));
}

// How the last frame ends the play.
enum class Finish {
  TakeDown,         // elements removed and released
  TakeDownAndHide,  // the same, and the cut-in container hidden
  Stop              // the step unregistered and the count reset; the last pose stays
};

struct CutinScript {
  std::vector<ElementEntry> elements{};  // in drawing order, back to front
  std::vector<Rule> rules{};             // top to bottom within a frame
  int lastFrame = 0;
  bool callsBack = false;  // the completion callback runs first at the last frame
  Finish finish = Finish::TakeDown;
  bool hidesOnStage = false;  // the cut-in hides itself when it joins the world

  // Resolves the element names of the rows; throws std::logic_error for a
  // name the element table does not hold or a track out of frame order.
  CutinScript& compile();
  int indexOf(std::string_view name) const;  // -1 when absent
  bool uses(Op op) const;
};

// The same script turned over about the horizontal axis for the named
// elements: their vertical positions and motions, skews and rotations change
// sign; everything else stays.
CutinScript mirroredVertically(CutinScript script, std::initializer_list<std::string_view> elements);

}  // namespace cutin
}  // namespace skyhop
