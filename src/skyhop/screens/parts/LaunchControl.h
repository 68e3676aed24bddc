#pragma once

#include <array>
#include <memory>

#include "engine/core/Node.h"
#include "engine/core/Timer.h"

namespace engine {
class TouchEvent;
}

namespace skyhop {

class Anim_Launch;
class GameManager;
class SoundManager;

// The launch gauge: an arrow sweeping between straight up and horizontal sets
// the angle, a fill pulsing while the finger is down sets the power. Lifting
// the finger plays the launch cut-in, at whose end the flight is launched.
// Both meters are computed from the clock, never accumulated, so a timer that
// fires seldom only makes them move less smoothly.
class LaunchControl : public engine::Node {
 public:
  static constexpr double rate1 = 0.18;  // arrow, degrees per millisecond
  static constexpr double rate2 = 0.3;   // fill, percent per millisecond

  explicit LaunchControl(GameManager& gm);
  ~LaunchControl() override;

  void dispose() override;

  // The arrow's rotation in whole degrees (−90 straight up, 0 horizontal)
  // and the fill's scale (0..1), t milliseconds after the gauge appeared.
  static int arrowDegrees(double t);
  static double fillScale(double t);

  double starttime = 0;
  bool getReady = false;

  // What the player sees, for the HUD's neighbours and for tests.
  double arrowRotation() const;  // radians
  double fillLevel() const;      // the fill's horizontal scale
  bool pressShown() const;
  bool releaseShown() const;
  bool listening() const { return stageTouches_.connected(); }
  bool timerRunning() const { return timer && timer->running(); }
  bool loopPlaying() const { return loopPlaying_; }
  Anim_Launch* cutIn() const { return launchAnimation.get(); }

 private:
  void ATS();  // the one-shot handler when first added to the stage
  void buildGauge();
  double elapsed() const;
  void meter1();
  void meter2();
  void mouseDown(engine::TouchEvent& e);
  void animationEnd();
  void stopTimer();
  void stopLoop();

  // Touches begun while the gauge listened; only their ends may launch.
  bool ownTouch(int id) const;
  void forgetTouches() { ownTouches_.fill(kNoTouch); }
  static constexpr int kNoTouch = -1;
  std::array<int, 10> ownTouches_{};

  GameManager& gm;
  std::unique_ptr<engine::Timer> timer;
  std::shared_ptr<engine::Node> launcher, arrow, fill, press, release;
  std::shared_ptr<Anim_Launch> launchAnimation;
  engine::Connection ATS_, takenOff_;
  // Every touch on the stage, while the gauge waits for its release.
  engine::Connection stageTouches_;
  // The arrow's whole degrees, kept beside its rotation in radians so the
  // launch angle is exact rather than converted back.
  int arrowDegrees_ = -90;
  // The launch loop, until the cut-in's yell ends it or the gauge goes unused.
  std::weak_ptr<SoundManager> sounds_;
  bool loopPlaying_ = false;
};

}  // namespace skyhop
