/*
 * Steps the runtime and the stage through one frame on a clock value given by the caller, so the
 * same code serves real and virtual time. Storage, audio, assets and ads are optional and are
 * skipped when absent.
 */
#include "engine/app/FrameLoop.h"

#include "engine/assets/AssetLoader.h"
#include "engine/audio/Audio.h"
#include "engine/core/Stage.h"
#include "engine/services/Ads.h"
#include "engine/storage/Storage.h"

namespace engine {

void FrameLoop::handleInput(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Down:
    case InputEvent::Kind::Up: {
      const TouchPhase phase = e.kind == InputEvent::Kind::Down ? TouchPhase::Began : TouchPhase::Ended;
      // An ad over the game takes its touches first.
      if (rt_.ads && rt_.ads->takeTouch(e.touchId, phase, {e.x, e.y})) break;
      stage_.touch(e.touchId, phase, {e.x, e.y});
      break;
    }
    case InputEvent::Kind::Key:
      if (onKey) onKey(e);
      break;
    case InputEvent::Kind::Clock:
      break;
  }
}

void FrameLoop::runFrame(int64_t frame, int64_t clockMs, const std::vector<InputEvent>& input,
                         bool layerRunning) {
  // Set before the timers fire, because what is due depends on it.
  rt_.clock.set(clockMs);
  if (rt_.storage) {
    if (waitForSaves)
      rt_.storage->flush();
    else
      rt_.storage->collect();
  }
  // Sounds complete on the same clock as the timers.
  if (rt_.audio) rt_.audio->setClock(clockMs);
  rt_.timers.fireDue();
  if (rt_.audio) rt_.audio->pump();
  // One loading step per frame spreads the work over many frames.
  if (rt_.assets && rt_.assets->loading()) rt_.assets->step();
  for (const InputEvent& e : input) handleInput(e);
  if (layerRunning) stage_.dispatchFrame();
  // Drained even while the layer is stopped, since timers and input can still take objects off the
  // stage.
  stage_.drainReleasePool();
  if (layerRunning) rt_.trace.endFrame(frame, clockMs);
}

}  // namespace engine
