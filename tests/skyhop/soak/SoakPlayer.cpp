/*
 * Drives the game with a seeded random finger, one frame at a time, and checks each frame as it
 * goes. Random touches and waits go through step, which runs the frame and has checkTrace read the
 * new trace lines. That counts the gameOver and reset events and leaves the frame's own count in
 * endedThisFrame_, by which flight knows that a flight is over. Fingers that stay down are kept in
 * down_ until they lift or releaseFingers lets them go. A failed assertion in a helper returns
 * from that helper alone, so the flight loops ask HasFatalFailure themselves.
 */
#include "SoakPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TraceReader.h"
#include "skyhop/Skyhop.h"
#include "skyhop/screens/GameManager.h"

namespace skyhop::test {

namespace {

engine::InputEvent touch(engine::InputEvent::Kind kind, engine::Point p, int finger) {
  engine::InputEvent e;
  e.kind = kind;
  e.x = p.x;
  e.y = p.y;
  e.touchId = finger;
  return e;
}

// Searches depth first, a parent before its children, and the first match wins. A node of that
// name that is off the stage is passed over, but its children are still searched.
engine::Node* findNamed(engine::Node& n, const std::string& name) {
  if (n.name == name && n.stage()) return &n;
  for (const auto& c : n.children())
    if (engine::Node* f = findNamed(*c, name)) return f;
  return nullptr;
}

constexpr engine::Point kPlayButton{350, 372};

}  // namespace

SoakPlayer::SoakPlayer(const std::string& name, uint64_t seed)
    : h(name, 1, false, 160, SKYHOP_TEST_DATA_DIR), rng_(seed) {
  h.rt.random.seed(seed);
  h.boot();
  // The frames before the first game screen have no flight fields.
  h.rt.trace.clearLines();
}

engine::Point SoakPlayer::buttonCentre(const char* name) {
  if (engine::Node* n = findNamed(h.host.stage(), name)) {
    const engine::Rect r = n->bounds(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  return kPlayButton;
}

engine::Point SoakPlayer::pointFor(Target t) {
  std::uniform_real_distribution<double> x(0, 700), y(0, 400);
  switch (t) {
    case Target::Play:
      return kPlayButton;
    case Target::Gauge:
      // Where the player's thumb rests, clear of the buttons.
      return {std::uniform_real_distribution<double>(200, 680)(rng_),
              std::uniform_real_distribution<double>(150, 390)(rng_)};
    case Target::Anywhere:
      return {x(rng_), y(rng_)};
    case Target::Pause:
      return buttonCentre("pause");
    case Target::Again:
      return buttonCentre("again");
  }
  return kPlayButton;
}

void SoakPlayer::step(std::vector<engine::InputEvent> input) {
  GameManager* before = &h.game();
  // Read before the frame, because its input may replace the game screen; after that `before` is
  // compared as an address and no longer read.
  const bool wasRunning = before->ticking() && !before->paused;
  h.frame(input);
  ++frames;
  GameManager& gm = h.game();
  // The trace prints what is not finite as null; the fields themselves show it.
  for (double v : {gm.getPX(), gm.getPY(), gm.getVX(), gm.getVY(), gm.getScale()})
    ASSERT_TRUE(std::isfinite(v)) << "frame " << h.next - 1;
  // A step ran when the same flight was ticking, unpaused, before and after
  // the frame's input.
  checkTrace(&gm == before && wasRunning && !gm.paused, gm.worldBuilt(), gm.launched());
  h.audio.clearLog();
}

void SoakPlayer::checkTrace(bool stepMustRun, bool built, bool launched) {
  endedThisFrame_ = 0;
  const std::vector<std::string> lines = h.traceLines();
  h.rt.trace.clearLines();
  for (const std::string& text : lines) {
    const JsonValue line = parseJson(text);
    for (const char* key : {"px", "py", "vx", "vy", "scale", "rot", "dt"}) {
      const JsonValue& v = line[key];
      // Null is let through here and refused below where the state of the flight demands a number:
      // the velocities, for instance, once it is launched.
      if (v.isNull()) continue;
      ASSERT_EQ(v.kind, JsonValue::Kind::Number) << text;
      ASSERT_TRUE(std::isfinite(v.number)) << text;
    }
    if (stepMustRun) {
      ASSERT_FALSE(line["dt"].isNull()) << "a step ran without a finite time step: " << text;
      ASSERT_GE(line["dt"].number, 0) << text;  // a frozen flight steps by 0
    }
    ASSERT_FALSE(line["scale"].isNull()) << text;
    if (built) {
      ASSERT_FALSE(line["px"].isNull() || line["py"].isNull()) << text;
    }
    if (launched) {
      ASSERT_FALSE(line["vx"].isNull() || line["vy"].isNull()) << text;
    }
    for (const JsonValue& e : line["events"].array) {
      if (e["type"].string == "gameOver") ++gameOvers, ++endedThisFrame_;
      if (e["type"].string == "reset") ++resets, ++endedThisFrame_;
    }
  }
}

void SoakPlayer::tap(engine::Point p, int waitFrames) {
  // Finger 9 lies outside the 1 to 3 of randomTouch, so a tap cannot clash with a finger held in
  // down_. Down and up take a frame each: the default wait makes 2 frames, a wait of 10 makes 11.
  step({touch(engine::InputEvent::Kind::Down, p, 9)});
  for (int i = 1; i < waitFrames; ++i) step();
  step({touch(engine::InputEvent::Kind::Up, p, 9)});
}

void SoakPlayer::randomTouch() {
  static constexpr Target kTargets[] = {Target::Play,     Target::Gauge, Target::Gauge, Target::Anywhere,
                                        Target::Anywhere, Target::Pause, Target::Again};
  // Gauge and Anywhere stand twice in the list, so each has 2 chances in 7. The target is drawn
  // even when the finger turns out to be down and has to lift, where it goes unused.
  const Target t = kTargets[std::uniform_int_distribution<size_t>(0, std::size(kTargets) - 1)(rng_)];
  const int finger = std::uniform_int_distribution<int>(1, 3)(rng_);
  std::vector<engine::InputEvent> input;
  auto held = down_.find(finger);
  if (held != down_.end()) {
    // Mostly where it went down; now and then it slides off first.
    const engine::Point p =
        std::bernoulli_distribution(0.8)(rng_) ? held->second : pointFor(Target::Anywhere);
    input.push_back(touch(engine::InputEvent::Kind::Up, p, finger));
    down_.erase(held);
  } else {
    const engine::Point p = pointFor(t);
    input.push_back(touch(engine::InputEvent::Kind::Down, p, finger));
    // A quick tap lifts in the same gap; otherwise the finger stays down.
    if (std::bernoulli_distribution(0.4)(rng_)) {
      input.push_back(touch(engine::InputEvent::Kind::Up, p, finger));
    } else {
      down_[finger] = p;
    }
  }
  step(input);
}

void SoakPlayer::releaseFingers() {
  std::vector<engine::InputEvent> input;
  for (const auto& [finger, p] : down_) input.push_back(touch(engine::InputEvent::Kind::Up, p, finger));
  down_.clear();
  step(input);
}

void SoakPlayer::shortFlight(int touchFrames) {
  if (!h.game().worldBuilt()) tap(kPlayButton);
  h.app->launchWhenReady(100, 45);
  step();
  for (int f = 0; f < touchFrames && !::testing::Test::HasFatalFailure(); ++f) {
    if (std::bernoulli_distribution(0.2)(rng_)) {
      randomTouch();
    } else {
      step();
    }
  }
  releaseFingers();
  // As the again button does, whatever state the flight is in.
  h.tapReset();
  step();
}

void SoakPlayer::flight(int touchFrames) {
  ++flights;
  if (!h.game().worldBuilt()) tap(kPlayButton);
  std::bernoulli_distribution touchNow(std::uniform_real_distribution<double>(0.02, 0.3)(rng_));
  for (int f = 0; f < touchFrames; ++f) {
    if (touchNow(rng_)) {
      randomTouch();
    } else {
      step();
    }
    if (::testing::Test::HasFatalFailure()) return;
  }

  // Hands off.
  releaseFingers();
  // The frame that released the fingers is the first; the taps below add their own 2 or 11, so the
  // bound covers the launch too.
  int framesToEnd = 1;
  GameManager* gm = &h.game();
  // endedThisFrame_ knows the last frame alone; a flight that ended earlier among the random
  // touches shows as launched but no longer ticking.
  bool ended = endedThisFrame_ > 0 || (gm->launched() && !gm->ticking());
  if (!ended && gm->paused) {
    tap(buttonCentre("pause"));
    framesToEnd += 2;
  }
  if (!ended && !gm->launched()) {
    if (!gm->worldBuilt()) tap(kPlayButton), framesToEnd += 2;
    tap(pointFor(Target::Gauge), 10);
    framesToEnd += 11;
  }
  while (!ended && framesToEnd < kEndBound) {
    step();
    if (::testing::Test::HasFatalFailure()) return;
    ++framesToEnd;
    ended = endedThisFrame_ > 0;
  }
  ASSERT_TRUE(ended) << "a flight still going " << kEndBound << " frames after the finger stopped";
  if (framesToEnd > maxFramesToEnd) maxFramesToEnd = framesToEnd;

  // On to the results and their play button, or on from a reset's new gauge.
  gm = &h.game();
  // After a gameOver the flight is launched but stands still, so the results get 40 frames before
  // their play button is tapped. After a reset the new game has no launch yet, and nothing is
  // tapped.
  if (gm->launched() && !gm->ticking()) {
    for (int i = 0; i < 40; ++i) step();
    tap(kPlayButton);
  }
}

}  // namespace skyhop::test
