/*
 * Checks that a Connection owns its registration: the callback stays registered while the
 * Connection lives and ends with its destruction, disconnect, reassignment or the disposal of the
 * node. The tests register callbacks that write to a shared log, drive the stage with frames, taps
 * and tree changes, and read the log to see who was called. Several end or add registrations from
 * inside a running callback, where the lists change while they are being walked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Node.h"
#include "engine/core/Stage.h"
#include "engine/core/TouchEvent.h"

namespace engine {
namespace {

// Attaches the stage before a test body runs and disposes it afterwards.
struct Registrations : ::testing::Test {
  std::shared_ptr<Stage> stage = make<Stage>(Size{700, 400});
  std::vector<std::string> log;
  Registrations() { stage->attach(); }
  ~Registrations() override { stage->dispose(); }
  // The callback keeps its own copy of the text but reaches the log through this, so it must not
  // run after the fixture is gone.
  FrameFn note(std::string s) {
    return [this, s] { log.push_back(s); };
  }
  // Makes two touch events, so a listener that stays registered is called twice per tap.
  void tap() {
    stage->touch(1, TouchPhase::Began, {10, 10});
    stage->touch(1, TouchPhase::Ended, {10, 10});
  }
};

TEST_F(Registrations, EndWithTheirConnection) {
  auto a = make<Node>();
  stage->addChild(a);
  {
    // Both connections live only in this block. The frame and tap after it must add nothing, which
    // leaves one "frame" and two "touch" entries.
    Connection frame = a->addFrameListener(note("frame"));
    Connection touch = stage->addTouchListener([&](TouchEvent&) { log.push_back("touch"); });
    EXPECT_TRUE(frame.connected());
    stage->dispatchFrame();
    tap();
  }
  stage->dispatchFrame();
  tap();
  EXPECT_EQ(log, (std::vector<std::string>{"frame", "touch", "touch"}));
  EXPECT_FALSE(a->hasFrameListeners());
  EXPECT_FALSE(stage->hasTouchListeners());
}

// Moving hands the registration over and leaves the source unconnected. If a move ended it or
// doubled it, the first frame would log "first" zero times or twice.
TEST_F(Registrations, MoveKeepsOneAndAssignmentEndsTheOld) {
  auto a = make<Node>();
  stage->addChild(a);
  Connection first = a->addFrameListener(note("first"));
  Connection moved = std::move(first);
  EXPECT_FALSE(first.connected());
  EXPECT_TRUE(moved.connected());
  std::vector<Connection> many;
  many.push_back(std::move(moved));
  for (int i = 0; i < 20; ++i) many.push_back({});  // regrowth moves the live one
  stage->dispatchFrame();
  // Assigning over a live connection ends the old registration, so the next frame logs "second"
  // alone.
  many.front() = a->addFrameListener(note("second"));
  stage->dispatchFrame();
  many.front().disconnect();
  stage->dispatchFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(a->hasFrameListeners());
}

// The connections are declared outside the block and the node inside it, so the node dies first.
// They then report unconnected, and disconnecting is a no-op.
TEST_F(Registrations, OutlivingTheirObjectIsHarmless) {
  Connection frame, removed;
  {
    auto a = make<Node>();
    frame = a->addFrameListener(note("frame"));
    removed = a->onRemovedFromStage(note("removed"));
  }
  EXPECT_FALSE(frame.connected());
  EXPECT_FALSE(removed.connected());
  frame.disconnect();
  EXPECT_TRUE(log.empty());
}

// The node is disposed while still on the stage. Its removed hook is gone by the time removeChild
// runs, so taking it off logs nothing.
TEST_F(Registrations, DisposeEndsThemAll) {
  auto a = make<Node>();
  stage->addChild(a);
  Connection frame = a->addFrameListener(note("frame"));
  Connection touch = a->addTouchListener([](TouchEvent&) {});
  Connection left = a->onRemovedFromStage(note("removed"));
  a->dispose();
  EXPECT_FALSE(frame.connected());
  EXPECT_FALSE(touch.connected());
  EXPECT_FALSE(left.connected());
  stage->removeChild(a);
  EXPECT_TRUE(log.empty());
}

TEST_F(Registrations, StageTouchesEndWhenTheListenerLeavesTheStage) {
  auto panel = make<Node>(), gauge = make<Node>();
  panel->addChild(gauge);
  // Off the stage there is nothing to listen to: the call returns an unconnected Connection, and
  // "off" does not start working once the panel is added.
  EXPECT_FALSE(gauge->addStageTouchListener([&](TouchEvent&) { log.push_back("off"); }).connected());
  stage->addChild(panel);
  Connection touches = gauge->addStageTouchListener([&](TouchEvent&) { log.push_back("gauge"); });
  Connection others = stage->addTouchListener([&](TouchEvent&) { log.push_back("stage"); });
  tap();
  stage->removeChild(panel);  // the gauge goes with its parent
  EXPECT_FALSE(touches.connected());
  stage->addChild(panel);  // and does not come back by itself
  // A tap is two events, so the first gave "gauge", "stage" twice and this one gives "stage"
  // twice.
  tap();
  EXPECT_EQ(log, (std::vector<std::string>{"gauge", "stage", "gauge", "stage", "stage", "stage"}));
}

TEST_F(Registrations, StageTouchEndedFromItsOwnCall) {
  auto gauge = make<Node>();
  stage->addChild(gauge);
  // Declared apart from the assignment so that the lambda can capture it and end its own
  // registration. The tap's second event then finds no listener.
  Connection touches;
  touches = gauge->addStageTouchListener([&](TouchEvent& e) {
    log.push_back(e.began() ? "began" : "ended");
    touches.disconnect();
  });
  tap();
  EXPECT_EQ(log, (std::vector<std::string>{"began"}));
}

// Hooks of one kind add up and run in the order they were registered. Added hooks run once, while
// removed hooks last until disconnected, so the second removal logs only "removed 2".
TEST_F(Registrations, BothLifecycleHooksAddToLists) {
  auto a = make<Node>();
  Connection added1 = a->onAddedToStage(note("added 1"));
  Connection added2 = a->onAddedToStage(note("added 2"));
  Connection removed1 = a->onRemovedFromStage(note("removed 1"));
  Connection removed2 = a->onRemovedFromStage(note("removed 2"));
  stage->addChild(a);
  // The added hooks are one-shot: their registrations are over once they ran.
  EXPECT_FALSE(added1.connected());
  EXPECT_FALSE(added2.connected());
  stage->removeChild(a);
  removed1.disconnect();
  stage->addChild(a);
  stage->removeChild(a);
  EXPECT_EQ(log, (std::vector<std::string>{"added 1", "added 2", "removed 1", "removed 2", "removed 2"}));
}

// The first removal logs "first" alone: it ends "second" before its turn, and "late", added during
// the pass, has to wait. The second removal runs "first" and "late"; the connected() check keeps
// "late" from being registered again.
TEST_F(Registrations, RemovedHookAddingAndEndingHooks) {
  auto a = make<Node>();
  Connection late, second;
  Connection first = a->onRemovedFromStage([&] {
    log.push_back("first");
    second.disconnect();
    if (!late.connected()) late = a->onRemovedFromStage(note("late"));
  });
  second = a->onRemovedFromStage(note("second"));
  stage->addChild(a);
  stage->removeChild(a);
  stage->addChild(a);
  stage->removeChild(a);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "late"}));
}

// A callback that ends itself and fills its own object's list (so the list
// regrows while it runs) must neither be called again nor run from moved
// storage; the sanitizer build checks the latter.
TEST_F(Registrations, CallbackRegrowingItsOwnListWhileRunning) {
  auto a = make<Node>();
  stage->addChild(a);
  std::vector<Connection> added;
  Connection self;
  const std::string name = "self, with a capture too large to be stored in place";
  self = a->addFrameListener([&, name] {
    for (int i = 0; i < 50; ++i) added.push_back(a->addFrameListener(note("added")));
    // Ends the registration before the captured name is read on the next line, so the callable
    // must stay alive until it returns, even though it is no longer registered.
    self.disconnect();
    log.push_back(name);
  });
  stage->dispatchFrame();
  EXPECT_EQ(log, (std::vector<std::string>{name}));
  stage->dispatchFrame();
  // The 50 callbacks added in the first frame wait for the second: 1 + 50 = 51.
  EXPECT_EQ(log.size(), 51u);
}

TEST_F(Registrations, RegisteringAgainInASteadyFrameAllocatesNothing) {
  auto a = make<Node>();
  stage->addChild(a);
  int steps = 0;
  Connection step;
  // Once the lists have grown (the new registration is made before the old
  // one ends), ending and adding a small callback each frame costs nothing.
  auto restart = [&] { step = a->addFrameListener([&] { ++steps; }); };
  // Two rounds are needed: the first has one registration, while in the second the old and the new
  // exist side by side, which is the most the list will hold later.
  for (int warm = 0; warm < 2; ++warm) {
    restart();
    stage->dispatchFrame();
  }
  // Setup and warm-up allocate too, so the count is compared with its value here and not with
  // zero.
  const long before = test::allocations();
  for (int i = 0; i < 10; ++i) {
    restart();
    stage->dispatchFrame();
  }
  EXPECT_EQ(test::allocations() - before, 0);
  // 2 warm-up frames and 10 measured ones. A restarted callback runs once per frame, with no
  // doubled call from the one it replaced.
  EXPECT_EQ(steps, 12);
}

}  // namespace
}  // namespace engine
