#pragma once

#include <memory>
#include <optional>

#include "engine/core/Node.h"

namespace engine {
class TouchEvent;
}

namespace skyhop {

class Aerial;
class GameManager;
class HudButton;
class MeterBest;
class MeterNow;
class MeterSpeed;
class OutArrow;
class SpecialController;
class SpecialWarning;
class SpriteManager;

// The in-flight HUD: the again and pause buttons, the distance, best and
// speed meters and the arrow that stands in for a flier above the view.
// It also hosts the aerial gauge, the special prompt and the roster of
// armed specials.
class InterfaceManager : public engine::Node {
 public:
  // Above this height the flier is out of view.
  static constexpr double kArrowHeight = 14;

  InterfaceManager(GameManager& gm, SpriteManager& spriteManager);

  // Once per flight step, and once with zeros when the world is built.
  void updateAll(double px, double py, double vx, double vy, double best, bool hitenabled, double step);

  void gameStarted();
  void disableAgain();
  void disablePause();

  void resetAerial();
  void showSpecial();
  int getSpecialStatus() const;

  const HudButton& againButton() const { return *btnHolder_Again; }
  const HudButton& pauseButton() const { return *btnHolder_Pause; }
  const MeterNow& meterNow() const { return *meterNow_; }
  const MeterBest& meterBest() const { return *meterBest_; }
  const MeterSpeed& meterSpeed() const { return *meterSpeed_; }
  const OutArrow& outArrow() const { return *outArrow_; }
  Aerial& aerial() { return *aerial_; }
  SpecialWarning& specialWarning() const { return *specialWarning_; }
  const SpecialController& specialController() const { return *specialController_; }

 private:
  void againTouched(engine::TouchEvent& e);
  void pauseTouched(engine::TouchEvent& e);

  GameManager& gm;
  std::shared_ptr<HudButton> btnHolder_Again, btnHolder_Pause;
  engine::Connection againTouches_, pauseTouches_;
  std::shared_ptr<MeterNow> meterNow_;
  std::shared_ptr<MeterBest> meterBest_;
  std::shared_ptr<MeterSpeed> meterSpeed_;
  std::shared_ptr<OutArrow> outArrow_;
  std::shared_ptr<Aerial> aerial_;
  std::shared_ptr<SpecialWarning> specialWarning_;
  std::shared_ptr<SpecialController> specialController_;

  std::optional<double> val;  // the distance last shown; none before the first update
  double oldY = 0;            // the height last shown on the arrow
};

}  // namespace skyhop
