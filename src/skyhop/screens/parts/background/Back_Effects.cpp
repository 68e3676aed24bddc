#include "skyhop/screens/parts/background/Back_Effects.h"

#include "engine/core/Platform.h"
#include "engine/core/Stage.h"
#include "engine/display/Image.h"
#include "skyhop/Units.h"
#include "skyhop/screens/parts/background/TileStrip.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop {

namespace {

// Launch burst: it sits low on the right, slides 200 units left over 30
// frames and fades after force / 4 frames.
constexpr double kLaunchX = 450, kLaunchY = 325;
constexpr double kLaunchZoom = 3.5;
constexpr double kLaunchSlide = 200;
constexpr std::int32_t kLaunchFrames = 30;

constexpr std::int32_t kWhiteFrames = 10;
// With fewer flashes the white only tints the world and fades over the same frames.
constexpr double kSoftWhite = 0.3;

constexpr std::int32_t kTjineesFadeFrom = 10, kTjineesFrames = 20;
constexpr double kTjineesFade = 0.1;

// The growing backdrops fade to nothing in 24 frames.
constexpr double kGrowFade = 0.0416666;
constexpr double kGrowth = 0.2;
constexpr std::int32_t kQuennaFrames = 24, kComboFrames = 48;

engine::NodePtr centredHolder(const std::shared_ptr<engine::Image>& image) {
  auto holder = holderOf(image);
  holder->pivotX = image->textureWidth() / 2;
  holder->pivotY = image->textureHeight() / 2;
  return holder;
}

// Centred on the stage and as wide as it, fully opaque.
void fitToStage(engine::Node& fx) {
  fx.x = kStageWidth / 2;
  fx.y = kStageHeight / 2;
  fx.setScale(kStageWidth / fx.ownBounds().width);
  fx.setAlpha(1);
}

}  // namespace

Back_Effects::Back_Effects(SpriteManager& spriteManager)
    : backfx_Crash(centredHolder(spriteManager.fetchImage("back_launch"))),
      backfx_Tjinees(centredHolder(spriteManager.fetchImage("back_tjinees"))),
      backfx_Combo(centredHolder(spriteManager.fetchImage("back_diagonal"))),
      backfx_White(engine::make<engine::Quad>(kStageWidth, kStageHeight, 0xffffff)) {
  // Effects come and go in play: the room for them is made here.
  makeRoomForChildren(1);
  for (engine::Node* fx : {backfx_Crash.get(), backfx_Tjinees.get(), backfx_Combo.get(),
                           static_cast<engine::Node*>(backfx_White.get())})
    fx->makeRoomForFrameListeners(1);
}

void Back_Effects::play(const engine::NodePtr& fx, Step step) {
  addChild(fx);
  onView_ = fx.get();
  step_ = step;
  effect_ = onView_->addFrameListener([this] { stepOnView(); });
}

void Back_Effects::stepOnView() {
  ++count;
  if ((this->*step_)(*onView_)) {
    effect_.disconnect();
    removeChild(onView_);
  }
}

void Back_Effects::bareBack() {
  // A holder taken off would keep its step, and the next effect to use it
  // would run the old one beside its own.
  effect_.disconnect();
  removeChildren();
  count = 0;
}

void Back_Effects::showLaunchFX(double force) {
  bareBack();
  startForce = force;
  // Larger on larger screens: the fit factor is device pixels per stage unit.
  const engine::Stage* onStage = stage();
  backfx_Crash->setScale(kLaunchZoom * (onStage ? onStage->contentScaleFactor() : 1));
  backfx_Crash->y = kLaunchY;
  placeLaunch(*backfx_Crash);
  play(backfx_Crash, &Back_Effects::launchStep);
}

bool Back_Effects::launchStep(engine::Node& fx) {
  placeLaunch(fx);
  return count > kLaunchFrames;
}

void Back_Effects::placeLaunch(engine::Node& fx) {
  fx.setAlpha(1 + startForce / 20 - count / 5.0);
  fx.x = kLaunchX - kLaunchSlide * count / kLaunchFrames;
}

void Back_Effects::showWhite() {
  bareBack();
  if (!engine::fewerFlashesAsked()) {
    backfx_White->setAlpha(1);
    play(backfx_White, &Back_Effects::whiteStep);
    return;
  }
  backfx_White->setAlpha(kSoftWhite);
  play(backfx_White, &Back_Effects::softWhiteStep);
}

bool Back_Effects::whiteStep(engine::Node&) { return count >= kWhiteFrames; }

bool Back_Effects::softWhiteStep(engine::Node& fx) {
  fx.setAlpha(kSoftWhite * (kWhiteFrames - count) / kWhiteFrames);
  return count >= kWhiteFrames;
}

void Back_Effects::showTjineesFX() {
  bareBack();
  fitToStage(*backfx_Tjinees);
  play(backfx_Tjinees, &Back_Effects::tjineesStep);
}

bool Back_Effects::tjineesStep(engine::Node& fx) {
  if (count >= kTjineesFadeFrom) fx.setAlpha(fx.alpha() - kTjineesFade);
  return count >= kTjineesFrames;
}

void Back_Effects::showQuennaFX() { showGrowing(backfx_Crash, kQuennaFrames); }

void Back_Effects::showComboFX() { showGrowing(backfx_Combo, kComboFrames); }

void Back_Effects::showGrowing(const engine::NodePtr& fx, std::int32_t lastCount) {
  bareBack();
  fitToStage(*fx);
  lastCount_ = lastCount;
  play(fx, &Back_Effects::growingStep);
}

bool Back_Effects::growingStep(engine::Node& n) {
  n.setAlpha(n.alpha() - kGrowFade);
  n.scaleX += kGrowth;
  n.scaleY += kGrowth;
  return count >= lastCount_;
}

void Back_Effects::dispose() {
  Node::dispose();
  // The holders not on view are not children, so they go here.
  for (engine::Node* fx : {backfx_Crash.get(), backfx_Tjinees.get(), backfx_Combo.get(),
                           static_cast<engine::Node*>(backfx_White.get())})
    fx->dispose();
}

}  // namespace skyhop
