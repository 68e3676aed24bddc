/*
 * Drives an obstacle's life on the course, from placement to its return to the pool. setPos
 * computes the hit window and raises the flags; moveIt then runs per flight step and does nothing
 * while busy is false. The first step inside the window leads through hit() to doCombo, doBlock or
 * doCrash, and a subclass may answer doCrash with prepareSpecial, which defers the outcome to
 * readDecision. viewmaxX follows the reaction chosen, so a wide cut-in stays visible until its own
 * right edge leaves the view.
 */
#include "skyhop/screens/parts/characters/MainCharacterCode.h"

#include "engine/core/Runtime.h"
#include "engine/display/Image.h"
#include "skyhop/Units.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop {

namespace {
constexpr double kSendBackX = -1350;  // 9 m behind the flier
constexpr double kPassedBy = -1;      // metres beyond the character that count as passed
constexpr double kHalfWindow = 0.5;

enum SpecialStatus { kFailed = 0, kConfirmed = 1 };
}  // namespace

MainCharacterCode::MainCharacterCode(GameManager& gm, std::string charName, double hitX, double hitY,
                                     Extents extents)
    : charName(std::move(charName)),
      crashmaxX(extents.crashmaxX),
      blockmaxX(extents.blockmaxX),
      specialmaxX(extents.specialmaxX),
      combomaxX(extents.combomaxX),
      hitX(hitX),
      hitY(hitY),
      gm(gm) {
  visible = false;
}

void MainCharacterCode::addStandImage(std::string_view key, double below) {
  standImage = gm.spriteManager->fetchImage(key);
  standImage->pivotX = standImage->textureWidth() / 2;
  standImage->pivotY = standImage->textureHeight() - below;
  addChild(standImage);
}

// Without a block of its own the character simply crashes.
void MainCharacterCode::doBlock(double vx, double vy, double p) { doCrash(vx, vy, p); }
void MainCharacterCode::doCombo(double) {}

void MainCharacterCode::prepareSpecial() {
  specialwait = true;
  gm.showSpecialWarning();
}

// The window is one metre wide around p + hitX: with p = 40 and hitX = 0.166667 it runs from
// 39.666667 to 40.666667, and hitY = 0.833333 puts its top at 1.333333. The figure is measured
// before stand() runs.
void MainCharacterCode::setPos(int p) {
  const engine::Rect figure = ownBounds();
  standminX = figure.x;
  standmaxX = standminX + figure.width;
  hitminX = p + hitX - kHalfWindow;
  hitmaxX = p + hitX + kHalfWindow;
  hitmaxy = hitY + kHalfWindow;
  viewmaxX = standmaxX;
  pos = p;
  active = true;
  busy = true;
  visible = true;
  passed = false;
  stand();
}

bool MainCharacterCode::isKeptOut() const { return charName == "Lirra" && gm.Lirra; }

void MainCharacterCode::moveIt(double px, double py, double vx, double vy, double scale, double leftBound,
                               double rightBound) {
  (void)scale;
  if (!busy) return;
  x = (pos - px) * kUnitsPerMetre;

  if (passed) {
    // A prompt still open when the flier went by is answered all the same.
    if (specialwait) readDecision(vx, vy);
    if (x + viewmaxX > leftBound) {
      visible = true;
    } else {
      visible = false;
      // An open prompt holds the character back: once busy is false moveIt returns at its first
      // check, and the answer would not be read.
      if (x <= kSendBackX && !isKeptOut() && !specialwait) {
        reset();
        busy = false;
        gm.resetCharacter(std::static_pointer_cast<MainCharacterCode>(shared_from_this()));
      }
    }
    return;
  }

  if (!(x + standminX < rightBound)) {
    visible = false;
    return;
  }
  visible = true;

  if (pos - px < kPassedBy) {
    // Set before the hit test below, so a flier more than a metre past is no longer hit: pos 40
    // and px 41.2 give -1.2.
    passed = true;
    pass();
  }
  if (specialwait) {
    readDecision(vx, vy);
  } else if (!passed && active && hitminX < px && px < hitmaxX && py < hitmaxy && gm.hitenabled) {
    hit(vx, vy);
  }
}

// While the prompt is open (-1) nothing happens; the check comes again next step.
void MainCharacterCode::readDecision(double vx, double vy) {
  const int status = gm.getSpecialStatus();
  if (status == kFailed) {
    // Lowered before doCrash, which may raise a new prompt and set it again.
    specialwait = false;
    traceHit("crash");
    doCrash(vx, vy, pos, false);
  } else if (status == kConfirmed) {
    specialwait = false;
    if (specialmaxX) viewmaxX = *specialmaxX;
    traceHit("special");
    doCrash(vx, vy, pos, true);
  }
}

void MainCharacterCode::hit(double vx, double vy) {
  // One hit per placement: later steps inside the window fail the test in moveIt until setPos
  // raises the flag.
  active = false;
  gm.slowDown(1000, 0);
  // A combo reaches only a partner that has one; anyone else uses it up and
  // reacts as without it.
  const bool combo = gm.combo;
  gm.combo = false;
  if (combo && !combomaxX) gm.comboMissed();
  if (combo && combomaxX) {
    viewmaxX = *combomaxX;
    traceHit("combo");
    doCombo(pos);
  } else if (gm.Lirra && blockmaxX) {
    viewmaxX = *blockmaxX;
    traceHit("block");
    doBlock(vx, vy, pos);
  } else {
    viewmaxX = crashmaxX;
    traceHit(promptArmed() ? "prompt" : "crash");
    doCrash(vx, vy, pos);
  }
}

void MainCharacterCode::traceHit(std::string_view reaction) const {
  engine::Runtime::current().trace.event(
      "hit", [&](engine::JsonObject& o) { o.str("name", charName).str("reaction", reaction); });
}

}  // namespace skyhop
