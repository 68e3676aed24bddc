// Two whole rounds in a fresh game, drawn every frame: the play press, the
// gauge, the launch, the flight with its hits and cut-ins, the save and the
// results, then again from the results' play. A frame much longer than the
// others is a hitch the player sees.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "BenchGame.h"
#include "engine/render/AllocationCounter.h"
#include "skyhop/screens/GameManager.h"

namespace skyhop::bench {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Stage points of the first-start title's play button and of the gauge.
constexpr double kPlayX = 350, kPlayY = 372, kGaugeX = 500, kGaugeY = 200;
constexpr int kGaugeFrames = 40, kHoldFrames = 3, kMostFlightFrames = 20000;
// A second of the title before its play is pressed, as a player looks at it.
// Pressed on the title's very first frame, the press and the ten frames after
// it measured how long the idle cores took to wake after loading, not the
// game: a 300 ms pause later in the title brings the same slow frames back.
constexpr int kTitleFrames = 30;
// The results come 1000 ms after the end; a few of their frames are played.
constexpr int kAfterEndFrames = 40;

struct FrameTime {
  double ms = 0;
  double updateMs = 0;  // the frame's callbacks and the gap before it, without the draw
  long allocations = 0;
  bool uploaded = false;  // a texture (level) reached the GPU
  bool save = false;      // the frame that ended the flight and saved the best
};

struct Round {
  std::vector<FrameTime> frames;
  int saveFrame = -1;  // the first flight's
  int saves = 0;
  int playFrame = -1, againFrame = -1;  // the frames the title's and the results' play was let go
};

// Plays two rounds from the title's first frame; every frame's update, draw
// and the GPU's work until it is done, as a window's swap would wait.
Round playRounds(OffscreenScreen& screen, BenchGame& game) {
  Round round;
  auto step = [&](auto&& update) {
    const bool flying = game.hasGame() && game.game().ticking();
    const size_t textures = screen.renderer().textureBytes();
    const long a0 = engine::test::allocations();
    const auto t0 = Clock::now();
    update();
    const double updateMs = msSince(t0);
    game.render(screen.renderer());
    screen.finish();
    FrameTime f{msSince(t0), updateMs, engine::test::allocations() - a0,
                screen.renderer().textureBytes() != textures, flying && !game.game().ticking()};
    if (f.save && round.saves++ == 0) round.saveFrame = static_cast<int>(round.frames.size());
    round.frames.push_back(f);
  };
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) step([&] { game.frame(); });
  };
  auto touch = [&](bool down, double x, double y) { step([&] { game.touch(down, x, y); }); };

  frames(kTitleFrames);
  for (int* pressed : {&round.playFrame, &round.againFrame}) {
    const int saves = round.saves;
    touch(true, kPlayX, kPlayY);
    *pressed = static_cast<int>(round.frames.size());
    touch(false, kPlayX, kPlayY);
    frames(kGaugeFrames);
    touch(true, kGaugeX, kGaugeY);
    frames(kHoldFrames);
    touch(false, kGaugeX, kGaugeY);
    for (int i = 0; i < kMostFlightFrames && round.saves == saves; ++i) frames(1);
    frames(kAfterEndFrames);
  }
  return round;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Goal: no frame of play longer than 2x the median frame, the first need of
// a page's full-size level, the save and both presses of play included. Each
// iteration plays the same seeded rounds in a fresh game (nothing uploaded
// yet); a frame's time is its median over the iterations, so that a busy
// machine's stray pauses do not pass for the game's own.
void BM_NoHitchRound(benchmark::State& state) {
  releaseSharedWorld();
  std::vector<Round> rounds;
  int unlike = 0;
  for (auto _ : state) {
    OffscreenScreen screen;
    BenchGame game(screen.width, screen.height, true, &screen.renderer());
    game.boot();
    game.render(screen.renderer());
    screen.finish();
    Round round = playRounds(screen, game);
    if (round.saves < 2) {
      state.SkipWithError("the flight never ended");
      return;
    }
    double total = 0;
    for (const FrameTime& f : round.frames) total += f.ms;
    state.SetIterationTime(total / 1000);
    // A round that went otherwise has no frames to set beside the others'.
    if (!rounds.empty() && (round.saveFrame != rounds.front().saveFrame ||
                            round.frames.size() != rounds.front().frames.size())) {
      std::fprintf(stderr, "a round unlike the first: %zu frames, the save at %d (the first: %zu, %d)\n",
                   round.frames.size(), round.saveFrame, rounds.front().frames.size(),
                   rounds.front().saveFrame);
      ++unlike;
      continue;
    }
    rounds.push_back(std::move(round));
  }
  const Round& first = rounds.front();
  std::vector<double> times, ofFrame;
  double strayMax = 0;
  long saveAllocs = 0;
  for (size_t i = 0; i < first.frames.size(); ++i) {
    ofFrame.clear();
    for (const Round& r : rounds) {
      ofFrame.push_back(r.frames[i].ms);
      strayMax = std::max(strayMax, r.frames[i].ms);
    }
    times.push_back(median(ofFrame));
  }
  std::vector<double> saveUpdate;
  ofFrame.clear();
  for (const Round& r : rounds) {
    ofFrame.push_back(r.frames[r.saveFrame].ms);
    saveUpdate.push_back(r.frames[r.saveFrame].updateMs);
    saveAllocs = std::max(saveAllocs, r.frames[r.saveFrame].allocations);
  }
  const auto longest = std::max_element(times.begin(), times.end()) - times.begin();
  const double med = median(times);
  int uploads = 0;
  for (const FrameTime& f : first.frames) uploads += f.uploaded;
  state.counters["frames"] = static_cast<double>(times.size());
  state.counters["rounds"] = static_cast<double>(rounds.size());
  state.counters["rounds_unlike"] = unlike;
  state.counters["median_ms"] = med;
  state.counters["max_ms"] = times[longest];
  state.counters["max_over_median"] = times[longest] / med;
  state.counters["goal"] = 2;
  state.counters["stray_max_ms"] = strayMax;
  state.counters["longest_frame"] = static_cast<double>(longest);
  state.counters["save_frame"] = first.saveFrame;
  state.counters["play_ms"] = times[first.playFrame];
  state.counters["again_ms"] = times[first.againFrame];
  std::vector<double> playUpdate, againUpdate;
  for (const Round& r : rounds) {
    playUpdate.push_back(r.frames[r.playFrame].updateMs);
    againUpdate.push_back(r.frames[r.againFrame].updateMs);
  }
  state.counters["play_update_ms"] = median(playUpdate);
  state.counters["again_update_ms"] = median(againUpdate);
  state.counters["save_ms"] = median(ofFrame);
  state.counters["save_update_ms"] = median(saveUpdate);
  state.counters["save_allocs"] = static_cast<double>(saveAllocs);
  state.counters["upload_frames"] = uploads;
  const FrameTime& l = first.frames[longest];
  const std::string what = l.save                        ? "the save"
                           : l.uploaded                  ? "a texture upload"
                           : longest == first.playFrame  ? "the title's play"
                           : longest == first.againFrame ? "the results' play"
                                                         : "play";
  state.SetLabel("longest: frame " + std::to_string(longest) + " of " + std::to_string(times.size()) + " (" +
                 what + ")");
  if (std::getenv("SKYHOP_BENCH_FRAME_LOG")) {
    for (size_t i = 0; i < times.size(); ++i) {
      const FrameTime& f = first.frames[i];
      std::fprintf(stderr, "frame %zu: %.3f ms, %ld allocs%s%s\n", i, times[i], f.allocations,
                   f.uploaded ? ", upload" : "", f.save ? ", save" : "");
    }
  }
}
BENCHMARK(BM_NoHitchRound)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
}  // namespace skyhop::bench
