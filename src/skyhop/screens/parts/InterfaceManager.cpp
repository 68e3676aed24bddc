/*
 * Builds and lays out the in-flight HUD, then keeps it current. Each updateAll call serves the
 * aerial gauge and the specials first, then the arrow, and last the distance, best and speed
 * meters, which are skipped while the distance stands still. The button handlers work only while
 * their button is enabled, which gameStarted sees to, and act on release by resetting or pausing
 * the game through the game manager.
 */
#include "skyhop/screens/parts/InterfaceManager.h"

#include <string>

#include "engine/core/TouchEvent.h"
#include "skyhop/DesktopKeys.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/meters/Aerial.h"
#include "skyhop/screens/parts/meters/HudButton.h"
#include "skyhop/screens/parts/meters/MeterBest.h"
#include "skyhop/screens/parts/meters/MeterNow.h"
#include "skyhop/screens/parts/meters/MeterSpeed.h"
#include "skyhop/screens/parts/meters/NumberText.h"
#include "skyhop/screens/parts/meters/OutArrow.h"
#include "skyhop/screens/parts/special/SpecialController.h"
#include "skyhop/screens/parts/special/SpecialWarning.h"

namespace skyhop {

namespace {

constexpr double kButtonX = 4, kPauseY = 2, kButtonGap = 4;
constexpr double kArrowX = 250;  // the flier's screen x
constexpr double kMeterX = 688;  // the meters' texts end near the right edge
constexpr double kBestY = -10, kNowY = 10, kSpeedY = 30;
constexpr double kRosterX = 625, kRosterY = 70;
constexpr double kAerialX = 10, kAerialGap = 7, kAerialScale = 0.6;  // below the again button

}  // namespace

InterfaceManager::InterfaceManager(GameManager& gm, SpriteManager& spriteManager)
    : gm(gm),
      btnHolder_Again(engine::make<HudButton>(spriteManager, "btn_again")),
      btnHolder_Pause(engine::make<HudButton>(spriteManager, "btn_pause")),
      meterNow_(engine::make<MeterNow>()),
      meterBest_(engine::make<MeterBest>()),
      meterSpeed_(engine::make<MeterSpeed>()),
      outArrow_(engine::make<OutArrow>(spriteManager)),
      aerial_(engine::make<Aerial>(gm)),
      specialWarning_(engine::make<SpecialWarning>(gm)),
      specialController_(engine::make<SpecialController>(gm)) {
  btnHolder_Pause->x = kButtonX;
  btnHolder_Pause->y = kPauseY;
  btnHolder_Again->x = kButtonX;
  btnHolder_Again->y = btnHolder_Pause->height() + kButtonGap;
  againTouches_ = btnHolder_Again->addTouchListener([this](engine::TouchEvent& e) { againTouched(e); });
  pauseTouches_ = btnHolder_Pause->addTouchListener([this](engine::TouchEvent& e) { pauseTouched(e); });
  // The P and A keys find the buttons by these names.
  btnHolder_Pause->name = DesktopKeys::kPauseButton;
  btnHolder_Again->name = DesktopKeys::kAgainButton;

  aerial_->x = kAerialX;
  // Stacked from the again button's position and height, so that button must be placed first.
  aerial_->y = btnHolder_Again->y + btnHolder_Again->height() + kAerialGap;
  aerial_->setScale(kAerialScale);

  outArrow_->x = kArrowX;
  outArrow_->visible = false;
  meterBest_->x = meterNow_->x = meterSpeed_->x = kMeterX;
  meterBest_->y = kBestY;
  meterNow_->y = kNowY;
  meterSpeed_->y = kSpeedY;
  // Gives the distance meter a text before the first updateAll.
  meterNow_->updateScore("0");
  specialController_->x = kRosterX;
  specialController_->y = kRosterY;

  addChild(btnHolder_Again);
  addChild(btnHolder_Pause);
  addChild(aerial_);
  addChild(specialWarning_);
  addChild(outArrow_);
  addChild(meterBest_);
  addChild(meterNow_);
  addChild(meterSpeed_);
  addChild(specialController_);
}

void InterfaceManager::updateAll(double px, double py, double vx, double vy, double best, bool hitenabled,
                                 double step) {
  // The gauge and the roster come before the early return below, so they keep updating even when
  // the distance does not change.
  aerial_->updateAll(py, vy, step, hitenabled);
  specialController_->updateSpecial();
  // The height must be above 14; at exactly 14 the arrow is hidden.
  if (py > kArrowHeight) {
    outArrow_->visible = true;
    // The arrow's text is rewritten only when the height differs from the last one shown. oldY
    // starts at 0, which no height above 14 can equal, so the first appearance always sets the
    // text.
    if (py != oldY) {
      oldY = py;
      outArrow_->updateTF(numbertext::twoDecimals(py));
    }
  } else {
    outArrow_->visible = false;
  }

  // A flier standing still changes none of the meters.
  if (val && px == *val) return;
  // Because val is empty at first, an opening call with px 0 gets past the check and fills the
  // meters; a second call with 0 would stop there.
  val = px;
  const std::string text = numbertext::twoDecimals(px);
  meterNow_->updateScore(text);
  // The best meter holds the old record until the flight reaches it, then follows the distance:
  // with a best of 1200, a px of 800 shows 1200 and a px of 1250 shows the distance.
  meterBest_->updateScore(px < best ? numbertext::shortest(best) : text);
  // Equalling the record is not enough. Past it, this is called on every step that changes the
  // distance, not just the first.
  if (px > best) meterNow_->broken();
  meterSpeed_->updateSpeed(vx, vy);
}

void InterfaceManager::gameStarted() {
  btnHolder_Again->enable();
  btnHolder_Pause->enable();
}

void InterfaceManager::disableAgain() { btnHolder_Again->disable(); }

void InterfaceManager::disablePause() { btnHolder_Pause->disable(); }

void InterfaceManager::resetAerial() { aerial_->active = true; }

void InterfaceManager::showSpecial() { specialWarning_->showWarning(); }

int InterfaceManager::getSpecialStatus() const { return specialWarning_->getSpecialStatus(); }

// A touch that was down when its button got disabled does nothing when it
// ends: after the flight has stopped neither button acts.
void InterfaceManager::againTouched(engine::TouchEvent& e) {
  if (!btnHolder_Again->enabled()) return;
  if (e.began()) {
    btnHolder_Again->show(HudButton::Look::Pressed);
  } else if (e.ended()) {
    // Replaces the whole game screen, this HUD included: nothing may follow.
    gm.reset();
  }
}

void InterfaceManager::pauseTouched(engine::TouchEvent& e) {
  if (!btnHolder_Pause->enabled()) return;
  if (e.began()) {
    btnHolder_Pause->show(HudButton::Look::Pressed);
  } else if (e.ended()) {
    // No paused flag is kept here: the look follows the state that togglePause returns, grey when
    // paused and white when running, so it also replaces the pressed look.
    const bool paused = gm.togglePause();
    btnHolder_Pause->show(paused ? HudButton::Look::Grey : HudButton::Look::White);
  }
}

}  // namespace skyhop
