#pragma once

#include "engine/app/DesktopSettings.h"
#include "engine/app/FullscreenSwitch.h"

struct SDL_Window;

namespace engine {

// Where the window goes and whether it fills the screen, kept in the
// player's desktop settings: the last windowed place comes back at the next
// start if it is still on a display.
class WindowPlacement {
 public:
  // A window with no remembered place goes back to `width` x `height`,
  // centred, when fullscreen ends.
  WindowPlacement(SDL_Window* window, DesktopSettings& settings, int width, int height);

  // Puts the window at its remembered place (unless `sizeGiven`: a size on
  // the command line wins), fullscreen if it was, and shows it.
  void place(bool sizeGiven);
  // Notes the windowed place; a fullscreen, maximised or minimised window
  // keeps the place it will go back to.
  void remember();
  // True when the state changed (and the settings with it).
  bool setFullscreen(bool on);
  bool fullscreen() const { return fullscreen_.on(); }

 private:
  void switchFullscreen(bool on);

  SDL_Window* window_;
  DesktopSettings& settings_;
  FullscreenSwitch fullscreen_;
  int width_, height_;
};

}  // namespace engine
