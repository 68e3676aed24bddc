#pragma once

#include <functional>
#include <memory>

#include "skyhop/screens/parts/animations/CutinAnimation.h"

namespace engine {
class TextField;
}

namespace skyhop {

// The launch cut-in: Bexa rides in on her bike and hits Morv off the ground,
// and the whole scene slides left to the flier's screen position, from
// which the flight goes on. Until the release it shows the waiting scene
// (Morv standing under a bobbing target arrow).
class Anim_Launch : public CutinAnimation {
 public:
  static constexpr double targetArrowSpeed = 1.5;  // units per frame

  Anim_Launch(SpriteManager& spriteManager, SoundManager& soundManager,
              std::function<void()> finishedCallback, Back_Effects& backFX);
  ~Anim_Launch() override;

  static const cutin::CutinScript& table();

  // The arrow's rotation in radians and the fill's percentage at the release.
  void startAnimation(double angle, double force);

  double launchAngle = 0;
  double launchForce = 0;

  // The waiting scene's target arrow and the "TARGET" caption.
  engine::Node* waitingArrow() const { return waitArrow_.get(); }
  engine::TextField* targetText() const { return target_.get(); }

  void dispose() override;

 protected:
  void hook(int id) override;

 private:
  void ATS();  // the one-shot handler when first added to the stage
  void bob();
  void launchEnded();
  void takeDownWaiting();

  std::function<void()> launchEnd_;
  std::shared_ptr<engine::TextField> target_;
  std::shared_ptr<engine::Node> waitArrow_;
  std::vector<engine::NodePtr> waiting_;
  engine::Connection ATS_, bob_;
};

}  // namespace skyhop
