#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Node.h"

namespace engine {
class Image;
class TextField;
class TouchEvent;
}  // namespace engine

namespace skyhop {

class GameManager;

// The aerial gauge: while it is lit, lifting a finger anywhere on the stage
// sends the launcher at the flier. A falling flier is struck upwards (three
// red daggers, one used per hit), a rising one downwards (the blue dagger,
// which needs a full charge that refills over flight time in the window).
class Aerial : public engine::Node {
 public:
  static constexpr double kWindowLow = 3, kWindowHigh = 10;  // metres, both inside
  static constexpr double kFullCharge = 100;
  static constexpr double kChargeSeconds = 3;  // flight time in the window for a full charge
  static constexpr int kUpHits = 3;

  static constexpr uint32_t kGrey = 0x555555;
  static constexpr uint32_t kOrange = 0xff9900;
  static constexpr uint32_t kLightBlue = 0x99ccff;
  static constexpr uint32_t kBlack = 0x000000;

  explicit Aerial(GameManager& gm);
  ~Aerial() override;
  void dispose() override;

  // Once per flight step. Does nothing before the gauge is on the display.
  void updateAll(double py, double vy, double step, bool hitenabled);

  // No aerial hit is in progress. Cleared by a strike, set again when the
  // launcher has finished.
  bool active = true;

  // What the gauge holds and shows.
  int upHitsLeft() const { return upDaggers; }
  double charge() const { return downercount; }
  bool lit() const { return aerialenabled; }
  bool offersUpward() const { return upper; }
  bool listening() const { return stageTouches_.connected(); }
  // Null before the gauge is on the display.
  const engine::Image* redDagger(int i) const { return redDaggers_[static_cast<size_t>(i)].get(); }
  const engine::Image* blueDagger() const { return blueDagger_.get(); }
  const engine::Image* title() const { return title_.get(); }
  const engine::Image* glow() const { return glow_.get(); }
  const engine::TextField* chargeText() const { return chargeText_.get(); }

 private:
  void ATS();  // the one-shot handler when first added to the stage
  void build();
  void stageTouched(engine::TouchEvent& e);
  void showCharge(int shown);

  GameManager& gm;
  int upDaggers = kUpHits;
  double downercount = kFullCharge;
  int downerint = 0;
  bool upper = false;
  bool aerialenabled = false;

  std::shared_ptr<engine::Image> glow_, title_, downArrow_, upArrow_;
  std::array<std::shared_ptr<engine::Image>, kUpHits> redDaggers_;
  std::shared_ptr<engine::Image> blueDagger_;
  std::shared_ptr<engine::TextField> chargeText_;
  std::string chargeBuffer_;  // reused, so the count-up allocates nothing

  engine::Connection ATS_;
  // Every touch on the stage, while the gauge is in the world.
  engine::Connection stageTouches_;
};

}  // namespace skyhop
