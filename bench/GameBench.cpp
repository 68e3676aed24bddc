#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "AllocationOrigins.h"
#include "BenchGame.h"
#include "GeometryCapture.h"
#include "engine/core/Stage.h"
#include "engine/render/AllocationCounter.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/TitleScreen.h"
#include "skyhop/screens/parts/CharacterController.h"
#include "skyhop/screens/parts/animations/Anim_Special_Dova.h"
#include "skyhop/screens/parts/animations/Anim_Special_Halde.h"
#include "skyhop/screens/parts/animations/CutinAnimation.h"
#include "skyhop/screens/parts/background/Back_Effects.h"
#include "skyhop/screens/parts/characters/Character_Quenna.h"
#include "skyhop/screens/parts/characters/Character_Vessa.h"
#include "skyhop/screens/parts/characters/PairCharacter.h"
#include "skyhop/utils/ScreenShaker.h"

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

double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// The raw side of a render: the renderer's calls as captured, with the same
// clearing and clip around them, handed to SDL and nothing else.
void submitRaw(World& w, const std::vector<GeometryCall>& calls) {
  SDL_Renderer* sdl = w.screen.renderer().sdl();
  const engine::Rect v = w.game.host.stage().viewport();
  const SDL_Rect clip{static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.width),
                      static_cast<int>(v.height)};
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  SDL_RenderClear(sdl);
  SDL_RenderSetClipRect(sdl, &clip);
  replayGeometry(sdl, calls);
  SDL_RenderSetClipRect(sdl, nullptr);
  SDL_RenderFlush(sdl);
}

// What the renderer hands SDL for the world as it stands.
std::vector<GeometryCall> capturedDraw(World& w) {
  std::vector<GeometryCall> calls;
  GeometryCapture capture(calls);
  w.draw();
  return calls;
}

// The display tree's render of the heaviest frame against the very same
// vertex lists handed straight to SDL_RenderGeometry. "cpu": until SDL has
// handed everything to the driver; "total": until the GPU has drawn it.
// The frame is drawn again and again, so the renderer keeps what it drew.
void BM_TreeVsRawGeometry(benchmark::State& state) {
  World& w = world();
  beforeHeaviest(w);
  w.game.frame();
  SDL_Renderer* sdl = w.screen.renderer().sdl();
  const std::vector<GeometryCall> calls = capturedDraw(w);
  double treeCpu = 0, treeTotal = 0, rawCpu = 0, rawTotal = 0;
  // Each render's CPU side too: on a busy machine a few preempted renders
  // move the means, not the medians.
  std::vector<double> treeCpus, rawCpus;
  for (auto _ : state) {
    auto t0 = Clock::now();
    w.game.render(w.screen.renderer());
    SDL_RenderFlush(sdl);
    treeCpus.push_back(msSince(t0));
    treeCpu += treeCpus.back();
    w.screen.finish();
    const double tree = msSince(t0);
    treeTotal += tree;

    t0 = Clock::now();
    submitRaw(w, calls);
    rawCpus.push_back(msSince(t0));
    rawCpu += rawCpus.back();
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
  state.counters["ratio_cpu_median"] = median(treeCpus) / median(rawCpus);
  state.counters["tree_total_ms"] = treeTotal / n;
  state.counters["raw_total_ms"] = rawTotal / n;
  state.counters["ratio_total"] = treeTotal / rawTotal;
  state.counters["draw_calls"] = static_cast<double>(calls.size());
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_TreeVsRawGeometry)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// The same, as in play: the heaviest frame's only render, right after its
// update, the frame before it drawn last; what it changed is drawn anew.
void BM_FreshFrameVsRawGeometry(benchmark::State& state) {
  World& w = world();
  beforeHeaviest(w);
  w.game.frame();
  const std::vector<GeometryCall> calls = capturedDraw(w);
  std::vector<double> treeCpus, rawCpus;
  for (auto _ : state) {
    beforeHeaviest(w);
    w.draw();
    w.game.frame();
    treeCpus.push_back(renderCpuMs(w));
    w.screen.finish();
    const auto t0 = Clock::now();
    submitRaw(w, calls);
    rawCpus.push_back(msSince(t0));
    state.SetIterationTime(treeCpus.back() / 1000);
  }
  double tree = 0, raw = 0;
  for (size_t i = 0; i < treeCpus.size(); ++i) tree += treeCpus[i], raw += rawCpus[i];
  state.counters["tree_cpu_ms"] = tree / static_cast<double>(treeCpus.size());
  state.counters["raw_cpu_ms"] = raw / static_cast<double>(rawCpus.size());
  state.counters["ratio_cpu"] = tree / raw;
  state.counters["ratio_cpu_median"] = median(treeCpus) / median(rawCpus);
}
BENCHMARK(BM_FreshFrameVsRawGeometry)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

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

// --- every frame of seeded rounds -------------------------------------------------

// What a frame of play is doing, read off the tree after the frame: the
// cut-ins playing, by kind, and the other things that come and go.
enum class Kind {
  Crash,
  Block,
  Aerial,
  Special,
  Combo,
  Launch,
  Effect,
  Shake,
  Prompt,
  GameOver,
  Results,
  Reset,
  Title,
  Any
};
constexpr int kKinds = static_cast<int>(Kind::Any) + 1;
constexpr const char* kKindNames[kKinds] = {"crash",   "block",  "aerial", "special", "combo",
                                            "launch",  "effect", "shake",  "prompt",  "gameover",
                                            "results", "reset",  "title",  "any"};

struct FrameState {
  int cutins[kKinds] = {};  // playing cut-ins of each cut-in kind
  bool effect = false, shake = false, prompt = false;
  bool title = false, results = false;
  bool ticking = false, launched = false, built = false;
  const GameManager* game = nullptr;
};

// The cut-in kind of a class, from the naming of the cut-ins.
int cutinKind(const CutinAnimation& c) {
  const char* name = typeid(c).name();
  for (auto [part, kind] : {std::pair{"Anim_Crash", Kind::Crash}, std::pair{"Block", Kind::Block},
                            std::pair{"Anim_Aerial", Kind::Aerial}, std::pair{"Anim_Special", Kind::Special},
                            std::pair{"Anim_Combo", Kind::Combo}, std::pair{"Anim_Launch", Kind::Launch}})
    if (std::strstr(name, part)) return static_cast<int>(kind);
  throw std::logic_error(std::string("a cut-in of no known kind: ") + name);
}

void observeTree(const engine::Node& n, FrameState& s) {
  if (const auto* c = dynamic_cast<const CutinAnimation*>(&n)) {
    if (c->playing()) ++s.cutins[cutinKind(*c)];
  } else if (const auto* fx = dynamic_cast<const Back_Effects*>(&n)) {
    s.effect = fx->numChildren() > 0;
  } else if (const auto* shaker = dynamic_cast<const ScreenShaker*>(&n)) {
    s.shake = shaker->shaking();
  } else if (const auto* t = dynamic_cast<const TitleScreen*>(&n)) {
    if (t->visible) (t->first ? s.title : s.results) = true;
  }
  for (const auto& c : n.children()) observeTree(*c, s);
}

FrameState observe(BenchGame& g) {
  FrameState s;
  observeTree(g.host.stage(), s);
  if (!g.hasGame()) return s;
  GameManager& gm = g.game();
  s.game = &gm;
  s.ticking = gm.ticking();
  s.launched = gm.launched();
  s.built = gm.worldBuilt();
  s.prompt = s.built && gm.getSpecialStatus() == -1;
  return s;
}

// The kinds a frame counts for: a cut-in or state on view before or after
// it (so its starting and its ending frame both count), and the changes.
std::array<bool, kKinds> kindsOf(const FrameState& a, const FrameState& b) {
  std::array<bool, kKinds> k{};
  for (int i = 0; i <= static_cast<int>(Kind::Launch); ++i) k[i] = a.cutins[i] > 0 || b.cutins[i] > 0;
  k[static_cast<int>(Kind::Effect)] = a.effect || b.effect;
  k[static_cast<int>(Kind::Shake)] = a.shake || b.shake;
  k[static_cast<int>(Kind::Prompt)] = a.prompt || b.prompt;
  k[static_cast<int>(Kind::GameOver)] = a.game == b.game && a.ticking && !b.ticking && b.launched;
  k[static_cast<int>(Kind::Results)] = a.results || b.results;
  k[static_cast<int>(Kind::Reset)] = a.game != b.game;
  k[static_cast<int>(Kind::Title)] = a.title || b.title;
  k[static_cast<int>(Kind::Any)] = true;
  return k;
}

// A player with a seeded finger: play on the title, a gauge held for a
// random while, random taps in flight (aerials, prompt answers), and play
// on the results a little after they show.
class SeededPlayer {
 public:
  explicit SeededPlayer(uint64_t seed) : rng_(seed) {}

  std::vector<engine::InputEvent> input(const FrameState& s) {
    std::vector<engine::InputEvent> in;
    if (up_) {
      in.push_back(touch(engine::InputEvent::Kind::Up, *up_));
      up_.reset();
      return in;
    }
    if (s.title || s.results) {
      gauge_ = 0;
      if (++onTitle_ < (s.results ? 40 : 5)) return in;
      onTitle_ = 0;
      press(in, kPlay);
      if (s.results) ++rounds;
      return in;
    }
    onTitle_ = 0;
    if (s.built && !s.launched) {
      // The gauge: hold, let go, then wait out the launch's cut-in.
      if (gauge_ == 0) {
        held_ = std::uniform_int_distribution<int>(3, 40)(rng_);
        at_ = {std::uniform_real_distribution<double>(200, 680)(rng_),
               std::uniform_real_distribution<double>(150, 390)(rng_)};
        in.push_back(touch(engine::InputEvent::Kind::Down, at_));
      } else if (gauge_ == held_) {
        in.push_back(touch(engine::InputEvent::Kind::Up, at_));
      }
      ++gauge_;
      return in;
    }
    gauge_ = 0;
    if (s.ticking && std::bernoulli_distribution(0.06)(rng_)) {
      const engine::Point p{std::uniform_real_distribution<double>(200, 680)(rng_),
                            std::uniform_real_distribution<double>(150, 390)(rng_)};
      in.push_back(touch(engine::InputEvent::Kind::Down, p));
      in.push_back(touch(engine::InputEvent::Kind::Up, p));
    }
    return in;
  }

  int rounds = 0;  // results left with play

 private:
  static constexpr engine::Point kPlay{350, 372};

  static engine::InputEvent touch(engine::InputEvent::Kind kind, engine::Point p) {
    engine::InputEvent e;
    e.kind = kind;
    e.x = p.x;
    e.y = p.y;
    return e;
  }
  void press(std::vector<engine::InputEvent>& in, engine::Point p) {
    in.push_back(touch(engine::InputEvent::Kind::Down, p));
    up_ = p;
  }

  std::mt19937_64 rng_;
  std::optional<engine::Point> up_;
  engine::Point at_{};
  int gauge_ = 0, held_ = 0, onTitle_ = 0;
};

// The threads of this process SDL runs a sound device's callback on.
int audioThreads() {
  int found = 0;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name.rfind("SDLAudio", 0) == 0) ++found;
  }
  return found;
}

// Every frame from the first title frame of a fresh start through seeded
// rounds (launch, flight, game over, results, play again), each drawn: the
// most heap allocations of the game's own in one frame (update and render
// together), per kind of frame, and the frame where that happened. The
// driver's own allocations are counted apart. SKYHOP_BENCH_ALLOC_LOG=1 names
// every frame that allocates; SKYHOP_BENCH_ALLOC_STACKS=FRAME prints the call
// stack of each allocation from that frame on. The audio thread's (the mixer
// playing the rounds' sounds and music) are counted beside: the most while
// one frame ran, and in all; SKYHOP_BENCH_AUDIO_STACKS=1 prints their stacks.
void BM_EveryFrameAllocations(benchmark::State& state) {
  const int rounds = static_cast<int>(state.range(0));
  const bool log = std::getenv("SKYHOP_BENCH_ALLOC_LOG") != nullptr;
  const char* stacks = std::getenv("SKYHOP_BENCH_ALLOC_STACKS");
  const int64_t stackFrame = stacks ? std::strtoll(stacks, nullptr, 10) : -1;
  printAudioStacks(std::getenv("SKYHOP_BENCH_AUDIO_STACKS") != nullptr);
  for (auto _ : state) {
    worldSlot().reset();  // a fresh start, on the first-start title
    World& w = world();
    SeededPlayer player(static_cast<uint64_t>(state.range(1)));
    long most[kKinds] = {}, driverMost = 0, audioMost = 0;
    int64_t at[kKinds] = {}, frames[kKinds] = {}, audioAt = 0;
    FrameState before = observe(w.game);
    countAudioOrigins(true);
    const AllocationOrigins audioFrom = audioOrigins();
    while (player.rounds < rounds) {
      if (w.game.next > 200000) throw std::runtime_error("the rounds never ended");
      const std::vector<engine::InputEvent> in = player.input(before);
      const int64_t n = w.game.next;
      countOrigins(true);
      if (stackFrame >= 0 && n >= stackFrame) {
        std::fprintf(stderr, "=== frame %lld\n", static_cast<long long>(n));
        printOwnStacks(true);
      }
      const AllocationOrigins o0 = origins(), a0 = audioOrigins();
      w.game.frame(in);
      const AllocationOrigins o1 = origins();
      w.game.render(w.screen.renderer());
      const AllocationOrigins o2 = origins();
      printOwnStacks(false);
      countOrigins(false);
      w.screen.finish();
      // What the audio thread allocated while this frame ran and was drawn.
      const long audio = audioOrigins().own - a0.own;
      if (audio > audioMost) audioMost = audio, audioAt = n;
      const FrameState after = observe(w.game);
      const std::array<bool, kKinds> kinds = kindsOf(before, after);
      const long own = o2.own - o0.own;
      driverMost = std::max(driverMost, o2.driver - o0.driver);
      for (int k = 0; k < kKinds; ++k) {
        if (!kinds[k]) continue;
        ++frames[k];
        if (own > most[k]) most[k] = own, at[k] = n;
      }
      if (log && (own > 0 || audio > 0)) {
        std::string named;
        for (int k = 0; k + 1 < kKinds; ++k)
          if (kinds[k]) named += std::string(" ") + kKindNames[k];
        std::fprintf(stderr, "frame %lld: update %ld render %ld driver %ld audio %ld:%s\n",
                     static_cast<long long>(n), o1.own - o0.own, o2.own - o1.own, o2.driver - o0.driver,
                     audio, named.c_str());
      }
      before = after;
    }
    countAudioOrigins(false);
    const AllocationOrigins audioTotal = audioOrigins();
    if (audioThreads() == 0) {
      state.SkipWithError("no audio thread ran: the mixer's allocations went uncounted");
      return;
    }
    state.counters["audio_max"] = static_cast<double>(audioMost);
    state.counters["audio_at"] = static_cast<double>(audioAt);
    state.counters["audio_total"] = static_cast<double>(audioTotal.own - audioFrom.own);
    state.counters["audio_driver_total"] = static_cast<double>(audioTotal.driver - audioFrom.driver);
    for (int k = 0; k < kKinds; ++k) {
      if (frames[k] == 0) {
        state.SkipWithError((std::string("no frame of kind ") + kKindNames[k] + " was reached").c_str());
        return;
      }
      state.counters[std::string(kKindNames[k]) + "_max"] = static_cast<double>(most[k]);
      state.counters[std::string(kKindNames[k]) + "_at"] = static_cast<double>(at[k]);
    }
    state.counters["driver_max"] = static_cast<double>(driverMost);
    state.counters["frames"] = static_cast<double>(frames[static_cast<int>(Kind::Any)]);
  }
}
BENCHMARK(BM_EveryFrameAllocations)->Args({5, 1})->Unit(benchmark::kMillisecond)->Iterations(1);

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
