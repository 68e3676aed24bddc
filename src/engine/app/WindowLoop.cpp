#include "engine/app/WindowLoop.h"

#include <SDL.h>

#include "engine/app/App.h"

namespace engine {

namespace {
constexpr int kFps = 30;
}

int runWindowLoop(App& app) {
  const uint64_t start = SDL_GetTicks64();
  uint64_t nextFrameAt = start;
  std::vector<InputEvent> input;
  input.reserve(32);
  while (!app.quitting()) {
    input.clear();
    app.pollWindow(input);
    if (app.quitting()) break;
    if (!app.stepFrame(static_cast<int64_t>(SDL_GetTicks64() - start), input)) break;
    // 33, 33, 34 ms: three frames in 100 ms.
    nextFrameAt += 1000 / kFps + ((app.frame() % 3) == 0 ? 1 : 0);
    const uint64_t now = SDL_GetTicks64();
    // While pages load, the next one is taken at once.
    if (nextFrameAt > now && !app.loadingAssets())
      SDL_Delay(static_cast<uint32_t>(nextFrameAt - now));
    else
      nextFrameAt = now;
  }
  const int status = app.finish();
  // A dump of a frame the window closed before would be silently missing.
  return status == 0 && app.reportUnreached(app.frame()) ? 1 : status;
}

}  // namespace engine
