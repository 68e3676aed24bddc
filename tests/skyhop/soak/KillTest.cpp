#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TraceReader.h"
#include "engine/storage/Record.h"
#include "engine/storage/RecordCodec.h"
#include "skyhop/screens/GameManager.h"

namespace skyhop::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Round after round as fast as the headless game runs: play, a gauge touch
// held for a random time (so the power varies), the flight, the results.
std::string roundsScript(std::mt19937_64& rng, int rounds, int roundFrames) {
  std::ostringstream s;
  for (int r = 0; r < rounds; ++r) {
    const int f = 2 + r * roundFrames;
    const int hold = std::uniform_int_distribution<int>(1, 40)(rng);
    s << f << " down 350 372\n" << f + 1 << " up 350 372\n";
    s << f + 5 << " down 450 250\n" << f + 5 + hold << " up 450 250\n";
  }
  return s.str();
}

pid_t startGame(const fs::path& script, const fs::path& trace, const fs::path& data, int frames,
                uint64_t seed) {
  const std::string framesArg = std::to_string(frames), seedArg = std::to_string(seed);
  const std::string scriptArg = script.string(), traceArg = trace.string(), dataArg = data.string();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(SKYHOP_GAME_BINARY, SKYHOP_GAME_BINARY, "--headless", "--frames", framesArg.c_str(), "--input",
            scriptArg.c_str(), "--trace", traceArg.c_str(), "--seed", seedArg.c_str(), "--data",
            dataArg.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// The best distance the trace proves was stored. The gameOver frame hands
// the best to the writer thread; a headless run waits for that save before
// the next frame, so the next frame's line, written after its callbacks, is
// the proof.
double bestInTrace(const fs::path& trace, double best) {
  std::ifstream in(trace);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  double handedOver = 0;  // in the line before
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    best = std::max(best, handedOver);
    handedOver = 0;
    const JsonValue line = parseJson(std::string_view(text).substr(start, end - start));
    for (const JsonValue& e : line["events"].array)
      if (e["type"].string == "gameOver") handedOver = std::floor(line["px"].number * 100 + 0.5) / 100;
  }
  return best;  // a cut last line is simply not proof of anything
}

struct Stored {
  bool present = false;
  double best = 0;
};

// The record as the next start of the game reads it; a damaged one fails.
Stored readStored(const fs::path& data) {
  Stored s;
  const fs::path file = data / "skhp.rec";
  for (const auto& entry : fs::directory_iterator(data))
    EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos)
        << "a record was found damaged: " << entry.path();
  if (!fs::exists(file)) return s;
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(engine::RecordCodec::decode(bytes).has_value())
      << "damaged record, " << bytes.size() << " bytes";
  engine::Record record(file);
  s.present = true;
  s.best = GameManager::readDistance(record.get("datarecord"));
  return s;
}

long envOr(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// SKYHOP_KILL_RUNS sets how many kills (a long run makes hundreds).
TEST(KilledGame, NeverLeavesADamagedRecordNorLosesABest) {
  const long runs = envOr("SKYHOP_KILL_RUNS", 3);
  const fs::path dir = fs::temp_directory_path() / ("skyhop_kill_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const fs::path data = dir / "data";
  fs::create_directories(data);
  std::mt19937_64 rng(static_cast<uint64_t>(envOr("SKYHOP_KILL_SEED", 5)));
  constexpr int kRounds = 20, kRoundFrames = 1300;
  const int frames = kRounds * kRoundFrames;

  // One whole run first: how long one takes, and that rounds do end.
  const fs::path script = dir / "script.txt";
  std::ofstream(script) << roundsScript(rng, kRounds, kRoundFrames);
  auto t0 = Clock::now();
  pid_t pid = startGame(script, dir / "trace.jsonl", data, frames, 1);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game failed: status " << status;
  const double wholeRun = std::chrono::duration<double>(Clock::now() - t0).count();
  double known = bestInTrace(dir / "trace.jsonl", 0);
  ASSERT_GT(known, 0) << "no flight ended in a whole run";
  Stored stored = readStored(data);
  ASSERT_TRUE(stored.present);
  EXPECT_EQ(stored.best, known);
  // Later runs must beat it now and then: start again from nothing.
  fs::remove_all(data);
  fs::create_directories(data);
  known = 0;

  int killedInFlight = 0;
  for (long run = 0; run < runs; ++run) {
    std::ofstream(script) << roundsScript(rng, kRounds, kRoundFrames);
    const fs::path trace = dir / "trace.jsonl";
    fs::remove(trace);
    // Mostly while rounds are being played, now and then during start-up.
    const double at = std::bernoulli_distribution(0.8)(rng)
                          ? std::uniform_real_distribution<double>(0.4, 1.0)(rng) * wholeRun
                          : std::uniform_real_distribution<double>(0, 0.4)(rng) * wholeRun;
    pid = startGame(script, trace, data, frames, rng());
    std::this_thread::sleep_for(std::chrono::duration<double>(at));
    ::kill(pid, SIGKILL);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (WIFSIGNALED(status)) ++killedInFlight;

    known = bestInTrace(trace, known);
    stored = readStored(data);
    if (known > 0) {
      ASSERT_TRUE(stored.present) << "run " << run;
    }
    ASSERT_GE(stored.best, known) << "run " << run << ": a best distance was lost";
    // What the trace did not see may have been stored; it is the best from now on.
    known = std::max(known, stored.best);
    if (::testing::Test::HasFailure()) return;
  }
  std::printf("%ld kills (%d before the run ended), whole run %.2f s, best %.2f m\n", runs, killedInFlight,
              wholeRun, known);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace skyhop::test
