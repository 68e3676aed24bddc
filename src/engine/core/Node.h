#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Listeners.h"

namespace engine {

class Stage;
class TouchEvent;

using NodePtr = std::shared_ptr<class Node>;

using FrameFn = std::function<void()>;
using TouchFn = std::function<void(TouchEvent&)>;
using HookFn = std::function<void()>;

// A container of the display tree: position, pivot, scale, rotation (radians),
// skew (radians), opacity and visibility, owning its children in drawing order.
class Node : public std::enable_shared_from_this<Node> {
 public:
  // What a node draws of its own, read by the renderer for every node of
  // every frame without a cast.
  enum class Kind : uint8_t { Container, Image, Quad, Text };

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

 private:
  // Read with the transform for every node drawn: kept on its cache lines.
  Kind kind_ = Kind::Container;
  double alpha_ = 1;

 public:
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

  // For an object whose children come and go in play: room for `n` more
  // than there is room for now, made when it is built.
  void makeRoomForChildren(size_t n) { children_.reserve(children_.capacity() + n); }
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

  // Per-frame callbacks, dispatched in tree order while on the stage. Every
  // registration lasts as long as the Connection it returns.
  Connection addFrameListener(FrameFn fn) { return frameListeners_.add(std::move(fn)); }
  void removeFrameListeners() { frameListeners_.clear(); }
  // For an object that registers and ends its callbacks in play: room for
  // `n` more registrations, made when it is built instead of at the first.
  void makeRoomForFrameListeners(size_t n) { frameListeners_.makeRoom(n); }
  bool hasFrameListeners() const { return !frameListeners_.empty(); }

  // Touch listeners hear touches whose target is this object or a descendant.
  Connection addTouchListener(TouchFn fn) { return touchListeners_.add(std::move(fn)); }
  void removeTouchListeners() { touchListeners_.clear(); }
  void makeRoomForTouchListeners(size_t n) { touchListeners_.makeRoom(n); }
  bool hasTouchListeners() const { return !touchListeners_.empty(); }

  // Hears every touch on the stage while this object is on it: the
  // registration also ends when this object leaves the stage. Off the stage
  // it registers nothing.
  Connection addStageTouchListener(TouchFn fn);

  // One-shot hooks for joining the stage, each dropped after it runs (the
  // `ATS` handler of a visible element). Register them before the object is
  // added.
  Connection onAddedToStage(HookFn fn) { return addedHooks_.add(std::move(fn)); }
  // Called (not one-shot) each time this object leaves the stage.
  Connection onRemovedFromStage(HookFn fn) { return removedHooks_.add(std::move(fn)); }

  // Drops children and listeners. Subclasses release their resources too.
  virtual void dispose();

  // Local-frame box of this object's own content, if it draws anything.
  virtual std::optional<Rect> contentRect() const { return std::nullopt; }

  Kind kind() const { return kind_; }

  // Changes whenever a child is added, removed or moved in any tree, or a
  // node goes: what was read of the trees' shapes before is stale.
  static uint64_t shapeRevision() { return shapeRevision_.load(std::memory_order_relaxed); }

 protected:
  explicit Node(Kind kind) : kind_(kind) {}

  virtual void boundsInto(const Matrix& toSpace, std::optional<Rect>& acc) const;

 private:
  friend class Stage;
  void setStage(Stage* s);
  void collectJoining(std::vector<NodePtr>& out);
  static void reshaped() { shapeRevision_.fetch_add(1, std::memory_order_relaxed); }

  static std::atomic<uint64_t> shapeRevision_;

  Node* parent_ = nullptr;
  Stage* stage_ = nullptr;
  std::vector<NodePtr> children_;
  ListenerList<FrameFn> frameListeners_;
  ListenerList<TouchFn> touchListeners_;
  ListenerList<HookFn> addedHooks_;
  ListenerList<HookFn> removedHooks_;
  // Some registration on the stage ends when this object leaves it.
  bool stageScoped_ = false;
};

template <typename T, typename... Args>
std::shared_ptr<T> make(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace engine
