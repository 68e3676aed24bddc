#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/app/InputEvent.h"
#include "engine/core/Geometry.h"

namespace skyhop::test {

// Plays flights on the baked art with a seeded random finger: the play
// button, the gauge, taps anywhere in flight, the pause and again buttons,
// fingers held down and let go at random frames. Checks every frame's flight
// fields and that each flight ends once the finger has stopped.
class SoakPlayer {
 public:
  // Frames within which a flight must end (gameOver or reset) once the finger
  // has stopped, the launch included.
  static constexpr int kEndBound = 9000;

  SoakPlayer(const std::string& name, uint64_t seed);

  // One flight: up to `touchFrames` frames of random touches, then hands off
  // (paused flights resumed, a waiting gauge launched) until it ends, then on
  // to the results and their play button. Faults are reported to gtest.
  void flight(int touchFrames);
  // A launch, a few frames of random touches, then the game screen replaced.
  void shortFlight(int touchFrames);

  int flights = 0;
  int gameOvers = 0;
  int resets = 0;
  int maxFramesToEnd = 0;
  int64_t frames = 0;

  Harness h;

 private:
  enum class Target { Play, Gauge, Anywhere, Pause, Again };

  void step(std::vector<engine::InputEvent> input = {});
  void checkTrace(bool stepMustRun, bool built, bool launched);
  void tap(engine::Point p, int waitFrames = 1);
  engine::Point pointFor(Target t);
  engine::Point buttonCentre(const char* name);
  void randomTouch();
  void releaseFingers();

  std::mt19937_64 rng_;
  std::map<int, engine::Point> down_;  // fingers held, by id
  int endedThisFrame_ = 0;             // gameOver and reset events of the last frame
};

}  // namespace skyhop::test
