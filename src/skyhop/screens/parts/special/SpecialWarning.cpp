#include "skyhop/screens/parts/special/SpecialWarning.h"

#include "engine/core/Runtime.h"
#include "engine/core/Stage.h"
#include "engine/core/TouchEvent.h"
#include "engine/display/Image.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/utils/SoundManager.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop {

namespace {

std::shared_ptr<engine::Image> centred(SpriteManager& sprites, const char* key, double x, double y) {
  auto img = sprites.fetchImage(key);
  img->pivotX = img->textureWidth() / 2;
  img->pivotY = img->textureHeight() / 2;
  img->x = x;
  img->y = y;
  img->visible = false;
  return img;
}

}  // namespace

SpecialWarning::SpecialWarning(GameManager& gm)
    : gm(gm),
      specialText(centred(*gm.spriteManager, "special_text", 350, 200)),
      pressText(centred(*gm.spriteManager, "special_press", 475, 250)),
      failcross(centred(*gm.spriteManager, "special_cross", 350, 200)) {
  pressText->setScale(0.5);
  addChild(specialText);
  addChild(pressText);
  addChild(failcross);
}

SpecialWarning::~SpecialWarning() { stopListening(); }

void SpecialWarning::dispose() {
  stopListening();
  stopShowing();
  engine::Node::dispose();
}

void SpecialWarning::showWarning() {
  // A result still on view gives way to the new prompt.
  stopShowing();
  gm.slowDown2(30, 1);
  gm.soundManager->playSpecial();
  specialText->visible = true;
  pressText->visible = true;
  failcross->visible = false;
  specialstatus = kOpen;
  engine::Runtime& rt = engine::Runtime::current();
  timer = rt.clock.now();
  rt.trace.event("prompt");
  if (ef1Id_ == 0) ef1Id_ = addFrameListener([this] { ef1(); });
  if (touchId_ == 0 && stage()) {
    listenedStage_ = stage()->weak_from_this();
    touchId_ = stage()->addTouchListener([this](engine::TouchEvent& e) { touched(e); });
  }
}

void SpecialWarning::ef1() {
  if (engine::Runtime::current().clock.now() - timer > kLimitMs) {
    stopListening();
    showFail();
  }
}

// Only a touch that begins now counts: a finger that was already down when
// the prompt opened confirms nothing when it lifts.
void SpecialWarning::touched(engine::TouchEvent& e) {
  if (!e.began()) return;
  stopListening();
  showWin();
}

void SpecialWarning::showWin() {
  pressText->visible = false;
  failcross->visible = false;
  decided(kConfirmed, kWinFrames);
}

void SpecialWarning::showFail() {
  specialText->visible = false;
  pressText->visible = false;
  failcross->visible = true;
  decided(kFailed, kFailFrames);
}

void SpecialWarning::decided(int status, int frames) {
  specialstatus = status;
  showFrames = frames;
  engine::Runtime::current().trace.event("decision",
                                         [&](engine::JsonObject& o) { o.integer("status", status); });
  if (ef2Id_ == 0) ef2Id_ = addFrameListener([this] { ef2(); });
}

void SpecialWarning::ef2() {
  if (--showFrames > 0) return;
  specialText->visible = false;
  pressText->visible = false;
  failcross->visible = false;
  stopShowing();
}

void SpecialWarning::stopListening() {
  if (ef1Id_ != 0) removeFrameListener(ef1Id_);
  ef1Id_ = 0;
  if (touchId_ != 0)
    if (auto s = listenedStage_.lock()) s->removeTouchListener(touchId_);
  touchId_ = 0;
  listenedStage_.reset();
}

void SpecialWarning::stopShowing() {
  if (ef2Id_ != 0) removeFrameListener(ef2Id_);
  ef2Id_ = 0;
  showFrames = 0;
}

}  // namespace skyhop
