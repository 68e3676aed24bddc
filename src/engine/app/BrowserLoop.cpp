#include "engine/app/BrowserLoop.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {

constexpr double kFrameMs = 1000.0 / 30;
// A 60 Hz display calls back every 16.7 ms: a frame due within a quarter of
// that runs now rather than a whole callback late.
constexpr double kEarlyMs = 4;

// The last two seconds of frames, for the page's figures.
class FrameTimes {
 public:
  void add(double stepMs, double gapMs) {
    steps_[next_] = stepMs;
    gaps_[next_] = gapMs;
    next_ = (next_ + 1) % kFrames;
    count_ = std::min(count_ + 1, kFrames);
    ++total_;
  }
  long long total() const { return total_; }
  double meanStep() const { return mean(steps_); }
  double maxStep() const { return count_ ? *std::max_element(steps_.begin(), steps_.begin() + count_) : 0; }
  double meanGap() const { return mean(gaps_); }

 private:
  static constexpr int kFrames = 60;
  double mean(const std::array<double, kFrames>& v) const {
    double sum = 0;
    for (int i = 0; i < count_; ++i) sum += v[i];
    return count_ ? sum / count_ : 0;
  }
  std::array<double, kFrames> steps_{}, gaps_{};
  int next_ = 0, count_ = 0;
  long long total_ = 0;
};

struct BrowserLoop {
  explicit BrowserLoop(App& a) : app(a) {}
  App& app;
  double startMs = emscripten_get_now();
  double nextFrameAt = startMs;
  double lastFrameAt = -1;
  bool closed = false;
  std::vector<InputEvent> input;
  FrameTimes times;
  std::string stats;
};

BrowserLoop* loop = nullptr;

void stop(int status) {
  emscripten_cancel_main_loop();
  reportStartFailure(status);
}

void frame() {
  BrowserLoop& l = *loop;
  const double now = emscripten_get_now();
  if (now < l.nextFrameAt - kEarlyMs) return;
  // One step per frame, no catch-up: a late frame moves the schedule on.
  l.nextFrameAt = std::max(l.nextFrameAt + kFrameMs, now);
  try {
    l.input.clear();
    l.app.pollWindow(l.input);
    // Escape leaves the browser's fullscreen; it never ends the game.
    std::erase_if(l.input,
                  [](const InputEvent& e) { return e.kind == InputEvent::Kind::Key && e.key == "back"; });
    const double began = emscripten_get_now();
    // A page has no exit, so the loop goes on whatever the step says.
    l.app.stepFrame(static_cast<int64_t>(now - l.startMs), l.input);
    l.times.add(emscripten_get_now() - began, l.lastFrameAt < 0 ? kFrameMs : now - l.lastFrameAt);
    if (l.lastFrameAt < 0) EM_ASM(Module.engineFirstFrame && Module.engineFirstFrame());
    l.lastFrameAt = now;
  } catch (const std::exception& e) {
    stop(l.app.fail(e));
  }
}

}  // namespace

void runBrowserLoop(App& app) {
  loop = new BrowserLoop(app);  // lives as long as the page
  // The page copies the records folder to the browser's storage.
  app.runtime().storage->onSaved = [] { EM_ASM(Module.enginePersist && Module.enginePersist()); };
  EM_ASM(Module.engineStarted && Module.engineStarted());
  emscripten_set_main_loop(frame, 0, false);
}

void reportStartFailure(int status) {
  EM_ASM({ Module.engineFailed&& Module.engineFailed($0); }, status);
}

}  // namespace engine

// Called by the page.
extern "C" {

// The frame figures and the fitted viewport, as JSON.
EMSCRIPTEN_KEEPALIVE const char* engine_stats() {
  using engine::loop;
  if (!loop) return "null";
  const engine::Rect& v = loop->app.stage().viewport();
  char text[512];
  std::snprintf(text, sizeof text,
                "{\"frames\":%lld,\"stepMs\":%.3f,\"stepMaxMs\":%.3f,\"frameGapMs\":%.2f,"
                "\"viewport\":[%.2f,%.2f,%.2f,%.2f],\"screen\":[%d,%d]}",
                loop->times.total(), loop->times.meanStep(), loop->times.maxStep(), loop->times.meanGap(),
                v.x, v.y, v.width, v.height, loop->app.screenWidth(), loop->app.screenHeight());
  loop->stats = text;
  return loop->stats.c_str();
}

// The page is going away for good: the exit notification, once.
EMSCRIPTEN_KEEPALIVE void engine_page_closed() {
  using engine::loop;
  if (!loop || loop->closed) return;
  loop->closed = true;
  try {
    loop->app.finish();
  } catch (const std::exception& e) {
    loop->app.fail(e);
  }
}
}
