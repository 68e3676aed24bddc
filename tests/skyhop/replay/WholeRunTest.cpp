#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BuildSettings.h"
#include "skyhop/MutedMark.h"
#include "skyhop/Skyhop.h"

namespace skyhop::test {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first line where two traces part, for the failure message.
std::string firstDifference(const std::string& a, const std::string& b) {
  std::istringstream sa(a), sb(b);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool ha = static_cast<bool>(std::getline(sa, la)), hb = static_cast<bool>(std::getline(sb, lb));
    if (!ha && !hb) return "none";
    if (!ha || !hb || la != lb)
      return "line " + std::to_string(line) + ":\n  " + (ha ? la : "(end)") + "\n  " + (hb ? lb : "(end)");
  }
}

class WholeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("skyhop-wholerun-") + info->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path file(const std::string& name) const { return dir_ / name; }

  // The built program, headless, into a fresh data folder; its exit status.
  int runProgram(std::vector<std::string> args, const std::string& dataName) {
    args.insert(args.begin(), {SKYHOP_GAME_BINARY, "--headless", "--data", file(dataName).string()});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      std::freopen("/dev/null", "w", stderr);
      ::execv(SKYHOP_GAME_BINARY, argv.data());
      _exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The built program in a window of SDL's offscreen driver, with stderr
  // kept in the file "stderr", until `ranEnough` holds (or 30 s); SDL turns
  // the terminate signal then sent into a quit. Its exit status.
  int runWindow(std::vector<std::string> args, const char* audioDriver,
                const std::function<bool()>& ranEnough, const char* audioDevice = nullptr) {
    args.insert(args.begin(), {SKYHOP_GAME_BINARY, "--data", file("window-data").string()});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string errors = file("stderr").string();
    const pid_t pid = fork();
    if (pid == 0) {
      std::freopen(errors.c_str(), "w", stderr);
      ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
      // The window's graphics libraries keep allocations for the life of the
      // process and unload before the leak check, which then cannot name
      // them; the game's own leaks are checked by the headless runs.
      const char* asan = std::getenv("ASAN_OPTIONS");
      ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
      ::setenv("SDL_AUDIODRIVER", audioDriver, 1);
      if (audioDevice) ::setenv("AUDIODEV", audioDevice, 1);
      ::execv(SKYHOP_GAME_BINARY, argv.data());
      _exit(127);
    }
    for (int wait = 0; wait < 600 && !ranEnough(); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
};

// Title, gauge, a flight with taps (hits, cut-ins, the special prompt), the
// results and a second round; by mouse and by the keys that stand in for it.
std::string roundScript(int gaugeAfter, int hold, int tapEvery) {
  std::ostringstream s;
  for (int round = 0; round < 2; ++round) {
    const int f = 20 + round * 700;
    s << f << " down 350 372\n" << f + 1 << " up 350 372\n";
    const int d = f + 1 + gaugeAfter;
    s << d << " key space down\n" << d + hold << " key space up\n";
    for (int t = d + hold + 50; tapEvery > 0 && t < f + 550; t += tapEvery)
      s << t << " down 350 200\n" << t + 1 << " up 350 200\n";
  }
  return s.str();
}

TEST_F(WholeRun, TheSameSeedAndScriptGiveByteIdenticalTraces) {
  struct Case {
    uint64_t seed;
    int gaugeAfter, hold, tapEvery;
  };
  for (const Case& c : {Case{7, 20, 12, 7}, Case{12345, 8, 30, 4}, Case{3, 14, 20, 0}}) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    std::ofstream(file("script")) << roundScript(c.gaugeAfter, c.hold, c.tapEvery);
    const std::vector<std::string> args = {"--seed",  std::to_string(c.seed), "--frames", "1400",
                                           "--input", file("script").string()};
    auto with = [&](const std::string& trace) {
      auto a = args;
      a.insert(a.end(), {"--trace", file(trace).string()});
      return a;
    };
    ASSERT_EQ(runProgram(with("first"), "data1"), 0);
    ASSERT_EQ(runProgram(with("second"), "data2"), 0);
    const std::string first = readAll(file("first")), second = readAll(file("second"));
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1400);
    EXPECT_NE(first.find("\"launch\""), std::string::npos) << "the script reaches a launch";
    EXPECT_TRUE(first == second) << "the traces part at " << firstDifference(first, second);
    fs::remove_all(file("data1"));
    fs::remove_all(file("data2"));
  }
}

// A windowed session recorded with a launch and a size replays headless from
// the recording alone: the same launch, the same frames.
TEST_F(WholeRun, ARecordingReplaysAloneWithTheOptionsItWasMadeWith) {
  auto recordedLines = [&] {
    const std::string rec = readAll(file("rec"));
    return std::count(rec.begin(), rec.end(), '\n');
  };
  ASSERT_EQ(runWindow({"--record", file("rec").string(), "--launch", "60:45", "--size", "640x360"}, "dummy",
                      [&] { return recordedLines() >= 30; }),
            0);
  const std::string rec = readAll(file("rec"));
  EXPECT_NE(rec.find("option --launch 60:45\n"), std::string::npos) << rec.substr(0, 200);
  EXPECT_NE(rec.find("option --size 640x360\n"), std::string::npos) << rec.substr(0, 200);

  ASSERT_EQ(runProgram({"--input", file("rec").string(), "--trace", file("trace").string()}, "replay-data"),
            0);
  const std::string trace = readAll(file("trace"));
  EXPECT_NE(trace.find("\"type\":\"launch\",\"power\":60,\"angle\":45"), std::string::npos);
  std::istringstream lines(rec);
  int64_t recordedFrames = 0;
  for (std::string line; std::getline(lines, line);)
    recordedFrames += line.find(" clock ") != std::string::npos;
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), recordedFrames)
      << "a trace line for each recorded frame";
}

// With no sound card the game says so in its own one line; the sound
// library's lines about the missing card are not shown.
TEST_F(WholeRun, NoSoundCardGivesOneLineOfTheGamesOwn) {
  auto said = [&] { return readAll(file("stderr")).find("running silently") != std::string::npos; };
  // A card that no machine has: ALSA looks for it, fails and complains.
  ASSERT_EQ(runWindow({}, "alsa", said, "hw:97"), 0);
  const std::string errors = readAll(file("stderr"));
  EXPECT_EQ(errors.find("ALSA lib"), std::string::npos) << errors;
  std::istringstream lines(errors);
  int audioLines = 0;
  for (std::string line; std::getline(lines, line);) audioLines += line.find("audio") != std::string::npos;
  EXPECT_EQ(audioLines, 1) << errors;
}

// The mute key works headless too, and all it changes in the picture is the
// muted mark in the window's corner.
TEST_F(WholeRun, TheMuteKeyDrawsOnlyTheMarkInItsCorner) {
  std::ofstream(file("mute")) << "5 key m down\n6 key m up\n";
  std::ofstream(file("none")) << "# nothing\n";
  for (const char* run : {"mute", "none"})
    ASSERT_EQ(runProgram({"--frames", "21", "--input", file(run).string(), "--screenshot",
                          "20:" + file(std::string(run) + ".png").string()},
                         std::string(run) + "-data"),
              0);
  SDL_Surface* muted = IMG_Load(file("mute.png").c_str());
  SDL_Surface* plain = IMG_Load(file("none.png").c_str());
  ASSERT_TRUE(muted && plain) << IMG_GetError();
  ASSERT_EQ(muted->w, 1280);
  ASSERT_EQ(muted->h, 720);
  SDL_Surface* a = SDL_ConvertSurfaceFormat(muted, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_Surface* b = SDL_ConvertSurfaceFormat(plain, SDL_PIXELFORMAT_RGBA32, 0);
  const engine::Rect stage = Skyhop::fitViewport(1280, 720, settings::kEdition, Skyhop::kBannerPoints);
  const engine::Rect mark = MutedMark::place(1280, 720, stage, 160);
  int inside = 0, outside = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      const auto* pa = static_cast<const Uint32*>(a->pixels) + y * a->pitch / 4 + x;
      const auto* pb = static_cast<const Uint32*>(b->pixels) + y * b->pitch / 4 + x;
      if (*pa == *pb) continue;
      (mark.contains(x + 0.5, y + 0.5) ? inside : outside)++;
    }
  EXPECT_GT(inside, mark.width * mark.height / 4) << "the mark is drawn";
  EXPECT_EQ(outside, 0) << "nothing else changes";
  for (SDL_Surface* s : {muted, plain, a, b}) SDL_FreeSurface(s);
}

// A keyboard-only round played in a window and recorded there replays from
// the recording alone: play, launch, aerial hits, a confirmed prompt with its
// special and the combo after it, again, and the next launches.
TEST_F(WholeRun, AKeyboardOnlyRoundReplaysFromItsRecording) {
  ASSERT_EQ(runProgram({"--input", SKYHOP_KEYBOARD_ROUND, "--trace", file("trace").string()}, "data"), 0);
  const std::string trace = readAll(file("trace"));
  auto count = [&](const std::string& needle) {
    int n = 0;
    for (size_t at = trace.find(needle); at != std::string::npos; at = trace.find(needle, at + 1)) ++n;
    return n;
  };
  EXPECT_GE(count("\"type\":\"launch\""), 2);
  EXPECT_GE(count("\"name\":\"playAerialUp\"") + count("\"name\":\"playAerialDown\""), 1);
  EXPECT_EQ(count("\"type\":\"prompt\""), 1);
  EXPECT_EQ(count("\"type\":\"decision\",\"status\":1"), 1);
  EXPECT_EQ(count("\"reaction\":\"special\""), 1);
  EXPECT_EQ(count("\"reaction\":\"combo\""), 1);
  EXPECT_GE(count("\"type\":\"reset\""), 1) << "again";
}

}  // namespace
}  // namespace skyhop::test
