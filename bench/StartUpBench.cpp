// Start-up and memory against a bare SDL program doing the same with the
// platform, each in a fresh process, the two taking turns so that a drift
// in the machine's speed moves both.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace skyhop::bench {
namespace {

using Figures = std::map<std::string, double>;

// Runs the probe and reads its key=value lines.
Figures probe(const std::string& mode, const std::string& size = "1280x720") {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string spawned = std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                 std::chrono::steady_clock::now().time_since_epoch())
                                                 .count());
  std::string path = SKYHOP_PROBE;
  std::vector<char*> argv{path.data(), const_cast<char*>(mode.c_str()), const_cast<char*>(spawned.c_str()),
                          const_cast<char*>(size.c_str()), nullptr};
  pid_t pid = 0;
  const int err = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (err != 0) throw std::runtime_error("cannot start " + path);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("probe " + mode + " failed");
  Figures f;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    if (const size_t eq = line.find('='); eq != std::string::npos)
      f[line.substr(0, eq)] = std::stod(line.substr(eq + 1));
    at = end + 1;
  }
  return f;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Goal: start-up to the first drawn title frame at most 3x the bare program
// that makes the same window and renderer and presents one cleared frame;
// resident memory in flight at most 1.7x the bare program's; textures at most
// 32 MiB at 1280x720, in proportion to the window's pixels above that.
void BM_StartUpVsBareWindow(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  std::vector<double> game, bare, ratio, rssGame, rssBare, rssRatio, titleRss, textures;
  for (auto _ : state) {
    const Figures b = probe("bare-window", size);
    const Figures g = probe("game-window", size);
    bare.push_back(b.at("first_frame_ms"));
    game.push_back(g.at("first_frame_ms"));
    ratio.push_back(game.back() / bare.back());
    rssBare.push_back(b.at("rss_kb") / 1024);
    rssGame.push_back(g.at("rss_kb") / 1024);
    titleRss.push_back(g.at("rss_title_kb") / 1024);
    rssRatio.push_back(rssGame.back() / rssBare.back());
    textures.push_back(g.at("texture_bytes") / (1024.0 * 1024.0));
    state.SetIterationTime(game.back() / 1000);
  }
  const double textureGoal = 32.0 * std::max(1.0, static_cast<double>(w) * h / (1280.0 * 720.0));
  state.counters["game_ms"] = median(game);
  state.counters["bare_ms"] = median(bare);
  state.counters["startup_ratio"] = median(ratio);
  state.counters["startup_goal"] = 3;
  state.counters["rss_title_MiB"] = median(titleRss);
  state.counters["rss_flight_MiB"] = median(rssGame);
  state.counters["rss_bare_MiB"] = median(rssBare);
  state.counters["rss_ratio"] = median(rssRatio);
  state.counters["rss_goal"] = 1.7;
  state.counters["texture_MiB"] = median(textures);
  state.counters["texture_goal_MiB"] = textureGoal;
}
BENCHMARK(BM_StartUpVsBareWindow)
    ->Args({1280, 720})
    ->Args({2560, 1440})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

// Goal: a headless run that takes no screenshot starts at most 2x as slowly
// as a bare headless SDL init.
void BM_StartUpVsBareHeadless(benchmark::State& state) {
  std::vector<double> game, bare, ratio, rssGame, rssBare;
  for (auto _ : state) {
    const Figures b = probe("bare-headless");
    const Figures g = probe("game-headless");
    bare.push_back(b.at("first_frame_ms"));
    game.push_back(g.at("first_frame_ms"));
    ratio.push_back(game.back() / bare.back());
    rssBare.push_back(b.at("rss_kb") / 1024);
    rssGame.push_back(g.at("rss_kb") / 1024);
    state.SetIterationTime(game.back() / 1000);
  }
  state.counters["game_ms"] = median(game);
  state.counters["bare_ms"] = median(bare);
  state.counters["startup_ratio"] = median(ratio);
  state.counters["startup_goal"] = 2;
  state.counters["rss_MiB"] = median(rssGame);
  state.counters["rss_bare_MiB"] = median(rssBare);
}
BENCHMARK(BM_StartUpVsBareHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace
}  // namespace skyhop::bench
