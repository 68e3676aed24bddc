/*
 * Checks the order and reach of frame, added-to-stage and touch callbacks on a tree of nodes. The
 * tests build a small tree under a stage, register callbacks that append to a log, trigger a
 * dispatch and compare the log with the expected order. Many change the tree or the registrations
 * from inside a callback, to pin down who is still called in the dispatch under way. Nodes dropped
 * during a dispatch stay alive until the release pool is drained.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Stage.h"

namespace engine {
namespace {

// Has a content rectangle with its corner at the node's own origin, which gives touches an area to
// hit. The tests use plain nodes as containers.
class Box : public Node {
 public:
  Box(double w, double h) : w_(w), h_(h) {}
  std::optional<Rect> contentRect() const override { return Rect{0, 0, w_, h_}; }

 private:
  double w_, h_;
};

// Shared by the frame and the touch tests through two aliases, which give the suites their own
// names.
struct StageFixture : ::testing::Test {
  std::shared_ptr<Stage> stage = make<Stage>(Size{700, 400});
  std::vector<std::string> log;
  // Declared after the stage and the log, so it is destroyed before them: the connections end
  // while both still exist.
  std::vector<Connection> held;  // registrations that last the whole test
  StageFixture() { stage->attach(); }
  ~StageFixture() override { stage->dispose(); }
  FrameFn note(std::string s) {
    return [this, s] { log.push_back(s); };
  }
  // A registration ends with its Connection, so dropping the returned value would silence the
  // listener before the test begins.
  void keep(Connection c) { held.push_back(std::move(c)); }
};

using FrameDispatch = StageFixture;

// The listeners are registered almost back to front, so the expected order can only come from the
// tree. Registration order counts just within one node, as with "a" and "a-second".
TEST_F(FrameDispatch, ParentBeforeChildrenInOrderAdded) {
  auto a = make<Node>(), a1 = make<Node>(), a2 = make<Node>(), b = make<Node>();
  a->addChild(a1);
  a->addChild(a2);
  stage->addChild(a);
  stage->addChild(b);
  keep(b->addFrameListener(note("b")));
  keep(a2->addFrameListener(note("a2")));
  keep(a1->addFrameListener(note("a1")));
  keep(a->addFrameListener(note("a")));
  keep(a->addFrameListener(note("a-second")));
  // Invisible objects still get their callbacks; objects off the stage do not.
  a1->visible = false;
  auto off = make<Node>();
  keep(off->addFrameListener(note("off")));
  stage->dispatchFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a-second", "a1", "a2", "b"}));
}

TEST_F(FrameDispatch, RegisteredDuringFrameRunsNextFrame) {
  auto a = make<Node>(), b = make<Node>();
  stage->addChild(a);
  stage->addChild(b);
  keep(a->addFrameListener([&] {
    log.push_back("a");
    // The size check registers b's listener in the first frame only; otherwise each frame would
    // add one more.
    if (log.size() == 1) keep(b->addFrameListener(note("b")));
  }));
  // b comes after a in the walk and has a listener by the time its turn comes, but one added
  // during a frame has to wait for the next.
  stage->dispatchFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  stage->dispatchFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b"}));
}

// a runs first and silences the two nodes after it in different ways: b loses its registration,
// while c keeps its own but is no longer on the stage.
TEST_F(FrameDispatch, RemovedOrTakenOffDuringFrameIsNotCalled) {
  auto a = make<Node>(), b = make<Node>(), c = make<Node>();
  stage->addChild(a);
  stage->addChild(b);
  stage->addChild(c);
  Connection bStep = b->addFrameListener(note("b"));
  keep(c->addFrameListener(note("c")));
  keep(a->addFrameListener([&] {
    log.push_back("a");
    bStep.disconnect();
    c->removeFromParent();
  }));
  stage->dispatchFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(FrameDispatch, SubtreeDestroyedFromInsideItsOwnCallback) {
  auto screen = make<Node>();
  auto child = make<Node>();
  screen->addChild(child);
  stage->addChild(screen);
  // Watches the screen without keeping it alive, so the test can tell when the last owner lets go.
  std::weak_ptr<Node> watch = screen;
  keep(child->addFrameListener([&] {
    log.push_back("child");
    // The screen goes while its child's callback runs: both must stay valid
    // until the dispatch is over.
    screen->dispose();
    stage->removeChild(screen);
    // The lambda captured both pointers by reference, so these resets drop the test's own
    // ownership. Writing "after" shows that the callback survives this.
    screen.reset();
    child.reset();
    log.push_back("after");
  }));
  stage->dispatchFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"child", "after"}));
  // Draining lets go of what the stage held back during the dispatch; after it the screen must be
  // gone.
  stage->drainReleasePool();
  EXPECT_TRUE(watch.expired());
}

// "late" is logged ahead of "b", although b was a's child first: adding to a node already on the
// stage runs the hook at once. The second addChild logs nothing, because the hooks ran once and
// are spent.
TEST_F(FrameDispatch, AddedToStageRunsOnceParentFirst) {
  auto a = make<Node>(), b = make<Node>();
  a->addChild(b);
  keep(a->onAddedToStage([&] {
    log.push_back("a");
    auto late = make<Node>();
    keep(late->onAddedToStage(note("late")));
    a->addChild(late);
  }));
  keep(b->onAddedToStage(note("b")));
  stage->addChild(a);
  stage->removeChild(a);
  stage->addChild(a);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "late", "b"}));
}

using TouchDispatch = StageFixture;

// The three boxes cover the same area, the last added on top. An invisible box and an untouchable
// one are passed over in favour of the one below, and a point outside them falls to the stage
// itself.
TEST_F(TouchDispatch, TargetIsTopmostVisibleTouchable) {
  auto under = make<Box>(100, 100), over = make<Box>(100, 100), hidden = make<Box>(100, 100);
  stage->addChild(under);
  stage->addChild(over);
  stage->addChild(hidden);
  hidden->visible = false;
  EXPECT_EQ(stage->hitTest({50, 50}), over.get());
  over->touchable = false;
  EXPECT_EQ(stage->hitTest({50, 50}), under.get());
  EXPECT_EQ(stage->hitTest({500, 300}), stage.get());
}

// The end at (400, 300) lies far outside the 50 by 50 button, but it carries the same touch id as
// the beginning, so it goes to the same target.
TEST_F(TouchDispatch, BubblesTargetFirstAndEndReachesBeginTarget) {
  auto panel = make<Node>();
  auto button = make<Box>(50, 50);
  panel->addChild(button);
  stage->addChild(panel);
  keep(button->addTouchListener(
      [&](TouchEvent& e) { log.push_back(std::string("button ") + (e.began() ? "began" : "ended")); }));
  keep(panel->addTouchListener([&](TouchEvent&) { log.push_back("panel"); }));
  // The target stays the button while the event moves up to the stage.
  keep(stage->addTouchListener([&](TouchEvent& e) {
    log.push_back(std::string("stage ") + (e.target == button.get() ? "on button" : "elsewhere"));
  }));
  stage->touch(1, TouchPhase::Began, {10, 10});
  stage->touch(1, TouchPhase::Ended, {400, 300});  // lifted far away: still the button's
  EXPECT_EQ(log, (std::vector<std::string>{"button began", "panel", "stage on button", "button ended",
                                           "panel", "stage on button"}));
}

// The beginning logs only the old stage listener, as the button waits for the end. At the end the
// button's handler runs first and disconnects that listener before the event gets to the stage;
// the new one, added meanwhile, does not hear this touch.
TEST_F(TouchDispatch, ScreenReplacedInsideHandlerSilencesOldListeners) {
  auto oldScreen = make<Node>();
  auto again = make<Box>(50, 50);
  oldScreen->addChild(again);
  stage->addChild(oldScreen);
  std::weak_ptr<Node> watch = oldScreen;
  std::shared_ptr<Node> newScreen;
  // The old screen's stage-wide listener belongs to it: it unregisters on take-down.
  Connection oldStageListener =
      stage->addTouchListener([&](TouchEvent&) { log.push_back("old stage listener"); });
  keep(again->addTouchListener([&](TouchEvent& e) {
    if (!e.ended()) return;
    log.push_back("again");
    // Disposing the old screen would not end this one, since it was registered on the stage and
    // not on a node of that screen.
    oldStageListener.disconnect();
    oldScreen->dispose();
    stage->removeChild(oldScreen);
    oldScreen.reset();
    again.reset();
    newScreen = make<Node>();
    stage->addChild(newScreen);
    keep(stage->addTouchListener([&](TouchEvent&) { log.push_back("new stage listener"); }));
  }));
  stage->touch(1, TouchPhase::Began, {10, 10});
  stage->touch(1, TouchPhase::Ended, {10, 10});
  stage->drainReleasePool();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(log, (std::vector<std::string>{"old stage listener", "again"}));
  // The next touch does reach the new listener; the new screen has no area of its own to hit.
  stage->touch(2, TouchPhase::Began, {10, 10});
  EXPECT_EQ(log.back(), "new stage listener");
}

// Taking the panel off silences it, but the event still goes on to the stage, which lies beyond it
// on the way up.
TEST_F(TouchDispatch, ListenerOfObjectTakenOffDuringDispatchIsNotCalled) {
  auto panel = make<Node>();
  auto button = make<Box>(50, 50);
  panel->addChild(button);
  stage->addChild(panel);
  keep(button->addTouchListener([&](TouchEvent&) {
    log.push_back("button");
    stage->removeChild(panel);
  }));
  keep(panel->addTouchListener([&](TouchEvent&) { log.push_back("panel"); }));
  keep(stage->addTouchListener([&](TouchEvent&) { log.push_back("stage"); }));
  stage->touch(1, TouchPhase::Began, {10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"button", "stage"}));
}

}  // namespace
}  // namespace engine
