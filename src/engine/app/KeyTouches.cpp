/*
 * Rewrites a frame's events so that bound keys act as the one finger. translate() walks the events
 * in order and keeps the holder of the touch from frame to frame, so a key pressed in one frame
 * can be released in a later one. A press asks pointFor() for a place, which tries the named
 * targets through centreOf() and falls back on the binding's fixed point, if any.
 */
#include "engine/app/KeyTouches.h"

#include <algorithm>

#include "engine/app/WindowKeys.h"
#include "engine/core/Stage.h"

namespace engine {

Node* KeyTouches::findNamed(Node& root, const std::string& name) {
  if (root.name == name) return &root;
  for (const NodePtr& child : root.children())
    if (Node* found = findNamed(*child, name)) return found;
  return nullptr;
}

std::optional<Point> KeyTouches::pointFor(const KeyTouch& b, Stage& stage) {
  for (const std::string& target : b.targets)
    if (auto p = centreOf(target, stage)) return p;
  return b.point;
}

std::optional<Point> KeyTouches::centreOf(const std::string& name, Stage& stage) {
  Node* target = findNamed(stage, name);
  if (!target) return std::nullopt;
  const Rect r = target->bounds(nullptr);
  if (r.empty()) return std::nullopt;
  const Point centre{r.x + r.width / 2, r.y + r.height / 2};
  // Only where a finger would press it: not while it is hidden, disabled or covered.
  Node* hit = stage.hitTest(centre);
  if (!hit || !target->contains(hit)) return std::nullopt;
  return centre;
}

void KeyTouches::translate(std::vector<InputEvent>& input, Stage& stage,
                           const std::vector<KeyTouch>& bindings) {
  // Kept events are moved down within the same vector; out never passes in, so nothing unread is
  // overwritten.
  auto out = input.begin();
  for (auto in = input.begin(); in != input.end(); ++in) {
    InputEvent e = *in;
    bool keep = true;
    switch (e.kind) {
      case InputEvent::Kind::Down:
        keep = holder_ == Holder::None;
        if (keep) holder_ = Holder::Pointer;
        break;
      case InputEvent::Kind::Up:
        // An Up while nobody holds the touch still passes; one that comes during a key's touch is
        // dropped.
        keep = holder_ != Holder::Key;
        if (keep) holder_ = Holder::None;
        break;
      case InputEvent::Kind::Key: {
        // A release ends the key's touch even when a modifier went down meanwhile.
        const std::string base(baseKeyName(e.key));
        if (!e.keyDown && holder_ == Holder::Key && base == heldKey_) {
          e.kind = InputEvent::Kind::Up;
          // The touch ends where it began, even if the target has moved or the bindings have
          // changed since.
          e.x = heldAt_.x;
          e.y = heldAt_.y;
          holder_ = Holder::None;
          heldKey_.clear();
          break;
        }
        const auto b =
            std::find_if(bindings.begin(), bindings.end(), [&](const KeyTouch& k) { return k.key == base; });
        if (b == bindings.end()) break;  // not ours: the key goes on as a key
        // From here a bound key is swallowed unless it begins a touch, so a press with no
        // reachable place leaves no event at all.
        keep = false;
        if (!e.keyDown || hasModifiers(e.key) || holder_ != Holder::None) break;
        if (auto p = pointFor(*b, stage)) {
          e.kind = InputEvent::Kind::Down;
          e.x = p->x;
          e.y = p->y;
          holder_ = Holder::Key;
          heldKey_ = base;
          heldAt_ = *p;
          keep = true;
        }
        break;
      }
      case InputEvent::Kind::Clock:
        break;
    }
    if (keep) *out++ = e;
  }
  input.erase(out, input.end());
}

}  // namespace engine
