#pragma once

#include <vector>

#include "engine/app/KeyTouches.h"

namespace skyhop {

// The keys a desktop player reaches for. On the title and results screen
// Space and Enter close the how-to sheet when it is open and press play
// otherwise; everywhere else they are the finger, put down where no button or
// link lies, so holding one charges the gauge and a press serves the aerial
// hits and the special prompt. P and A press the HUD's pause and again
// buttons, and only while those take touches.
struct DesktopKeys {
  static constexpr engine::Point kFingerPoint{470, 120};
  static constexpr const char* kHowtoSheet = "howtoSheet";
  static constexpr const char* kPlayButton = "play";
  static constexpr const char* kPauseButton = "pause";
  static constexpr const char* kAgainButton = "again";

  static std::vector<engine::KeyTouch> table() {
    const std::vector<std::string> titleFirst = {kHowtoSheet, kPlayButton};
    return {
        {"space", kFingerPoint, titleFirst},        {"return", kFingerPoint, titleFirst},
        {"keypad_enter", kFingerPoint, titleFirst}, {"p", std::nullopt, {kPauseButton}},
        {"a", std::nullopt, {kAgainButton}},
    };
  }
};

}  // namespace skyhop
