#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/app/InputEvent.h"
#include "engine/core/Geometry.h"

namespace engine {

class Stage;

// Where a pointer in window points lands on the stage: points to pixels
// (a high-density window has more pixels than points), then the viewport.
struct PointerMapping {
  double pixelsPerPointX = 1, pixelsPerPointY = 1;
  const Stage* stage = nullptr;

  Point toStage(int x, int y) const;
};

// What one SDL event means to the app: a notification of the window, or
// input for the coming frame in the input scripts' terms.
struct WindowEvent {
  enum class Kind { None, Quit, Resized, Moved, Activated, Deactivated, Input };
  Kind kind = Kind::None;
  InputEvent input;
};

// The left button is the finger; Escape and the back key are "back" (their
// first press only); other keys are named as in input scripts, with "ctrl+"
// and "alt+" for the modifiers held, and key repeats are dropped.
WindowEvent translateEvent(const SDL_Event& ev, int64_t frame, const PointerMapping& pointer);

}  // namespace engine
