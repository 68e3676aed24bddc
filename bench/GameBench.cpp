#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "GeometryCapture.h"
#include "engine/core/Stage.h"
#include "engine/render/AllocationCounter.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/CharacterController.h"
#include "skyhop/screens/parts/animations/Anim_Special_Dova.h"
#include "skyhop/screens/parts/animations/Anim_Special_Halde.h"
#include "skyhop/screens/parts/animations/CutinAnimation.h"
#include "skyhop/screens/parts/characters/Character_Quenna.h"
#include "skyhop/screens/parts/characters/Character_Vessa.h"
#include "skyhop/screens/parts/characters/PairCharacter.h"

namespace skyhop::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBudgetMs = 1000.0 / 30;

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The game and the screen live for the whole run: the atlases load and reach
// the GPU once, as in the game.
struct World {
  OffscreenScreen screen;
  BenchGame game{screen.width, screen.height, true, &screen.renderer()};
  World() {
    game.boot();
    draw();
  }
  void draw() {
    game.render(screen.renderer());
    screen.finish();
  }
};

std::unique_ptr<World>& worldSlot() {
  static std::unique_ptr<World> w;
  return w;
}

World& world() {
  if (!worldSlot()) worldSlot() = std::make_unique<World>();
  return *worldSlot();
}

}  // namespace

void releaseSharedWorld() { worldSlot().reset(); }

namespace {

// --- the special cut-ins, and the heaviest frame among them --------------------

struct Special {
  const char* name;
  std::function<MainCharacterCode&(CharacterController&)> owner;
  std::function<CutinAnimation&(CharacterController&)> cutin;
};

const std::vector<Special>& specials() {
  static const std::vector<Special> all{
      {"Quenna", [](CharacterController& c) -> MainCharacterCode& { return *c.char_Quenna; },
       [](CharacterController& c) -> CutinAnimation& { return *c.char_Quenna->specialAnimation; }},
      {"Vessa", [](CharacterController& c) -> MainCharacterCode& { return *c.char_Vessa; },
       [](CharacterController& c) -> CutinAnimation& { return *c.char_Vessa->specialAnimation; }},
      {"Dova", [](CharacterController& c) -> MainCharacterCode& { return *c.char_Dova; },
       [](CharacterController& c) -> CutinAnimation& { return *c.char_Dova->specialAnimation; }},
      {"Halde", [](CharacterController& c) -> MainCharacterCode& { return *c.char_Halde; },
       [](CharacterController& c) -> CutinAnimation& { return *c.char_Halde->specialAnimation; }},
  };
  return all;
}

// A fresh game screen with the special of `s` just started: the frame that
// starts it has run.
void startSpecial(World& w, const Special& s) {
  w.game.reset();
  w.game.launch(100, 45, false);
  MainCharacterCode& owner = s.owner(*w.game.game().characters);
  if (!w.game.playSpecial(owner,
                          [&owner](double vx, double vy, double pos) { owner.doCrash(vx, vy, pos, true); }))
    throw std::runtime_error(std::string("the flight never reached ") + s.name);
}

struct Heaviest {
  const Special* special = nullptr;
  int frame = 0;  // frames after the one that started it
  double renderMs = 0;
};

// The CPU side of one render of the world as it stands: until SDL has handed
// everything to the driver. The GPU is waited for first, so no frame pays for
// the one before it.
double renderCpuMs(World& w) {
  w.screen.finish();
  const auto t0 = Clock::now();
  w.game.render(w.screen.renderer());
  SDL_RenderFlush(w.screen.renderer().sdl());
  return msSince(t0);
}

// Plays every special once and keeps the frame whose render took longest: the
// median of a few renders of each frame, so that one preempted render does
// not pick it.
const Heaviest& heaviest() {
  static Heaviest best;
  if (best.special) return best;
  World& w = world();
  for (const Special& s : specials()) {
    startSpecial(w, s);
    CutinAnimation& cutin = s.cutin(*w.game.game().characters);
    for (int f = 1; cutin.playing(); ++f) {
      w.game.frame();
      double ms[5];
      for (double& m : ms) m = renderCpuMs(w);
      std::nth_element(ms, ms + 2, ms + 5);
      if (ms[2] > best.renderMs) best = {&s, f, ms[2]};
    }
  }
  return best;
}

// The world standing at the heaviest frame, that frame's update not yet run.
void beforeHeaviest(World& w) {
  const Heaviest& h = heaviest();
  startSpecial(w, *h.special);
  for (int f = 1; f < h.frame; ++f) w.game.frame();
}

void BM_HeaviestFrame(benchmark::State& state) {
  World& w = world();
  const Heaviest& h = heaviest();
  double update = 0, render = 0;
  for (auto _ : state) {
    state.PauseTiming();
    beforeHeaviest(w);
    state.ResumeTiming();
    const auto t0 = Clock::now();
    w.game.frame();
    const double u = msSince(t0);
    const auto t1 = Clock::now();
    w.draw();
    const double r = msSince(t1);
    update += u;
    render += r;
    state.SetIterationTime((u + r) / 1000);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["update_ms"] = update / n;
  state.counters["render_ms"] = render / n;
  state.counters["frame_ms"] = (update + render) / n;
  state.counters["of_budget_pct"] = (update + render) / n / kBudgetMs * 100;
  state.counters["quads"] = w.screen.renderer().stats().quads;
  state.counters["draw_calls"] = w.screen.renderer().stats().geometryCalls;
  if (const char* shot = std::getenv("SKYHOP_BENCH_SHOT")) w.screen.save(shot);
  state.SetLabel(std::string("special of ") + h.special->name + ", frame " + std::to_string(h.frame) + ", " +
                 w.screen.renderer().driverName());
}
BENCHMARK(BM_HeaviestFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// The display tree's render of the heaviest frame against the very same
// vertex lists handed straight to SDL_RenderGeometry. "cpu": until SDL has
// handed everything to the driver; "total": until the GPU has drawn it.
void BM_TreeVsRawGeometry(benchmark::State& state) {
  World& w = world();
  beforeHeaviest(w);
  w.game.frame();
  SDL_Renderer* sdl = w.screen.renderer().sdl();
  std::vector<GeometryCall> calls;
  {
    GeometryCapture capture(calls);
    w.draw();
  }
  const engine::Rect v = w.game.host.stage().viewport();
  const SDL_Rect clip{static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.width),
                      static_cast<int>(v.height)};
  double treeCpu = 0, treeTotal = 0, rawCpu = 0, rawTotal = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    w.game.render(w.screen.renderer());
    SDL_RenderFlush(sdl);
    treeCpu += msSince(t0);
    w.screen.finish();
    const double tree = msSince(t0);
    treeTotal += tree;

    t0 = Clock::now();
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    SDL_RenderSetClipRect(sdl, &clip);
    replayGeometry(sdl, calls);
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_RenderFlush(sdl);
    rawCpu += msSince(t0);
    w.screen.finish();
    rawTotal += msSince(t0);
    state.SetIterationTime(tree / 1000);
  }
  const double n = static_cast<double>(state.iterations());
  size_t vertices = 0;
  for (const auto& c : calls) vertices += c.vertices.size();
  state.counters["tree_cpu_ms"] = treeCpu / n;
  state.counters["raw_cpu_ms"] = rawCpu / n;
  state.counters["ratio_cpu"] = treeCpu / rawCpu;
  state.counters["tree_total_ms"] = treeTotal / n;
  state.counters["raw_total_ms"] = rawTotal / n;
  state.counters["ratio_total"] = treeTotal / rawTotal;
  state.counters["draw_calls"] = static_cast<double>(calls.size());
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_TreeVsRawGeometry)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// --- heap allocations -----------------------------------------------------------

// A flight in the air with nobody in its way, drawn every frame; counts the
// operator new calls of the update and of the render of each frame.
void BM_SteadyFlightAllocations(benchmark::State& state) {
  World& w = world();
  auto takeOff = [&] {
    w.game.reset();
    w.game.launch(100, 45, false);
    // Past the launch's own start-up and the first placements.
    for (int i = 0; i < 30; ++i) {
      w.game.frame();
      w.draw();
    }
  };
  takeOff();
  long updateAllocs = 0, renderAllocs = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    if (!w.game.game().ticking() || w.game.game().getPY() < 1) {
      state.PauseTiming();
      takeOff();
      state.ResumeTiming();
    }
    long a0 = engine::test::allocations();
    const auto t0 = Clock::now();
    w.game.frame();
    state.SetIterationTime(msSince(t0) / 1000);
    const long a1 = engine::test::allocations();
    w.draw();
    const long a2 = engine::test::allocations();
    updateAllocs += a1 - a0;
    renderAllocs += a2 - a1;
    ++frames;
  }
  state.counters["update_allocs_per_frame"] = static_cast<double>(updateAllocs) / static_cast<double>(frames);
  state.counters["render_allocs_per_frame"] = static_cast<double>(renderAllocs) / static_cast<double>(frames);
}
BENCHMARK(BM_SteadyFlightAllocations)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The frames of every special after its first (which builds the cut-in's
// elements): what its per-frame steps, the scenery and the HUD allocate.
// SKYHOP_BENCH_ALLOC_LOG=1 names the frames that do.
void BM_SpecialFrameAllocations(benchmark::State& state) {
  World& w = world();
  long allocs = 0;
  int64_t frames = 0;
  auto play = [&](const Special& s, bool count) {
    startSpecial(w, s);
    w.draw();
    CutinAnimation& cutin = s.cutin(*w.game.game().characters);
    while (cutin.playing()) {
      const long a0 = engine::test::allocations();
      w.game.frame();
      const long a1 = engine::test::allocations();
      w.draw();
      if (!count) continue;
      allocs += engine::test::allocations() - a0;
      ++frames;
      if (std::getenv("SKYHOP_BENCH_ALLOC_LOG") && engine::test::allocations() != a0)
        std::fprintf(stderr, "%s frame %d: update %ld render %ld\n", s.name, cutin.frameCount(), a1 - a0,
                     engine::test::allocations() - a1);
    }
  };
  for (auto _ : state) {
    state.PauseTiming();
    // Once to fill the glyph cache and the scaled copies of the pictures.
    for (const Special& s : specials()) play(s, false);
    state.ResumeTiming();
    for (const Special& s : specials()) play(s, true);
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_SpecialFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- reset, start-up, headless speed ----------------------------------------------

// The again button: the game screen destroyed and a new one built, and the
// new one's first frame.
void BM_Reset(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) {
    state.PauseTiming();
    w.game.reset();
    w.game.launch(100, 45, true);
    for (int i = 0; i < 60; ++i) w.game.frame();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    w.game.reset();
    w.game.frame();
    state.SetIterationTime(msSince(t0) / 1000);
  }
}
BENCHMARK(BM_Reset)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

// Whole flights on the game's own rules (hits on), with no renderer and no
// trace: frames per second and that as a multiple of real time.
void BM_HeadlessFlight(benchmark::State& state) {
  World& w = world();
  int64_t frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.game.reset();
    state.ResumeTiming();
    const int64_t first = w.game.next;
    const auto t0 = Clock::now();
    w.game.launch(100, 45, true);
    w.game.flyToEnd(20000);
    seconds += msSince(t0) / 1000;
    frames += w.game.next - first;
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["fps"] = static_cast<double>(frames) / seconds;
  state.counters["x_real_time"] = static_cast<double>(frames) / seconds / 30;
}
BENCHMARK(BM_HeadlessFlight)->Unit(benchmark::kMillisecond)->Iterations(20);

// From nothing to the title screen's first frame: the start-up picture, every
// atlas and sound loaded, the first game screen built and, with a screen,
// drawn (the atlases' first upload to the GPU included). The window loop
// spreads the loading over frames 33 ms apart; this is the work alone.
void BM_StartUpToTitle(benchmark::State& state) {
  const bool drawn = state.range(0) != 0;
  releaseSharedWorld();
  int64_t frames = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::unique_ptr<OffscreenScreen> screen;
    if (drawn) screen = std::make_unique<OffscreenScreen>();
    BenchGame game(1280, 720, true, screen ? &screen->renderer() : nullptr);
    while (!game.hasGame()) game.frame();
    if (screen) {
      game.render(screen->renderer());
      screen->finish();
    }
    state.SetIterationTime(msSince(t0) / 1000);
    frames = game.next - 1;
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.SetLabel(drawn ? "drawn with OpenGL" : "no renderer");
}
BENCHMARK(BM_StartUpToTitle)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace skyhop::bench
