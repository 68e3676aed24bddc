#include "engine/core/Stage.h"

#include <algorithm>

namespace engine {

Point TouchEvent::location(const Node* space) const {
  if (!space) return stagePoint;
  return space->globalToLocal(stagePoint);
}

bool TouchEvent::isOn(const Node* n) const { return n && n->contains(target); }

Stage::Stage(Size size) : size_(size), viewport_{0, 0, size.width, size.height} {
  frameList_.reserve(256);
  touchList_.reserve(32);
  bubble_.reserve(32);
  releasePool_.reserve(256);
  draining_.reserve(256);  // the two trade places at every emptying
  touches_.reserve(8);
  // Stage-wide touch listeners come and go with the gauges and prompts.
  makeRoomForTouchListeners(32);
}

std::vector<Stage::ActiveTouch>::const_iterator Stage::findTouch(int id) const {
  return std::find_if(touches_.begin(), touches_.end(), [id](const ActiveTouch& t) { return t.id == id; });
}

Stage::~Stage() = default;

void Stage::attach() { setStage(this); }

Point Stage::windowToStage(double wx, double wy) const {
  const double s = contentScaleFactor();
  if (s <= 0) return {0, 0};
  return {(wx - viewport_.x) / s, (wy - viewport_.y) / s};
}

void Stage::collectFrame(Node* n) {
  const auto& listeners = n->frameListeners_;
  for (size_t i = 0; i < listeners.size(); ++i)
    frameList_.push_back({n->weak_from_this(), listeners.idAt(i)});
  for (const auto& c : n->children()) collectFrame(c.get());
}

void Stage::dispatchFrame() {
  frameList_.clear();
  collectFrame(this);
  ++dispatchDepth_;
  // Index loop: a callback may dispatch nothing else, but keep it robust.
  for (size_t i = 0; i < frameList_.size(); ++i) {
    FrameEntry& e = frameList_[i];
    NodePtr n = e.node.lock();
    if (!n || n->stage() != this) continue;
    n->frameListeners_.call(e.id);
  }
  --dispatchDepth_;
  frameList_.clear();
}

Node* Stage::hitTest(Point local) {
  if (Node* hit = Node::hitTest(local)) return hit;
  return this;
}

void Stage::touch(int id, TouchPhase phase, Point p) {
  NodePtr target;
  bool beganHere = true;
  if (phase == TouchPhase::Began) {
    Node* hit = hitTest(p);
    target = hit ? hit->shared_from_this() : shared_from_this();
    const auto held = findTouch(id);
    if (held == touches_.end()) {
      touches_.push_back({id, target});
    } else {
      touches_[static_cast<size_t>(held - touches_.begin())].target = target;
    }
  } else {
    const auto it = findTouch(id);
    if (it == touches_.end()) {
      // A touch we never saw begin: let the stage hear it, marked as such.
      target = shared_from_this();
      beganHere = false;
    } else {
      target = it->target.lock();
      if (phase == TouchPhase::Ended) touches_.erase(it);
      if (!target) return;
    }
  }

  TouchEvent ev;
  ev.id = id;
  ev.phase = phase;
  ev.stagePoint = p;
  ev.target = target.get();
  ev.beganOnStage = beganHere;

  // Collect the bubble chain and its listeners before any of them runs.
  const size_t chainStart = bubble_.size();
  const size_t listStart = touchList_.size();
  for (Node* n = target.get(); n; n = n->parent()) {
    bubble_.push_back(n->shared_from_this());
    const auto& listeners = n->touchListeners_;
    for (size_t i = 0; i < listeners.size(); ++i) touchList_.push_back({n, listeners.idAt(i)});
  }
  const size_t listEnd = touchList_.size();
  ++dispatchDepth_;
  for (size_t i = listStart; i < listEnd && !ev.stopped(); ++i) {
    TouchEntry e = touchList_[i];
    if (e.node != this && e.node->stage() != this) continue;
    ev.currentTarget = e.node;
    e.node->touchListeners_.call(e.id, ev);
  }
  --dispatchDepth_;
  touchList_.resize(listStart);
  bubble_.resize(chainStart);
}

void Stage::releaseLater(NodePtr n) { releasePool_.push_back(std::move(n)); }

void Stage::drainReleasePool() {
  // Releasing may run destructors that release more; the outer call empties
  // the pool again for those.
  if (drainingNow_) return;
  drainingNow_ = true;
  while (!releasePool_.empty()) {
    draining_.swap(releasePool_);
    draining_.clear();
  }
  drainingNow_ = false;
}

}  // namespace engine
