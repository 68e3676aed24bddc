/*
 * Runs each prompt from opening to result. showWarning() opens it and connects two listeners:
 * touched() confirms, ef1() lets it run out. Either one closes the prompt before showing its
 * result, so a prompt is decided once. decided() stores the status and starts ef2(), which takes
 * the pictures away after a count of frames. The window is measured in clock time, the result in
 * frames.
 */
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
  makeRoomForFrameListeners(1);  // the prompt's step, when it opens in play
  pressText->setScale(0.5);
  addChild(specialText);
  addChild(pressText);
  addChild(failcross);
}

SpecialWarning::~SpecialWarning() = default;

void SpecialWarning::dispose() {
  closePrompt();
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
  // Called while a prompt is open, this keeps the listeners already connected; only the time
  // starts over.
  if (!ef1_.connected()) ef1_ = addFrameListener([this] { ef1(); });
  if (!stageTouches_.connected())
    stageTouches_ = addStageTouchListener([this](engine::TouchEvent& e) { touched(e); });
}

void SpecialWarning::ef1() {
  // At exactly 700 ms the prompt is still open; the first frame past that fails it.
  if (engine::Runtime::current().clock.now() - timer > kLimitMs) {
    closePrompt();
    showFail();
  }
}

// Only a touch that begins now counts: a finger that was already down when
// the prompt opened confirms nothing when it lifts.
void SpecialWarning::touched(engine::TouchEvent& e) {
  if (!e.began()) return;
  // Closing first keeps a second touch, or the next clock check, from deciding again.
  closePrompt();
  showWin();
}

void SpecialWarning::showWin() {
  // The banner stays up for a win and only the hint goes; showFail() swaps the banner for the
  // cross.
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
  if (!ef2_.connected()) ef2_ = addFrameListener([this] { ef2(); });
}

void SpecialWarning::ef2() {
  // A count of 9 returns on eight frames and clears the pictures on the ninth.
  if (--showFrames > 0) return;
  specialText->visible = false;
  pressText->visible = false;
  failcross->visible = false;
  stopShowing();
}

void SpecialWarning::closePrompt() {
  ef1_.disconnect();
  stageTouches_.disconnect();
}

void SpecialWarning::stopShowing() {
  // The status is left as it is, so it can still be read after the pictures are gone.
  ef2_.disconnect();
  showFrames = 0;
}

}  // namespace skyhop
