#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Node.h"

namespace engine {
class Quad;
}

namespace skyhop {

class SpriteManager;

// The layer of full-screen flash effects, in front of the scenery and behind
// the characters. It shows one effect at a time; each effect counts its own
// frames on the shared `count` and takes itself off when its time is up.
class Back_Effects : public engine::Node {
 public:
  explicit Back_Effects(SpriteManager& spriteManager);

  void showLaunchFX(double force);  // the burst at the launch, force 0 to 100
  void showWhite();
  void showTjineesFX();
  void showQuennaFX();
  void showComboFX();

  void dispose() override;

  std::int32_t count = 0;  // frames since the effect on view was shown
  double startForce = 0;
  // Holders made once with the layer; each has its pivot at its picture's centre.
  engine::NodePtr backfx_Crash;    // "back_launch"
  engine::NodePtr backfx_Tjinees;  // "back_tjinees"
  engine::NodePtr backfx_Combo;    // "back_diagonal"
  std::shared_ptr<engine::Quad> backfx_White;

 private:
  // One frame of the effect on view; true when its time is up.
  using Step = bool (Back_Effects::*)(engine::Node& fx);

  void bareBack();
  void placeLaunch(engine::Node& fx);
  void showGrowing(const engine::NodePtr& fx, std::int32_t lastCount);
  // Adds `fx` and runs `step` on it once per frame until it returns true.
  void play(const engine::NodePtr& fx, Step step);
  void stepOnView();

  bool launchStep(engine::Node& fx);
  bool whiteStep(engine::Node& fx);
  bool softWhiteStep(engine::Node& fx);
  bool tjineesStep(engine::Node& fx);
  bool growingStep(engine::Node& fx);

  engine::Connection effect_;  // the step of the effect on view
  engine::Node* onView_ = nullptr;
  Step step_ = nullptr;
  std::int32_t lastCount_ = 0;  // where a growing backdrop ends
};

}  // namespace skyhop
