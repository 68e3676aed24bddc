#pragma once

struct SDL_Window;
struct SDL_Rect;

namespace engine {

// Fullscreen on the desktop. A window manager makes the window cover its
// display when asked; on a bare X server nobody would, while SDL believes it
// happened, so there the window is moved over its display by hand and put
// back where it was when fullscreen ends.
class FullscreenSwitch {
 public:
  explicit FullscreenSwitch(SDL_Window* window);

  bool on() const;
  // `windowed` is where the window goes back to on a bare server.
  void set(bool on, const SDL_Rect& windowed);
  // True where a window manager carries out fullscreen requests.
  bool managed() const { return managed_; }

 private:
  SDL_Window* window_;
  bool managed_;
  bool bareOn_ = false;
};

// False only on an X server that runs no window manager.
bool hasWindowManager(SDL_Window* window);

}  // namespace engine
