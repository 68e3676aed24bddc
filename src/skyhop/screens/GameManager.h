#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BuildSettings.h"
#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/core/Timer.h"
#include "engine/storage/Record.h"

namespace skyhop {

class AdManager;
class Back_Effects;
class Background;
class CharacterController;
class InterfaceManager;
class LaunchControl;
class MainCharacterCode;
class ScreenShaker;
class SoundManager;
class SpriteManager;
class TitleScreen;

// The game screen: it owns the world, the title screen and the shaker, holds
// the flight state and the flags the characters share, runs one flight from
// the launch to the results and keeps the best distance in local storage.
// The ScreenManager replaces it with a fresh one on every reset.
class GameManager : public engine::Node {
 public:
  using CharacterPtr = std::shared_ptr<MainCharacterCode>;

  GameManager(std::shared_ptr<SoundManager> soundManager, SpriteManager& spriteManager,
              std::function<void()> resetFunction, bool first);
  ~GameManager() override;

  // Flight lifecycle.
  void startGame();
  void launchIt(double power, double angle);
  void gameOver(bool hideMorv = false, bool stopMusic = false);
  bool togglePause();
  void reset();
  void destroy();
  void localclear();

  // The pool of obstacle characters.
  void initCharacter(const CharacterPtr& c);
  void resetCharacter(const CharacterPtr& c);

  // Forwarded to the HUD and the characters.
  void doAerial(bool upwards);
  void resetAerial();
  void showSpecialWarning();
  int getSpecialStatus() const;

  // Flight modifiers.
  void slowDown(int count, double cap);
  // slowDown2: slow motion by distance, count steps that together move the
  // flier about `distance` metres at its present speed.
  void slowDown2(int count, double distance);
  void vpush();
  void vpop();
  void boost(double power, double angle);
  void aerialboost();
  void changeVector(double factor);
  void changeVector2(double vx, double vy);
  // A Halde special leaves gravity off for the combo that should follow;
  // when the combo is missed, gravity comes back unless a special or combo
  // cut-in holds the flight at that moment.
  void comboMissed();

  // Takeovers. A special or combo cut-in holds the flight from its start to
  // its hand-back. The hold ends with its holder, so a play cut short
  // leaves none behind.
  class FlightHold {
   public:
    FlightHold() = default;
    FlightHold(FlightHold&& other) noexcept = default;
    FlightHold& operator=(FlightHold&& other) noexcept;
    ~FlightHold() { release(); }
    void release();
    bool held() const { return count_ != nullptr; }

   private:
    friend class GameManager;
    // The count is shared, so that a holder taken down after the game
    // manager still finds it.
    explicit FlightHold(std::shared_ptr<int> count);
    std::shared_ptr<int> count_;
  };
  [[nodiscard]] FlightHold holdFlight();
  bool flightHeld() const { return *flightHolds_ > 0; }
  // The flier moves level at `speed`, without gravity or ground contact.
  void glide(double speed);
  // The flight comes back: gravity on again unless `gravity` is false (then
  // it stays off), the flier figure shown, the hold released.
  void handBack(FlightHold& hold, bool gravity = true);
  double getVX() const { return vx; }
  double getVY() const { return vy; }
  double getPX() const { return px; }
  double getPY() const { return py; }
  void setVX(double v) { vx = v; }
  void setVY(double v) { vy = v; }
  void setPX(double v) { px = v; }
  void setPY(double v) { py = v; }

  // The best distance as stored: shortest text that reads back as the same
  // number; and back, anything but a whole finite decimal number being 0.
  static std::string distanceText(double metres);
  static double readDistance(const std::optional<std::string>& text);
  // Nothing for a text that is not a number (a blank one reads as 0).
  static std::optional<double> parseDistance(std::string_view text);
  // Of a stored and a new best, the one to keep.
  static std::string largerDistance(const std::optional<std::string>& stored, const std::string& mine);

  // Writes this screen's flight fields into the frame's trace line.
  void traceFields(engine::JsonObject& o);
  // The same fields while there is no game screen.
  static void traceNoGame(engine::JsonObject& o);

  bool worldBuilt() const { return built_; }
  bool launched() const { return launched_; }
  bool ticking() const { return tiktak_.connected(); }
  int charPos() const { return char_Pos; }
  size_t poolSize() const { return characterArray.size(); }
  double bestRecord() const { return bestrecord; }
  double slowInterval() const { return slowinterval; }
  double getScale() const { return scale; }
  double getMaxHeight() const { return maxHeight; }
  double getMaxSpeed() const { return maxSpeed; }

  // Services and parts others reach.
  std::shared_ptr<SoundManager> soundManager;
  SpriteManager* spriteManager;
  std::function<void()> resetFunction;
  std::unique_ptr<AdManager> adManager;
  std::shared_ptr<ScreenShaker> screenShaker;
  std::shared_ptr<Back_Effects> back_Effects;
  std::shared_ptr<CharacterController> characters;
  // lv: the edition flag, 0 for the ad-supported edition.
  const int lv = settings::kEdition;

  // Flight state others set directly.
  bool nogravity = false;
  int rot = 0;
  bool paused = false;
  int pauseDelay = 0;

  // Flags shared by the characters.
  bool hitenabled = true;
  bool combo = false;
  bool Lirra = false;
  bool Bexa = false;
  bool Quenna = false;
  bool Vessa = false;
  bool Halde = false;
  bool Dova = false;
  std::string lastchara;

 private:
  // ATS: the one-shot handler when first added to the stage.
  void ATS();
  void buildWorld();
  void stopGame(bool stopMusic = false);
  void showTitle();
  void startTicking();
  void stopTicking();
  // tiktak: the flight step, once a frame from the launch to the end.
  void tiktak();
  void getCharacter(int pos);
  void insertCharacter(const CharacterPtr& c);
  void setWorldTouchable(bool on);

  void localload();
  void localset();
  void storeBest(engine::Record::Merge merge);
  void learnStoredBest();

  std::shared_ptr<TitleScreen> titleScreen;
  std::shared_ptr<Background> background;
  std::shared_ptr<LaunchControl> launchControl;
  std::shared_ptr<InterfaceManager> interfaceManager;
  std::shared_ptr<engine::Node> mainContainer;

  // Flight state.
  double px = 0, py = 0.5;
  double vx = 0, vy = 0;
  const double g = -9.8;
  const double ex = 0.8, ey = 0.8;
  const double interval = 0.033333;
  int slowcount = 0;
  double slowinterval = 0;
  double tmpx = 0, tmpy = 0;
  double scale = 1;
  double startAngle = 0;
  int char_Pos = 0;
  std::vector<CharacterPtr> characterArray;

  // Lifecycle and statistics.
  bool first;
  std::unique_ptr<engine::Timer> timer;
  double duration = 0;
  double maxHeight = 0, maxSpeed = 0;
  double bestrecord = 0;
  engine::Record* savedata = nullptr;

  std::shared_ptr<int> flightHolds_ = std::make_shared<int>(0);
  engine::Connection ATS_, tiktak_;
  bool built_ = false;
  bool launched_ = false;
  std::optional<double> stepDt_;  // the time step of this frame's flight step
};

}  // namespace skyhop
