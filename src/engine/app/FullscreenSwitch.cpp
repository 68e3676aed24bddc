#include "engine/app/FullscreenSwitch.h"

#include <SDL.h>

#ifdef SKYHOP_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#endif

namespace engine {

FullscreenSwitch::FullscreenSwitch(SDL_Window* window)
    : window_(window), managed_(hasWindowManager(window)) {}

bool FullscreenSwitch::on() const {
  if (!managed_) return bareOn_;
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void FullscreenSwitch::set(bool on, const SDL_Rect& windowed) {
  if (on == this->on()) return;
  if (managed_) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return;
  }
  SDL_Rect target = windowed;
  if (on && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &target) != 0) return;
  // A plain move and resize: with no manager in between the server does it
  // at once, and SDL's idea of the size stays the window's own.
  SDL_SetWindowPosition(window_, target.x, target.y);
  SDL_SetWindowSize(window_, target.w, target.h);
  bareOn_ = on;
}

bool hasWindowManager([[maybe_unused]] SDL_Window* window) {
#if defined(SKYHOP_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // A running manager names its own check window on the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &count, &after, &data) == Success &&
                     count == 1;
  if (data) XFree(data);
  return found;
#else
  return true;
#endif
}

}  // namespace engine
