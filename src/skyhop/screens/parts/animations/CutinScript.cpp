/*
 * Makes the rows of cut-in scripts and prepares whole scripts for play. Rows are written with
 * element names; compile turns these into indices and rejects unknown names and unordered tracks,
 * so the player needs no checks of its own. Mirroring works on a copy and keeps the order of the
 * elements, so indices already bound stay valid.
 */
#include "skyhop/screens/parts/animations/CutinScript.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace skyhop::cutin {

Rule sound(Guard g, SoundOp op) {
  Rule r{g, Op::Sound};
  r.sound = op;
  return r;
}

Rule flash(Guard g, FlashOp op) {
  Rule r{g, Op::Flash};
  r.flash = op;
  return r;
}

Rule path(Guard g, std::string_view e, Prop p, std::function<double(int)> fn) {
  Rule r{g, Op::Path, e, p};
  r.path = std::move(fn);
  return r;
}

Rule track(std::string_view e, Prop p, std::vector<Waypoint> waypoints) {
  Rule r{{}, Op::Track, e, p};
  // The active span comes from the waypoints: a track from frame 1 to 37 runs in just those
  // frames. An empty track has no span and is refused by compile.
  if (!waypoints.empty()) r.guard = frames(waypoints.front().frame, waypoints.back().frame);
  r.waypoints = std::move(waypoints);
  return r;
}

int CutinScript::indexOf(std::string_view name) const {
  // With duplicate names the first element wins, and rows can't reach the later one.
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i].name == name) return static_cast<int>(i);
  return -1;
}

bool CutinScript::uses(Op op) const {
  return std::any_of(rules.begin(), rules.end(), [op](const Rule& r) { return r.op == op; });
}

namespace {
bool actsOnElement(Op op) {
  switch (op) {
    case Op::Add:
    case Op::Set:
    case Op::Path:
    case Op::Track:
    case Op::Show:
    case Op::Hide:
    case Op::Drift:
      return true;
    default:
      return false;
  }
}
}  // namespace

CutinScript& CutinScript::compile() {
  for (Rule& r : rules) {
    if (!actsOnElement(r.op)) continue;
    r.index = indexOf(r.element);
    if (r.index < 0) throw std::logic_error("cut-in row names no element: " + std::string(r.element));
    if (r.op == Op::Track) {
      const auto& w = r.waypoints;
      // The lookup between waypoints relies on rising frames. Equal frames pass this test.
      if (w.empty() ||
          !std::is_sorted(w.begin(), w.end(), [](auto& a, auto& b) { return a.frame < b.frame; }))
        throw std::logic_error("cut-in track out of frame order: " + std::string(r.element));
    }
  }
  return *this;
}

namespace {
bool flipsSign(Prop p) {
  switch (p) {
    case Prop::Y:
    case Prop::Rotation:
    case Prop::SkewX:
    case Prop::SkewY:
    case Prop::Skew:
      return true;
    default:
      return false;
  }
}
}  // namespace

// Negates heights and angles of the listed elements: y -100 becomes 100, a rotation of 135 becomes
// -135. Scale and the image offset in a holder stay, so the pictures themselves are not flipped.
CutinScript mirroredVertically(CutinScript script, std::initializer_list<std::string_view> elements) {
  auto listed = [&](std::string_view name) {
    return std::find(elements.begin(), elements.end(), name) != elements.end();
  };
  for (ElementEntry& e : script.elements) {
    if (!listed(e.name)) continue;
    e.y = -e.y;
    e.rotation = -e.rotation;
    e.skewX = -e.skewX;
    e.skewY = -e.skewY;
  }
  for (Rule& r : script.rules) {
    if (!listed(r.element) || !flipsSign(r.prop)) continue;
    switch (r.op) {
      case Op::Add:
      case Op::Set:
        r.value = -r.value;
        break;
      case Op::Track:
        for (Waypoint& w : r.waypoints) w.value = -w.value;
        break;
      case Op::Path:
        // The old function moves into the new one, which thus refers to nothing in this script and
        // can be copied along with the row.
        r.path = [fn = std::move(r.path)](int n) { return -fn(n); };
        break;
      default:
        break;
    }
  }
  return script;
}

}  // namespace skyhop::cutin
