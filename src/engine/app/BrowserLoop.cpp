#include "engine/app/BrowserLoop.h"

#include <emscripten.h>
#include <malloc.h>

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

// The last two seconds of frames, for the page's figures: the game's step
// and the drawing of its picture apart, and the time between frames.
class FrameTimes {
 public:
  static constexpr int kFrames = 60;
  using Window = std::array<double, kFrames>;

  void add(double stepMs, double drawMs, double gapMs) {
    steps_[next_] = stepMs;
    draws_[next_] = drawMs;
    gaps_[next_] = gapMs;
    next_ = (next_ + 1) % kFrames;
    count_ = std::min(count_ + 1, kFrames);
    ++total_;
  }
  long long total() const { return total_; }
  const Window& steps() const { return steps_; }
  const Window& draws() const { return draws_; }
  const Window& gaps() const { return gaps_; }
  double mean(const Window& v) const {
    double sum = 0;
    for (int i = 0; i < count_; ++i) sum += v[i];
    return count_ ? sum / count_ : 0;
  }
  double max(const Window& v) const { return count_ ? *std::max_element(v.begin(), v.begin() + count_) : 0; }

 private:
  Window steps_{}, draws_{}, gaps_{};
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
  bool artArrived = false;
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
    // More art came: the game fits itself to the screen again, between steps.
    if (l.artArrived) {
      l.artArrived = false;
      if (l.app.onResize) l.app.onResize();
    }
    l.input.clear();
    l.app.pollWindow(l.input);
    // Escape leaves the browser's fullscreen; it never ends the game.
    std::erase_if(l.input,
                  [](const InputEvent& e) { return e.kind == InputEvent::Kind::Key && e.key == "back"; });
    const double began = emscripten_get_now();
    // A page has no exit, so the loop goes on whatever the step says.
    l.app.stepFrame(static_cast<int64_t>(now - l.startMs), l.input);
    const double drawMs = l.app.lastDrawMs();
    l.times.add(emscripten_get_now() - began - drawMs, drawMs,
                l.lastFrameAt < 0 ? kFrameMs : now - l.lastFrameAt);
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

// The frame figures, whether pictures are loading, and the fitted viewport,
// as JSON.
EMSCRIPTEN_KEEPALIVE const char* engine_stats() {
  using engine::loop;
  if (!loop) return "null";
  const engine::Rect& v = loop->app.stage().viewport();
  const auto& t = loop->times;
  // What the allocator holds now; the heap itself never shrinks.
  const struct mallinfo heap = mallinfo();
  char text[640];
  std::snprintf(text, sizeof text,
                "{\"frames\":%lld,\"stepMs\":%.3f,\"stepMaxMs\":%.3f,\"drawMs\":%.3f,\"drawMaxMs\":%.3f,"
                "\"frameGapMs\":%.2f,\"heapInUse\":%zu,\"loading\":%s,\"viewport\":[%.2f,%.2f,%.2f,%.2f],"
                "\"screen\":[%d,%d]}",
                t.total(), t.mean(t.steps()), t.max(t.steps()), t.mean(t.draws()), t.max(t.draws()),
                t.mean(t.gaps()), static_cast<size_t>(heap.uordblks),
                loop->app.loadingAssets() ? "true" : "false", v.x, v.y, v.width, v.height,
                loop->app.screenWidth(), loop->app.screenHeight());
  loop->stats = text;
  return loop->stats.c_str();
}

// The denser art set the game asked for is in the file system now.
EMSCRIPTEN_KEEPALIVE void engine_art_arrived() {
  if (engine::loop) engine::loop->artArrived = true;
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
