#include "skyhop/screens/parts/LaunchControl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Runtime.h"
#include "engine/core/Stage.h"
#include "engine/core/TouchEvent.h"
#include "engine/display/Image.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/animations/Anim_Launch.h"
#include "skyhop/utils/SoundManager.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180;

// Nearest whole number, halves up.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

}  // namespace

LaunchControl::LaunchControl(GameManager& gm) : gm(gm) {
  forgetTouches();
  ATS_ = onAddedToStage([this] { ATS(); });
  // Taken off the world (by launchIt, or a direct launch): nothing may fire,
  // and a gauge that never launched must not leave its loop playing. The
  // stage's touches end on their own.
  takenOff_ = onRemovedFromStage([this] {
    forgetTouches();
    stopTimer();
    stopLoop();
  });
}

LaunchControl::~LaunchControl() { stopTimer(); }

void LaunchControl::dispose() {
  stageTouches_.disconnect();
  forgetTouches();
  stopTimer();
  stopLoop();
  timer.reset();
  launchAnimation.reset();
  launcher.reset();
  arrow.reset();
  fill.reset();
  press.reset();
  release.reset();
  engine::Node::dispose();
}

int LaunchControl::arrowDegrees(double t) {
  const double a = roundHalfUp(std::fmod(t * rate1, 180));
  return static_cast<int>(std::min(a, 180 - a) - 90);
}

double LaunchControl::fillScale(double t) {
  const double b = roundHalfUp(std::fmod(t * rate2, 200));
  return std::min(b, 200 - b) / 100;
}

double LaunchControl::arrowRotation() const { return arrow ? arrow->rotation : 0; }
double LaunchControl::fillLevel() const { return fill ? fill->scaleX : 0; }
bool LaunchControl::pressShown() const { return press && press->visible; }
bool LaunchControl::releaseShown() const { return release && release->visible; }

void LaunchControl::ATS() {
  engine::Runtime& rt = engine::Runtime::current();
  gm.soundManager->playPutoLoop();
  sounds_ = gm.soundManager;
  loopPlaying_ = true;

  launchAnimation = engine::make<Anim_Launch>(
      *gm.spriteManager, *gm.soundManager, [this] { animationEnd(); }, *gm.back_Effects);
  launchAnimation->x = 450;
  launchAnimation->y = 400;

  buildGauge();
  addChild(press);
  addChild(release);
  addChild(launchAnimation);
  addChild(launcher);

  const int64_t now = rt.clock.now();
  starttime = static_cast<double>(now);
  rt.trace.event("gauge", [&](engine::JsonObject& o) { o.integer("start", now); });
  release->visible = false;

  timer = std::make_unique<engine::Timer>(rt.timers, 1, 0);
  timer->onTimer([this] { meter1(); });
  timer->start();
  // The arrow points straight up from the first frame, before any timer.
  meter1();

  stageTouches_ = addStageTouchListener([this](engine::TouchEvent& e) { mouseDown(e); });
}

void LaunchControl::buildGauge() {
  SpriteManager& sprites = *gm.spriteManager;

  launcher = engine::make<engine::Node>();
  launcher->x = 0;
  launcher->y = 400;

  auto frame = sprites.fetchImage("launcher_scale");
  frame->y = -frame->textureHeight();
  launcher->addChild(frame);

  arrow = engine::make<engine::Node>();
  auto arrowImg = sprites.fetchImage("launcher_arrow");
  arrowImg->x = 2;
  arrowImg->y = -arrowImg->textureHeight() / 2;
  arrow->addChild(arrowImg);
  launcher->addChild(arrow);

  fill = engine::make<engine::Node>();
  auto fillImg = sprites.fetchImage("launcher_fill");
  fillImg->y = -fillImg->textureHeight();
  fill->addChild(fillImg);
  fill->setScale(0);
  launcher->addChild(fill);

  for (auto [holder, key] : {std::pair{&press, "launcher_press"}, std::pair{&release, "launcher_release"}}) {
    *holder = engine::make<engine::Node>();
    (*holder)->addChild(sprites.fetchImage(key));
    (*holder)->x = 130;
    (*holder)->y = 370;
    (*holder)->setScale(0.5);
  }
}

double LaunchControl::elapsed() const {
  return static_cast<double>(engine::Runtime::current().clock.now()) - starttime;
}

void LaunchControl::meter1() {
  arrowDegrees_ = arrowDegrees(elapsed());
  arrow->rotation = arrowDegrees_ * kDegToRad;
}

void LaunchControl::meter2() { fill->setScale(fillScale(elapsed())); }

bool LaunchControl::ownTouch(int id) const {
  return std::find(ownTouches_.begin(), ownTouches_.end(), id) != ownTouches_.end();
}

void LaunchControl::mouseDown(engine::TouchEvent& e) {
  if (e.began()) {
    if (!ownTouch(e.id)) {
      auto free = std::find(ownTouches_.begin(), ownTouches_.end(), kNoTouch);
      if (free != ownTouches_.end()) *free = e.id;
    }
    if (getReady) return;
    // The arrow keeps the angle of this very moment, whenever the timer last ran.
    meter1();
    timer->onTimer([this] { meter2(); });
    release->visible = true;
    press->visible = false;
    getReady = true;
    return;
  }
  // Only a touch begun on this gauge releases it: the play button's touch, or
  // any other finger already down when the gauge appeared, does nothing.
  if (!e.ended() || !getReady || !ownTouch(e.id)) return;
  // The fill as it stands at the release.
  meter2();
  stageTouches_.disconnect();
  forgetTouches();
  getReady = false;
  stopTimer();
  // The cut-in's start yells over the loop and ends it.
  loopPlaying_ = false;
  launchAnimation->startAnimation(arrow->rotation, fill->scaleX * 100);
  gm.soundManager->playLaunchGil();
}

void LaunchControl::animationEnd() {
  const double power = fill->scaleX * 100;
  // Whole degrees: a horizontal arrow launches at 0 (not −0), one straight up at 90.
  const double angle = -arrowDegrees_;
  // launchIt takes this gauge off the world; the release pool keeps it alive.
  gm.launchIt(power, angle);
}

void LaunchControl::stopTimer() {
  if (timer) timer->stop();
}

void LaunchControl::stopLoop() {
  if (!loopPlaying_) return;
  loopPlaying_ = false;
  auto sounds = sounds_.lock();
  if (sounds && engine::Runtime::exists()) sounds->stopPutoLoop();
}

}  // namespace skyhop
