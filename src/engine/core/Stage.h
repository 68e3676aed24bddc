#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/TextStyle.h"
#include "engine/core/TouchEvent.h"

namespace engine {

// The root of the display tree: a fixed virtual stage mapped onto a viewport
// in window pixels. It dispatches per-frame callbacks and touches.
class Stage : public Node {
 public:
  // The stage's size in units never changes; the viewport starts at it.
  explicit Stage(Size size);
  ~Stage() override;

  // The stage is the root: create it with make<Stage>(size) and call attach().
  void attach();

  void setViewport(const Rect& r) { viewport_ = r; }
  const Rect& viewport() const { return viewport_; }
  const Size& size() const { return size_; }
  double width() const { return size_.width; }
  double height() const { return size_.height; }
  double contentScaleFactor() const { return viewport_.width / size_.width; }
  Point windowToStage(double wx, double wy) const;

  // The text the stage will show, made ready by the renderer at every scale
  // the viewport takes; the revision tells a renderer that they changed.
  void setTextStyles(TextStyles styles) {
    textStyles_ = std::move(styles);
    ++textStylesRevision_;
  }
  const TextStyles& textStyles() const { return textStyles_; }
  uint64_t textStylesRevision() const { return textStylesRevision_; }

  // Runs every per-frame callback registered when the frame starts, in tree
  // order, skipping those removed (or whose object left the stage) since.
  void dispatchFrame();

  // Touch input in stage coordinates. The begin phase picks the target;
  // later phases of the same touch id go to that target.
  void touch(int id, TouchPhase phase, Point stagePoint);
  bool touchDown(int id) const { return findTouch(id) != touches_.end(); }

  // The whole stage is hit when nothing else is.
  Node* hitTest(Point local) override;
  std::optional<Rect> contentRect() const override { return Rect{0, 0, size_.width, size_.height}; }

  // Objects taken off the stage during a dispatch stay alive until the
  // dispatch has finished; the app empties the pool between frames.
  void releaseLater(NodePtr n);
  void drainReleasePool();

 private:
  void collectFrame(Node* n);

  // A registration as it stood when the dispatch began; it is looked up
  // again by id when its turn comes, so one ended since is skipped.
  struct FrameEntry {
    std::weak_ptr<Node> node;
    uint64_t id;
  };
  struct TouchEntry {
    Node* node;
    uint64_t id;
  };
  struct ActiveTouch {
    int id;
    std::weak_ptr<Node> target;
  };
  // A few fingers at most: a list that keeps its room beats a hash map that
  // allocates a node per touch.
  std::vector<ActiveTouch>::const_iterator findTouch(int id) const;

  Size size_;
  Rect viewport_;
  TextStyles textStyles_;
  uint64_t textStylesRevision_ = 0;
  std::vector<FrameEntry> frameList_;
  std::vector<TouchEntry> touchList_;
  std::vector<NodePtr> bubble_;
  std::vector<ActiveTouch> touches_;
  friend class Node;
  std::vector<NodePtr> releasePool_;
  // Scratch that keeps its room from frame to frame: the pool being
  // emptied, and the subtrees joining the stage.
  std::vector<NodePtr> draining_;
  bool drainingNow_ = false;
  std::vector<NodePtr> joining_;
  int dispatchDepth_ = 0;
};

}  // namespace engine
