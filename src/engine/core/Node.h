#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Stage;
class TouchEvent;

using NodePtr = std::shared_ptr<class Node>;

// A registered callback. Shared so a dispatch in progress keeps it alive even
// when its owner removes it from inside the call.
template <typename Fn>
struct Listener {
  int id = 0;
  Fn fn;
  bool active = true;
};

using FrameFn = std::function<void()>;
using TouchFn = std::function<void(TouchEvent&)>;
using FrameListener = Listener<FrameFn>;
using TouchListener = Listener<TouchFn>;

// A container of the display tree: position, pivot, scale, rotation (radians),
// skew (radians), opacity and visibility, owning its children in drawing order.
class Node : public std::enable_shared_from_this<Node> {
 public:
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Transform. The object's own x axis is drawn along skewY + rotation and
  // its y axis along skewX + rotation, both stretched by the scales, all
  // about the pivot.
  double x = 0, y = 0;
  double pivotX = 0, pivotY = 0;
  double scaleX = 1, scaleY = 1;
  double rotation = 0;
  double skewX = 0, skewY = 0;
  bool visible = true;
  bool touchable = true;
  std::string name;

  double alpha() const { return alpha_; }
  void setAlpha(double a);  // clamped to 0..1

  void setScale(double s) { scaleX = scaleY = s; }

  // Tree.
  Node* parent() const { return parent_; }
  Stage* stage() const { return stage_; }
  bool onStage() const { return stage_ != nullptr; }
  const std::vector<NodePtr>& children() const { return children_; }
  int numChildren() const { return static_cast<int>(children_.size()); }
  NodePtr childAt(int i) const { return children_.at(static_cast<size_t>(i)); }
  int childIndex(const Node* child) const;
  bool contains(const Node* n) const;  // n is this or a descendant

  void addChild(const NodePtr& child);
  void addChildAt(const NodePtr& child, int index);
  void removeChild(const NodePtr& child) { removeChild(child.get()); }
  void removeChild(Node* child);
  void removeChildren();
  void removeFromParent();
  void setChildIndex(const NodePtr& child, int index);

  // Local transform relative to the parent, and to any ancestor (or the root
  // of the tree when `space` is null or not an ancestor).
  Matrix transformationMatrix() const;
  Matrix transformTo(const Node* space) const;
  Point localToGlobal(Point p) const { return transformTo(nullptr).apply(p); }
  Point globalToLocal(Point p) const { return transformTo(nullptr).inverted().apply(p); }

  // Bounds of this object and its children, in the frame of `space` (null
  // means the root); the own-frame and parent-frame shortcuts.
  Rect bounds(const Node* space) const;
  Rect ownBounds() const { return bounds(this); }
  Rect boundsInParent() const { return bounds(parent_); }
  double width() const { return boundsInParent().width; }
  double height() const { return boundsInParent().height; }

  // Topmost visible, touchable object under a point given in this object's
  // frame.
  virtual Node* hitTest(Point local);

  // Per-frame callbacks, dispatched in tree order while on the stage.
  int addFrameListener(FrameFn fn);
  void removeFrameListener(int id);
  void removeFrameListeners();
  bool hasFrameListener(int id) const;
  bool hasFrameListeners() const { return !frameListeners_.empty(); }

  // Touch listeners hear touches whose target is this object or a descendant.
  int addTouchListener(TouchFn fn);
  void removeTouchListener(int id);
  void removeTouchListeners();

  // One-shot handler for joining the stage; dropped after it runs. Register it
  // before the object is added.
  void onAddedToStage(std::function<void()> fn);
  // Called (not one-shot) when this object leaves the stage.
  void onRemovedFromStage(std::function<void()> fn) { removedHandler_ = std::move(fn); }

  // Drops children and listeners. Subclasses release their resources too.
  virtual void dispose();

  // Local-frame box of this object's own content, if it draws anything.
  virtual std::optional<Rect> contentRect() const { return std::nullopt; }

  // Tree walks used by the stage.
  const std::vector<std::shared_ptr<FrameListener>>& frameListeners() const { return frameListeners_; }
  const std::vector<std::shared_ptr<TouchListener>>& touchListeners() const { return touchListeners_; }

 protected:
  virtual void boundsInto(const Matrix& toSpace, std::optional<Rect>& acc) const;

 private:
  friend class Stage;
  void setStage(Stage* s);
  void collectJoining(std::vector<NodePtr>& out);

  double alpha_ = 1;
  Node* parent_ = nullptr;
  Stage* stage_ = nullptr;
  std::vector<NodePtr> children_;
  std::vector<std::shared_ptr<FrameListener>> frameListeners_;
  std::vector<std::shared_ptr<TouchListener>> touchListeners_;
  std::vector<std::function<void()>> addedHandlers_;
  std::function<void()> removedHandler_;
};

template <typename T, typename... Args>
std::shared_ptr<T> make(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace engine
