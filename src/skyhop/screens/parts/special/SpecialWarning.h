#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Node.h"

namespace engine {
class Image;
class TouchEvent;
}  // namespace engine

namespace skyhop {

class GameManager;

// The special prompt: a banner with a hint to press, the flight in slow
// motion, and a short real-time moment in which any touch that begins
// anywhere confirms the special. The status it leaves is read by the
// character that raised it, one flight step later.
class SpecialWarning : public engine::Node {
 public:
  enum Status { kFailed = 0, kOpen = -1, kConfirmed = 1 };
  // The real-time window of a prompt; the test is made once a frame.
  static constexpr int64_t kLimitMs = 700;
  // Frames the result stays on view.
  static constexpr int kWinFrames = 20, kFailFrames = 9;

  explicit SpecialWarning(GameManager& gm);
  ~SpecialWarning() override;

  void showWarning();
  int getSpecialStatus() const { return specialstatus; }

  bool open() const { return ef1_.connected(); }
  const engine::Image& banner() const { return *specialText; }
  const engine::Image& hint() const { return *pressText; }
  const engine::Image& cross() const { return *failcross; }

  void dispose() override;

 private:
  void ef1();
  void ef2();
  void touched(engine::TouchEvent& e);
  void showWin();
  void showFail();
  void decided(int status, int frames);
  void closePrompt();
  void stopShowing();

  GameManager& gm;
  int specialstatus = kFailed;
  int64_t timer = 0;  // the clock when the prompt opened
  std::shared_ptr<engine::Image> specialText, pressText, failcross;
  int showFrames = 0;

  // The open prompt's clock check and its touches; the result's countdown.
  engine::Connection ef1_, stageTouches_, ef2_;
};

}  // namespace skyhop
