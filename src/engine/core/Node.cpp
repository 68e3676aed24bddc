/*
 * Maintains the display tree and answers geometric questions about it. A parent shares ownership
 * of its children, while each child points back with a raw pointer that is cleared when the two
 * part. Structural changes bump the shape revision, and setStage carries stage membership through
 * the subtree, running the joining and leaving hooks. The geometry queries compose single-node
 * matrices up or down the tree.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Stage.h"

namespace engine {

std::atomic<uint64_t> Node::shapeRevision_{0};

Node::Node() = default;

Node::~Node() {
  reshaped();
  // Children may have other owners and outlive this node, so their raw pointers back must go.
  for (auto& c : children_) {
    c->parent_ = nullptr;
    c->setStage(nullptr);
  }
}

void Node::setAlpha(double a) {
  // std::clamp would let a NaN through, since its comparisons are all false.
  if (std::isnan(a)) a = 0;
  alpha_ = std::clamp(a, 0.0, 1.0);
}

int Node::childIndex(const Node* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

bool Node::contains(const Node* n) const {
  for (; n; n = n->parent_)
    if (n == this) return true;
  return false;
}

void Node::addChild(const NodePtr& child) { addChildAt(child, numChildren()); }

void Node::addChildAt(const NodePtr& child, int index) {
  // Adding a node to itself or to its own descendant would close a cycle of owners and endless
  // walks.
  if (!child || child.get() == this || child->contains(this)) return;
  NodePtr keep = child;  // removing from the old parent may drop the last owner
  if (child->parent_ == this) {
    setChildIndex(child, index);
    return;
  }
  if (child->parent_) child->parent_->removeChild(child.get());
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, keep);
  reshaped();
  // Set before setStage, so that joining hooks already see the parent.
  keep->parent_ = this;
  if (stage_) keep->setStage(stage_);
}

void Node::removeChild(Node* child) {
  const int i = childIndex(child);
  if (i < 0) return;
  // Holds the child through the erase, which may drop the last other owner while the steps below
  // still use it.
  NodePtr keep = children_[static_cast<size_t>(i)];
  children_.erase(children_.begin() + i);
  reshaped();
  keep->parent_ = nullptr;
  keep->setStage(nullptr);
  // Objects removed during a dispatch may still be running a callback.
  if (stage_) stage_->releaseLater(keep);
}

void Node::removeChildren() {
  while (!children_.empty()) removeChild(children_.back().get());
}

void Node::removeFromParent() {
  if (parent_) parent_->removeChild(this);
}

void Node::setChildIndex(const NodePtr& child, int index) {
  const int i = childIndex(child.get());
  if (i < 0) return;
  NodePtr keep = children_[static_cast<size_t>(i)];
  children_.erase(children_.begin() + i);
  // The index counts positions after the removal: in A, B, C, moving A to 2 gives B, C, A.
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, keep);
  reshaped();
}

Matrix Node::transformationMatrix() const {
  Matrix m;
  if (skewX == 0 && skewY == 0) {
    if (rotation == 0) {
      m = {scaleX, 0, 0, scaleY, x, y};
    } else {
      const double c = std::cos(rotation), s = std::sin(rotation);
      m = {c * scaleX, s * scaleX, -s * scaleY, c * scaleY, x, y};
    }
  } else {
    m.a = std::cos(skewY + rotation) * scaleX;
    m.b = std::sin(skewY + rotation) * scaleX;
    m.c = -std::sin(skewX + rotation) * scaleY;
    m.d = std::cos(skewX + rotation) * scaleY;
    m.tx = x;
    m.ty = y;
  }
  // Shifts the translation so that the pivot lands on (x, y): with x 100, pivotX 10 and scaleX 2,
  // tx is 80, and 80 + 2 * 10 = 100.
  if (pivotX != 0 || pivotY != 0) {
    m.tx = x - (m.a * pivotX + m.c * pivotY);
    m.ty = y - (m.b * pivotX + m.d * pivotY);
  }
  return m;
}

Matrix Node::transformTo(const Node* space) const {
  if (space == this) return {};
  Matrix m = transformationMatrix();
  // Each parent multiplies from the left because its transform applies after those below it.
  for (const Node* p = parent_; p && p != space; p = p->parent_) m = p->transformationMatrix() * m;
  if (space && !space->contains(this)) {
    // Not an ancestor: go through the root.
    return space->transformTo(nullptr).inverted() * transformTo(nullptr);
  }
  return m;
}

void Node::boundsInto(const Matrix& toSpace, std::optional<Rect>& acc) const {
  if (auto r = contentRect()) {
    const Rect t = transformRect(toSpace, *r);
    // The optional tells "nothing drawn yet" from a real box at the origin.
    acc = acc ? unionRect(*acc, t) : t;
  }
  for (const auto& c : children_) c->boundsInto(toSpace * c->transformationMatrix(), acc);
}

Rect Node::bounds(const Node* space) const {
  std::optional<Rect> acc;
  boundsInto(transformTo(space), acc);
  // With no content anywhere below, the answer is a zero-sized box at this node's origin.
  if (!acc) {
    const Point p = transformTo(space).apply(0, 0);
    return {p.x, p.y, 0, 0};
  }
  return *acc;
}

Node* Node::hitTest(Point local) {
  if (!visible || !touchable) return nullptr;
  // Backwards, because later children are drawn on top.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    Node* c = it->get();
    const Matrix m = c->transformationMatrix();
    // A child scaled to zero covers no area, and inverted() would return the identity and test a
    // wrong point.
    if (!m.invertible()) continue;
    if (Node* hit = c->hitTest(m.inverted().apply(local))) return hit;
  }
  if (auto r = contentRect(); r && r->contains(local.x, local.y)) return this;
  return nullptr;
}

Connection Node::addStageTouchListener(TouchFn fn) {
  if (!stage_) return {};
  stageScoped_ = true;
  Node& root = *stage_;
  // The registration lives in the stage's list, tagged with this node, so removeTouchListeners()
  // here does not end it.
  return root.touchListeners_.add(std::move(fn), this);
}

void Node::dispose() {
  removeFrameListeners();
  removeTouchListeners();
  addedHooks_.clear();
  removedHooks_.clear();
  // Iterates over a copy, since a child's dispose() may change children_.
  for (auto& c : std::vector<NodePtr>(children_)) c->dispose();
  removeChildren();
}

void Node::collectJoining(std::vector<NodePtr>& out) {
  out.push_back(shared_from_this());
  for (auto& c : children_) c->collectJoining(out);
}

void Node::setStage(Stage* s) {
  if (stage_ == s) return;
  if (s) {
    // Mark the whole subtree first, then run the one-shot handlers parent
    // first; handlers may add more children, which join on their own.
    // The stage's scratch serves as a stack: a handler's own joins go on
    // above this call's part and are gone again before it goes on.
    std::vector<NodePtr>& joining = s->joining_;
    const std::size_t first = joining.size();
    struct Pop {
      std::vector<NodePtr>& v;
      std::size_t to;
      // Runs on every way out, including a handler that throws.
      ~Pop() { v.resize(to); }
    } pop{joining, first};
    collectJoining(joining);
    const std::size_t last = joining.size();
    for (std::size_t i = first; i < last; ++i) joining[i]->stage_ = s;
    for (std::size_t i = first; i < last; ++i) {
      // A copy: a handler may grow the scratch under this reference.
      const NodePtr n = joining[i];
      // An earlier handler may have taken this node off the stage again; its hooks then stay for a
      // later joining.
      if (n->stage_ == s) n->addedHooks_.callOnce();
    }
  } else {
    Node* old = stage_;
    // Cleared before any hook runs, so the removal hooks see the node as off the stage; children
    // leave before their parent's hooks.
    stage_ = nullptr;
    for (auto& c : children_) c->setStage(nullptr);
    if (stageScoped_) {
      stageScoped_ = false;
      old->touchListeners_.endScopedTo(this);
    }
    removedHooks_.callEach();
  }
}

}  // namespace engine
