/*
 * Works out how many frames to run, then feeds the script's events to the app frame by frame until
 * the count is reached, the app quits or a step says stop.
 */
#include "engine/app/HeadlessLoop.h"

#include "engine/app/App.h"

namespace engine {

int runHeadlessLoop(App& app) {
  const InputScript* script = app.script();
  // The --frames value wins; otherwise a script whose last event is in frame 99 runs 100 frames,
  // because frames count from 0.
  const int64_t frames =
      app.options().frames.value_or(script && script->lastFrame() >= 0 ? script->lastFrame() + 1 : 300);
  if (app.reportUnreached(frames)) return 1;
  // The cursor only moves forward, which works because the script's frames never go back.
  size_t cursor = 0;
  std::vector<InputEvent> input;
  input.reserve(16);
  for (int64_t f = app.frame(); f < frames && !app.quitting(); ++f) {
    input.clear();
    int64_t clock = Clock::virtualFrameTime(f);
    if (script) {
      while (cursor < script->events.size() && script->events[cursor].frame < f) ++cursor;
      for (; cursor < script->events.size() && script->events[cursor].frame == f; ++cursor) {
        const InputEvent& e = script->events[cursor];
        // A recorded reading replaces the virtual time of this frame and is not passed on as
        // input.
        if (e.kind == InputEvent::Kind::Clock)
          clock = e.clockMs;
        else
          input.push_back(e);
      }
    }
    if (!app.stepFrame(clock, input)) break;
  }
  const int status = app.finish();
  // The back key may end the run early.
  return status == 0 && app.reportUnreached(app.frame()) ? 1 : status;
}

}  // namespace engine
