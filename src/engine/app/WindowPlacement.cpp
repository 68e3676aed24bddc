/*
 * Moves a window between its windowed rectangle and fullscreen, and mirrors both in the settings
 * object it was given. Each change of mode goes through switchFullscreen(), which also hands over
 * the rectangle to come back to. remember() refreshes that rectangle, so it has to run while the
 * window is still windowed.
 */
#include "engine/app/WindowPlacement.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

WindowPlacement::WindowPlacement(SDL_Window* window, DesktopSettings& settings, int width, int height)
    : window_(window), settings_(settings), fullscreen_(window), width_(width), height_(height) {}

bool WindowPlacement::setFullscreen(bool on) {
  if (!window_ || on == fullscreen()) return false;
  // Has to come before the switch: once the window is fullscreen, remember() returns early.
  if (on) remember();
  switchFullscreen(on);
  settings_.fullscreen = on;
  return true;
}

void WindowPlacement::switchFullscreen(bool on) {
  SDL_Rect back{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_};
  if (const auto& w = settings_.window) back = {w->x, w->y, w->width, w->height};
  fullscreen_.set(on, back);
}

void WindowPlacement::remember() {
  if (!window_ || fullscreen() ||
      (SDL_GetWindowFlags(window_) &
       (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
    return;
  DesktopSettings::Window w;
  SDL_GetWindowPosition(window_, &w.x, &w.y);
  SDL_GetWindowSize(window_, &w.width, &w.height);
  // A place that does not survive the trip through its text form is dropped, and the earlier one
  // stays.
  if (DesktopSettings::parseWindow(DesktopSettings::formatWindow(w))) settings_.window = w;
}

void WindowPlacement::place(bool sizeGiven) {
  if (settings_.window && !sizeGiven) {
    DesktopSettings::Window w = *settings_.window;
    // Enough of the title bar on some display to grab it.
    const SDL_Rect grip{w.x, w.y, std::min(w.width, 100), 40};
    int display = -1;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n && display < 0; ++i) {
      SDL_Rect bounds, overlap;
      if (SDL_GetDisplayUsableBounds(i, &bounds) == 0 && SDL_IntersectRect(&grip, &bounds, &overlap))
        display = i;
    }
    // No larger than the display it opens on, and all of it on there.
    SDL_Rect bounds;
    // With no display under the grip, the size is fitted to the window's current display; a
    // negative index, SDL's error, becomes 0.
    if (SDL_GetDisplayUsableBounds(display >= 0 ? display : std::max(0, SDL_GetWindowDisplayIndex(window_)),
                                   &bounds) == 0) {
      w = DesktopSettings::fitInto(w, {bounds.x, bounds.y, bounds.w, bounds.h});
    }
    SDL_SetWindowSize(window_, w.width, w.height);
    if (display >= 0) SDL_SetWindowPosition(window_, w.x, w.y);
  }
  if (settings_.fullscreen) switchFullscreen(true);
  SDL_ShowWindow(window_);
  remember();
}

}  // namespace engine
