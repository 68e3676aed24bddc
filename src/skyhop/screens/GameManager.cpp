#include "skyhop/screens/GameManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "engine/core/DecimalText.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "skyhop/Units.h"
#include "skyhop/screens/TitleScreen.h"
#include "skyhop/screens/parts/CharacterController.h"
#include "skyhop/screens/parts/InterfaceManager.h"
#include "skyhop/screens/parts/LaunchControl.h"
#include "skyhop/screens/parts/background/Back_Effects.h"
#include "skyhop/screens/parts/background/Background.h"
#include "skyhop/screens/parts/characters/MainCharacterCode.h"
#include "skyhop/utils/AdManager.h"
#include "skyhop/utils/ScreenShaker.h"
#include "skyhop/utils/SoundManager.h"

namespace skyhop {

namespace {

// The flight step's constants, with the decimals the game was tuned with.
constexpr double kDefaultStep = 0.0333333333333;  // handed on when the flight ends in a step
constexpr double kMaxDisplacement = 0.853333;     // metres per step (128 units at scale 100)
constexpr double kStandstill = 0.1;
constexpr double kZoomHeight = 205.13;
constexpr double kZoomMin = 20, kZoomMax = 75, kZoomAllowance = 2, kZoomQuantum = 0.1;
constexpr double kSpinPerMetre = 30, kSpinMax = 30;
constexpr int kSpacing = 10, kLookAhead = 20;
constexpr double kPiForBoost = 3.141593;
constexpr double kInf = std::numeric_limits<double>::infinity();

// A quotient whose divisor of 0 means "unbounded".
double over(double numerator, double divisor) { return divisor == 0 ? kInf : numerator / divisor; }

constexpr const char* kRecordName = "skhp";
constexpr const char* kRecordKey = "datarecord";

void requestGarbageCollection() {
  if (engine::Platform* platform = engine::Runtime::current().platform) platform->requestGarbageCollection();
}

}  // namespace

GameManager::GameManager(std::shared_ptr<SoundManager> soundManager, SpriteManager& spriteManager,
                         std::function<void()> resetFunction, bool first)
    : soundManager(std::move(soundManager)),
      spriteManager(&spriteManager),
      resetFunction(std::move(resetFunction)),
      first(first) {
  titleScreen = engine::make<TitleScreen>(*this);
  adManager = std::make_unique<AdManager>(lv);
  ATS_ = onAddedToStage([this] { ATS(); });
  makeRoomForFrameListeners(1);  // the flight step, from the launch on
  // The results show a second after the game over.
  timer = std::make_unique<engine::Timer>(engine::Runtime::current().timers, 1000, 1);
  timer->onTimer([this] {
    timer->stop();
    showTitle();
  });
}

GameManager::~GameManager() = default;

void GameManager::ATS() {
  addChild(soundManager);
  soundManager->startUp();
  localload();
  mainContainer = engine::make<engine::Node>();
  addChild(mainContainer);
  addChild(titleScreen);
  screenShaker = engine::make<ScreenShaker>(*mainContainer);
  addChild(screenShaker);
  if (first) {
    titleScreen->show(-1, bestrecord, true);
  } else {
    startGame();
  }
}

// --- flight lifecycle ---------------------------------------------------------

void GameManager::startGame() {
  titleScreen->hide();
  buildWorld();
  setWorldTouchable(true);
}

void GameManager::setWorldTouchable(bool on) {
  for (engine::Node* n :
       {static_cast<engine::Node*>(background.get()), static_cast<engine::Node*>(back_Effects.get()),
        static_cast<engine::Node*>(characters.get()), static_cast<engine::Node*>(launchControl.get()),
        static_cast<engine::Node*>(interfaceManager.get())})
    if (n) n->touchable = on;
}

void GameManager::buildWorld() {
  mainContainer->removeChildren();
  background = engine::make<Background>(*spriteManager);
  back_Effects = engine::make<Back_Effects>(*spriteManager);
  launchControl = engine::make<LaunchControl>(*this);
  interfaceManager = engine::make<InterfaceManager>(*this, *spriteManager);
  interfaceManager->updateAll(0, 0, 0, 0, bestrecord, hitenabled, 0);
  characters = engine::make<CharacterController>(*this, *spriteManager);
  // The whole pool fits at once: filled at the launch, in play after.
  characterArray.reserve(characters->obstacles.size());
  // The ground line under the flier's fixed screen position.
  characters->x = 250;
  characters->y = 400;
  mainContainer->addChild(background);
  mainContainer->addChild(back_Effects);
  mainContainer->addChild(characters);
  mainContainer->addChild(launchControl);
  mainContainer->addChild(interfaceManager);
  px = 0;
  py = 0.5;
  built_ = true;
}

void GameManager::launchIt(double power, double angle) {
  engine::Runtime& rt = engine::Runtime::current();
  rt.trace.event("launch", [&](engine::JsonObject& o) { o.num("power", power).num("angle", angle); });
  startAngle = angle;
  if (startAngle >= 90) startAngle = 89;
  maxSpeed = 0;
  maxHeight = 0;
  duration = static_cast<double>(rt.clock.now());
  vx = 0.3 * power * std::cos(startAngle * std::numbers::pi / 180);
  vy = 0.3 * power * std::sin(startAngle * std::numbers::pi / 180);
  launched_ = true;
  mainContainer->removeChild(launchControl);
  startTicking();
  // The characters get the angle as the gauge gave it.
  characters->launch([this] { startTicking(); }, angle, power);
}

void GameManager::startTicking() {
  interfaceManager->gameStarted();
  if (!tiktak_.connected()) tiktak_ = addFrameListener([this] { tiktak(); });
}

void GameManager::stopTicking() { tiktak_.disconnect(); }

void GameManager::gameOver(bool hideMorv, bool stopMusic) {
  engine::Runtime& rt = engine::Runtime::current();
  rt.trace.event("gameOver");
  stopGame(stopMusic);
  // The unrounded position is compared; the best keeps two decimals, halves up.
  if (px > bestrecord) bestrecord = roundTwo(px);
  localset();
  if (hideMorv) characters->hideMorv();
  // Started afresh, as though new, should the flight end twice.
  timer->reset();
  timer->start();
}

void GameManager::stopGame(bool stopMusic) {
  vx = 0;
  vy = 0;
  duration = static_cast<double>(engine::Runtime::current().clock.now()) - duration;
  slowDown2(0, 0);  // no slow-motion steps left
  stopTicking();
  // The first-start title has no HUD yet.
  if (interfaceManager) {
    interfaceManager->disableAgain();
    interfaceManager->disablePause();
  }
  if (stopMusic) {
    soundManager->stopTune();
  } else {
    soundManager->fadeOutGameTune();
  }
}

void GameManager::showTitle() {
  learnStoredBest();
  const double score = roundTwo(px);
  engine::Runtime::current().trace.event("results", [&](engine::JsonObject& o) {
    o.num("score", score).num("record", bestrecord).num("maxHeight", maxHeight).num("maxSpeed", maxSpeed);
    o.num("duration", duration);
  });
  titleScreen->show(score, bestrecord, false, maxHeight, maxSpeed, duration);
  setWorldTouchable(false);
  // The results' backdrop covers the whole stage: the world under it is not
  // drawn (its callbacks run on).
  mainContainer->visible = false;
}

bool GameManager::togglePause() {
  if (paused) {
    paused = false;
    pauseDelay = 4;
  } else {
    paused = true;
  }
  return paused;
}

void GameManager::reset() {
  // The reset function destroys this game manager; stay alive to return.
  auto keep = shared_from_this();
  engine::Runtime::current().trace.event("reset");
  stopGame(true);
  resetFunction();
}

void GameManager::destroy() {
  removeChildren();
  soundManager->destroy();
  // Listeners and children of the world go now, so nothing of the old flight
  // can call back into this object.
  for (engine::Node* n :
       {static_cast<engine::Node*>(mainContainer.get()), static_cast<engine::Node*>(titleScreen.get()),
        static_cast<engine::Node*>(screenShaker.get())})
    if (n) n->dispose();
  if (launchControl) launchControl->dispose();
  soundManager.reset();
  spriteManager = nullptr;
  adManager.reset();
  titleScreen.reset();
  background.reset();
  back_Effects.reset();
  characters.reset();
  interfaceManager.reset();
  launchControl.reset();
  mainContainer.reset();
  screenShaker.reset();
  characterArray.clear();
  requestGarbageCollection();
}

// --- the pool of obstacle characters -------------------------------------------

void GameManager::insertCharacter(const CharacterPtr& c) {
  const double r = engine::Runtime::current().random.next();
  const auto n = static_cast<double>(characterArray.size());
  const auto index = static_cast<std::ptrdiff_t>(std::floor(r * (n + 1)));
  characterArray.insert(characterArray.begin() + index, c);
}

void GameManager::initCharacter(const CharacterPtr& c) { insertCharacter(c); }

void GameManager::resetCharacter(const CharacterPtr& c) { insertCharacter(c); }

// The pool cannot run dry in play (seven characters, a few on the course at
// once); should it anyway, the mark stays empty.
void GameManager::getCharacter(int pos) {
  if (characterArray.empty()) return;
  CharacterPtr c = characterArray.back();
  characterArray.pop_back();
  c->setPos(pos);
  lastchara = c->charName;
  engine::Runtime::current().trace.event(
      "place", [&](engine::JsonObject& o) { o.str("name", c->charName).integer("pos", pos); });
}

// --- the flight step -----------------------------------------------------------

void GameManager::tiktak() {
  if (paused) return;
  double dt = kDefaultStep;
  const double s0 = scale;

  if (py < kStandstill && vx < kStandstill && vy < kStandstill && slowcount == 0) {
    gameOver();
  } else {
    if (slowcount > 0) {
      dt = std::min(slowinterval, over(kMaxDisplacement, std::max(vx, std::abs(vy) - g * slowinterval)));
      slowcount -= 1;
    } else {
      // High above the ground the flier may move farther per step.
      dt = std::min(interval, over(kMaxDisplacement * std::max(1.0, -8.2 / py + 2.8),
                                   std::max(vx, std::abs(vy) - g * interval)));
    }

    px = px + vx * dt;
    if (nogravity) {
      py = py + vy * dt;
    } else {
      py = py + (g * dt / 2 + vy) * dt;
      vy = vy + g * dt;
      if (py < 0) {
        soundManager->playBounce();
        // The speed it had at ground level, turned upwards.
        vy = std::sqrt(std::max(vy * vy - 2 * g * py, 0.0)) * ey;
        vx = vx * ex;
        py = 0;
        Quenna = false;
      }
    }
  }

  // Zoom out with the height, in steps of 0.1 so the scale changes seldom.
  const double byHeight = py == 0 ? kInf : kZoomHeight / py;
  scale = std::floor(std::min(std::max(byHeight, kZoomMin), std::max(scale - kZoomAllowance, kZoomMax)) /
                     kZoomQuantum) *
          kZoomQuantum;

  rot = static_cast<int>(std::trunc(rot + std::min(vx * dt * kSpinPerMetre, kSpinMax)));

  if (px + kLookAhead >= char_Pos) {
    char_Pos = char_Pos + kSpacing;
    getCharacter(char_Pos);
  }

  const bool changed = scale != s0;
  characters->moveIt(px, py, vx, vy, rot, scale, changed);
  background->moveIt(-px * kUnitsPerMetre, scale, changed);
  interfaceManager->updateAll(px, py, vx, vy, bestrecord, hitenabled, dt);

  if (py > maxHeight) maxHeight = py;
  if (vx > maxSpeed) maxSpeed = vx;
  if (pauseDelay > 0) pauseDelay -= 1;
  stepDt_ = dt;
}

// --- flight modifiers ----------------------------------------------------------

void GameManager::slowDown(int count, double cap) {
  slowcount = count;
  slowinterval = cap;
}

void GameManager::slowDown2(int count, double distance) {
  slowcount = count;
  // A count of 0 only ends slow motion: there are no steps to share the
  // distance among, and the cap is not read again before a new one is set.
  if (count == 0) return;
  // At no speed the distance takes unboundedly long: the normal step.
  slowinterval = std::min(interval, over(distance, std::sqrt(vx * vx + vy * vy)) / count);
}

void GameManager::vpush() {
  tmpx = vx;
  tmpy = vy;
}

void GameManager::vpop() {
  vx = tmpx;
  vy = tmpy;
}

void GameManager::boost(double power, double angle) {
  power = std::trunc(power);
  angle = std::trunc(angle);
  vx = vx + power * std::cos(angle * kPiForBoost / 180);
  // A falling flier is turned upwards before the boost is added.
  vy = std::abs(vy) + power * std::sin(angle * kPiForBoost / 180);
}

void GameManager::aerialboost() {
  hitenabled = true;
  // The flight direction, bent a tenth towards the horizontal.
  const double theta = std::atan2(vy, vx) * 0.9;
  vx = vx + 10 * std::cos(theta);
  vy = vy + 10 * std::sin(theta);
  vy = -vy;
}

void GameManager::changeVector(double factor) {
  vx = vx * factor;
  vy = std::abs(vy) * factor;
}

void GameManager::changeVector2(double newVx, double newVy) {
  vx = newVx;
  vy = newVy;
}

void GameManager::comboMissed() {
  if (!flightHeld()) nogravity = false;
}

GameManager::FlightHold::FlightHold(std::shared_ptr<int> count) : count_(std::move(count)) { ++*count_; }

GameManager::FlightHold& GameManager::FlightHold::operator=(FlightHold&& other) noexcept {
  if (this != &other) {
    release();
    count_ = std::move(other.count_);
  }
  return *this;
}

void GameManager::FlightHold::release() {
  if (count_) --*std::exchange(count_, nullptr);
}

GameManager::FlightHold GameManager::holdFlight() { return FlightHold(flightHolds_); }

void GameManager::glide(double speed) {
  vx = speed;
  vy = 0;
  nogravity = true;
}

void GameManager::handBack(FlightHold& hold, bool gravity) {
  if (gravity) nogravity = false;
  characters->showMorv();
  hold.release();
}

// --- forwarding ----------------------------------------------------------------

void GameManager::doAerial(bool upwards) {
  hitenabled = false;
  characters->doAerial(upwards);
}

void GameManager::resetAerial() { interfaceManager->resetAerial(); }

void GameManager::showSpecialWarning() { interfaceManager->showSpecial(); }

int GameManager::getSpecialStatus() const { return interfaceManager->getSpecialStatus(); }

// --- local storage -------------------------------------------------------------

std::string GameManager::distanceText(double metres) { return engine::decimal::shortest(metres); }

std::optional<double> GameManager::parseDistance(std::string_view s) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  const size_t begin = s.find_first_not_of(kSpace);
  if (begin == std::string_view::npos) return 0;
  s = s.substr(begin, s.find_last_not_of(kSpace) - begin + 1);
  if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  // Plain decimal notation only: no hexadecimal, no infinity or NaN words.
  const bool decimal = std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+';
  });
  if (!decimal) return std::nullopt;
  double value = 0;
  if (!engine::decimal::readWhole(s, value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

double GameManager::readDistance(const std::optional<std::string>& text) {
  return text ? parseDistance(*text).value_or(0) : 0;
}

std::string GameManager::largerDistance(const std::optional<std::string>& stored, const std::string& mine) {
  return stored && readDistance(stored) > readDistance(mine) ? *stored : mine;
}

void GameManager::localload() {
  savedata = &engine::Runtime::current().storage->open(kRecordName);
  savedata->reserve(kRecordKey);  // the frame that saves the best allocates nothing
  const std::optional<std::string> stored = savedata->get(kRecordKey);
  bestrecord = readDistance(stored);
  if (stored && !parseDistance(*stored))
    savedata->keepAsideBeforeNextSave("the best distance is not a number");
}

// Another copy of the game may have stored a better distance meanwhile: the
// save keeps the larger, and this screen learns it once the save is done.
void GameManager::localset() { storeBest(largerDistance); }

void GameManager::learnStoredBest() { bestrecord = readDistance(savedata->get(kRecordKey)); }

// The player's own clearing is the one save that may lower the best.
void GameManager::localclear() {
  bestrecord = 0;
  storeBest({});
}

// A failed save has been reported by the storage and stays pending there, so
// the next save tries it again.
void GameManager::storeBest(engine::Record::Merge merge) {
  char text[engine::decimal::kShortestMax];
  const std::string_view best(text, engine::decimal::writeShortest(text, bestrecord) - text);
  if (!savedata->set(kRecordKey, best, std::move(merge))) learnStoredBest();
}

// --- trace ---------------------------------------------------------------------

void GameManager::traceFields(engine::JsonObject& o) {
  if (built_) {
    o.num("px", px).num("py", py);
  } else {
    o.null("px").null("py");
  }
  if (launched_) {
    o.num("vx", vx).num("vy", vy);
  } else {
    o.null("vx").null("vy");
  }
  o.num("scale", scale).integer("rot", rot).num("dt", stepDt_).integer("slowcount", slowcount);
  stepDt_.reset();
}

void GameManager::traceNoGame(engine::JsonObject& o) {
  for (const char* key : {"px", "py", "vx", "vy", "scale", "rot", "dt", "slowcount"}) o.null(key);
}

}  // namespace skyhop
