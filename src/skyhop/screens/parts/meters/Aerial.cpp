#include "skyhop/screens/parts/meters/Aerial.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "engine/core/Stage.h"
#include "engine/core/TouchEvent.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180;

constexpr double kTitleScale = 1.2;
constexpr double kGlowAlpha = 0.75;
constexpr double kUpArrowY = 73, kDownArrowY = 115;
constexpr double kDaggerTurn = 15;  // degrees
constexpr std::array<double, Aerial::kUpHits> kRedDaggerX = {70, 105, 140};
constexpr double kRedDaggerY = 55;
constexpr double kBlueDaggerX = 70, kBlueDaggerY = 100;
constexpr double kTextX = 100, kTextY = 92, kTextW = 100, kTextH = 50, kTextSize = 22;

}  // namespace

Aerial::Aerial(GameManager& gm) : gm(gm) {
  ATS_ = onAddedToStage([this] { ATS(); });
}

Aerial::~Aerial() = default;

void Aerial::dispose() {
  stageTouches_.disconnect();
  glow_.reset();
  title_.reset();
  downArrow_.reset();
  upArrow_.reset();
  for (auto& d : redDaggers_) d.reset();
  blueDagger_.reset();
  chargeText_.reset();
  engine::Node::dispose();
}

void Aerial::ATS() {
  build();
  updateAll(0, 0, 0, true);
  // Out of the world (a reset, or the flight's end) it hears no more.
  stageTouches_ = addStageTouchListener([this](engine::TouchEvent& e) { stageTouched(e); });
}

void Aerial::build() {
  SpriteManager& sprites = *gm.spriteManager;

  glow_ = sprites.fetchImage("aerial_text_glow");
  glow_->setScale(kTitleScale);
  glow_->setAlpha(kGlowAlpha);

  title_ = sprites.fetchImage("aerial_text");
  title_->setScale(kTitleScale);
  title_->color = kGrey;

  // The two arrows only label the rows: up for the red daggers, down for the blue one.
  auto arrow = [&](double y, uint32_t color) {
    auto a = sprites.fetchImage("aerial_directionArrow");
    a->pivotX = a->textureWidth() / 2;
    a->pivotY = a->textureHeight() / 2;
    a->x = a->textureWidth() / 2;
    a->y = y;
    a->color = color;
    return a;
  };
  downArrow_ = arrow(kDownArrowY, kLightBlue);
  downArrow_->skewX = 180 * kDegToRad;  // turned over to point down
  upArrow_ = arrow(kUpArrowY, kOrange);

  auto dagger = [&](double x, double y, uint32_t color) {
    auto d = sprites.fetchImage("dagger");
    d->rotation = kDaggerTurn * kDegToRad;
    d->x = x;
    d->y = y;
    d->color = color;
    return d;
  };
  for (size_t i = 0; i < redDaggers_.size(); ++i)
    redDaggers_[i] = dagger(kRedDaggerX[i], kRedDaggerY, kOrange);
  blueDagger_ = dagger(kBlueDaggerX, kBlueDaggerY, kLightBlue);

  chargeText_ =
      engine::make<engine::TextField>(kTextW, kTextH, "100%", "Arial Black", kTextSize, kBlack, true);
  chargeText_->hAlign = engine::HAlign::Left;
  chargeText_->x = kTextX;
  chargeText_->y = kTextY;

  addChild(glow_);
  addChild(title_);
  addChild(downArrow_);
  addChild(upArrow_);
  for (auto& d : redDaggers_) addChild(d);
  addChild(blueDagger_);
  addChild(chargeText_);
}

void Aerial::updateAll(double py, double vy, double step, bool hitenabled) {
  if (!chargeText_) return;
  const bool inWindow = kWindowLow <= py && py <= kWindowHigh && hitenabled;
  const bool falling = vy <= 0;
  if (inWindow) downercount = std::min(downercount + step * kFullCharge / kChargeSeconds, kFullCharge);

  const int shown = static_cast<int>(std::floor(downercount));
  if (shown > downerint) {
    downerint = shown;
    showCharge(shown);
    if (shown == kFullCharge) {
      blueDagger_->visible = true;
      chargeText_->color = kBlack;
    }
  } else if (shown < downerint) {
    // Grey from the downward hit until it is full again.
    downerint = shown;
    showCharge(shown);
    chargeText_->color = kGrey;
  }

  aerialenabled =
      inWindow && active && ((falling && upDaggers > 0) || (!falling && downerint == kFullCharge));
  if (aerialenabled) {
    upper = falling;
    const uint32_t tint = falling ? kOrange : kLightBlue;
    glow_->visible = true;
    glow_->color = tint;
    title_->color = tint;
  } else {
    glow_->visible = false;
    title_->color = kGrey;
  }
}

void Aerial::showCharge(int shown) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, shown).ptr;
  chargeBuffer_.assign(digits, end);
  chargeBuffer_ += '%';
  chargeText_->setText(chargeBuffer_);
}

// Acts when the finger is lifted, so the tap that pauses or resumes the
// flight (its button hears it first) never strikes, nor do the taps of the
// few steps after a resume.
void Aerial::stageTouched(engine::TouchEvent& e) {
  if (gm.pauseDelay != 0 || gm.paused) return;
  if (!e.ended() || !aerialenabled) return;
  aerialenabled = false;
  if (upper) {
    // Right to left: three hits left hides the third dagger.
    redDaggers_[static_cast<size_t>(upDaggers - 1)]->visible = false;
    upDaggers -= 1;
  } else {
    downercount = 0;
    blueDagger_->visible = false;
  }
  active = false;
  gm.doAerial(upper);
}

}  // namespace skyhop
