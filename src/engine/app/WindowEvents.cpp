/*
 * Turns one SDL event into the app's own terms, keeping no state between calls. translateEvent()
 * chooses by event type and leaves window, pointer and key events to the helpers. An event of no
 * interest comes back with kind None, so the kind must be checked before the input is read.
 */
#include "engine/app/WindowEvents.h"

#include <cctype>

#include "engine/core/Stage.h"

namespace engine {

// With two pixels to a point, (100, 50) reaches the stage's mapping as (200, 100). Without a stage
// the pixels themselves are returned.
Point PointerMapping::toStage(int x, int y) const {
  const double px = x * pixelsPerPointX, py = y * pixelsPerPointY;
  return stage ? stage->windowToStage(px, py) : Point{px, py};
}

namespace {

WindowEvent notice(WindowEvent::Kind kind) { return WindowEvent{kind, {}}; }

WindowEvent touch(InputEvent::Kind kind, int64_t frame, Point p) {
  WindowEvent w{WindowEvent::Kind::Input, {}};
  w.input.frame = frame;
  w.input.kind = kind;
  w.input.x = p.x;
  w.input.y = p.y;
  return w;
}

WindowEvent windowNotice(const SDL_WindowEvent& ev) {
  switch (ev.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      return notice(WindowEvent::Kind::Resized);
    case SDL_WINDOWEVENT_MOVED:
      return notice(WindowEvent::Kind::Moved);
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      return notice(WindowEvent::Kind::Activated);
    // A page's tab put away reads as hidden.
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      return notice(WindowEvent::Kind::Deactivated);
    default:
      return {};
  }
}

WindowEvent key(const SDL_KeyboardEvent& ev, int64_t frame) {
  WindowEvent w{WindowEvent::Kind::Input, {}};
  InputEvent& e = w.input;
  e.frame = frame;
  e.kind = InputEvent::Kind::Key;
  const SDL_Keycode k = ev.keysym.sym;
  // These keys return before the modifiers are read, so Alt with Escape is still plain "back".
  if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
    if (ev.type != SDL_KEYDOWN || ev.repeat) return {};
    e.key = "back";
    return w;
  }
  if (ev.repeat) return {};
  const char* name = SDL_GetKeyName(k);
  e.key = name && *name ? name : "unknown";
  // Spaces separate the fields of a script line, so "Keypad Enter" becomes "keypad_enter". The
  // cast to unsigned char is needed because tolower() is undefined for negative values, which
  // bytes of non-English names can have.
  for (char& c : e.key) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  e.keyDown = ev.type == SDL_KEYDOWN;
  // Alt goes on first, so both together give "ctrl+alt+x", the order baseKeyName() strips them in.
  // The GUI key counts as ctrl.
  if (ev.keysym.mod & KMOD_ALT) e.key = "alt+" + e.key;
  if (ev.keysym.mod & (KMOD_CTRL | KMOD_GUI)) e.key = "ctrl+" + e.key;
  return w;
}

}  // namespace

WindowEvent translateEvent(const SDL_Event& ev, int64_t frame, const PointerMapping& pointer) {
  switch (ev.type) {
    case SDL_QUIT:
      return notice(WindowEvent::Kind::Quit);
    case SDL_WINDOWEVENT:
      return windowNotice(ev.window);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ev.button.button != SDL_BUTTON_LEFT) return {};
      return touch(ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::Down : InputEvent::Kind::Up, frame,
                   pointer.toStage(ev.button.x, ev.button.y));
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return key(ev.key, frame);
    default:
      return {};
  }
}

}  // namespace engine
