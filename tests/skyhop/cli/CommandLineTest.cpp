/*
 * Runs the real game binary as a child process in a fresh temporary folder and judges it from
 * outside, by exit status, stderr text and the files it leaves. A test writes its input files,
 * then runGame adds --headless, drains the child's stderr and reaps it; startGame does the fork
 * and exec, and exitStatus turns a crash into a nonzero number. The replay test calls startGame
 * itself, because it needs a window that it stops with a signal. Traces, dumps and saved data are
 * read back after the child has ended.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "TraceReader.h"
#include "engine/storage/Storage.h"
#include "skyhop/screens/GameManager.h"

namespace skyhop::test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  // Stays -1 when the pipe could not be made; exitStatus gives 0 or more.
  int exit = -1;
  std::string errors;  // what it said on stderr
};

// Starts the game in `folder` with `args`, stdout dropped, stderr into the
// descriptor `errors`. A window opens on SDL's offscreen driver.
pid_t startGame(const fs::path& folder, const std::vector<std::string>& args, int errors) {
  // Past the fork the child must not return into gtest: it becomes the game or leaves by _exit,
  // which skips the exit handlers and stdio buffers copied from the parent. 126 means the set-up
  // failed, 127 that the exec did.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(errors, 2);
    // The folder is entered before the exec, so file names in `args` are relative to it, and so
    // would be a relative SKYHOP_GAME_BINARY. In the setenv calls below, 1 forces the audio
    // driver, while 0 keeps a video driver already set in the environment.
    if (!freopen("/dev/null", "w", stdout) || ::chdir(folder.c_str()) != 0) ::_exit(126);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::vector<char*> argv{const_cast<char*>(SKYHOP_GAME_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(SKYHOP_GAME_BINARY, argv.data());
    ::_exit(127);
  }
  return pid;
}

int exitStatus(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A death by signal becomes 128 plus the signal number, as shells report it: SIGSEGV (11) gives
  // 139.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs the headless game in `folder` with `args`.
Outcome runGame(const fs::path& folder, std::vector<std::string> args) {
  int pipe[2];
  if (::pipe(pipe) != 0) return {};
  args.insert(args.begin(), "--headless");
  // The parent must close its own write end after this, or the read loop would wait for an end of
  // file that never comes.
  const pid_t pid = startGame(folder, args, pipe[1]);
  ::close(pipe[1]);
  Outcome out;
  char buffer[4096];
  // Drained before the wait: a child that fills the pipe blocks in its write, and waiting for it
  // first would hang both.
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) out.errors.append(buffer, n);
  ::close(pipe[0]);
  out.exit = exitStatus(pid);
  return out;
}

std::string contents(const fs::path& file) {
  // A file that cannot be opened gives an empty string, so two missing files would compare equal.
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so it needs a writable string, which then holds the
    // folder's real name.
    std::string pattern = (fs::path(::testing::TempDir()) / "cli-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }
  // The temporary stream closes at the end of the statement, so the text is written out before a
  // child starts.
  void write(const std::string& name, const std::string& text) const { std::ofstream(folder / name) << text; }

  fs::path folder;
};

// One flight: play on the title screen, a short gauge touch, the landing.
constexpr const char* kOneFlight = "30 down 350 372\n31 up 350 372\n71 down 500 200\n74 up 500 200\n";

TEST_F(CommandLine, UnusableArgumentsAreErrorsThatSayWhy) {
  // The largest signed 64-bit number, against overflow; the next file holds the first number over
  // the limit, against an off-by-one.
  write("far.txt", "9223372036854775807 down 1 2\n");
  write("just-past.txt", "100000001 down 1 2\n");
  write("long.txt", "1 hover " + std::string(1 << 20, 'x') + "\n");
  // Raw escape and bell bytes; the message must spell them out as text instead of passing them to
  // a terminal.
  write("control.txt", "1 hover \x1b[2J\x07\n");
  write("short.txt", "5 down 1 2\n");
  fs::create_directory(folder / "folder");
  struct Case {
    // Needs at least two entries, since args[1] labels the failures.
    std::vector<std::string> args;
    std::string says;
  };
  // Frames count from 0, hence the two limits: the last of N frames is N - 1, so it takes
  // 100000001 frames to reach frame 100000000, and a run of 10 frames ends with frame 9. The last
  // row names a folder that does not exist and leaves the system's reason open.
  const std::vector<Case> cases = {
      {{"--input", "far.txt"}, "far.txt:1: frame numbers go up to 100000000"},
      {{"--input", "just-past.txt"}, "just-past.txt:1: frame numbers go up to 100000000"},
      {{"--input", "folder"}, "folder: a folder, not an input file"},
      {{"--input", "long.txt"},
       "long.txt:1: unknown event 'hover': '1 hover xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'...\n"},
      {{"--input", "control.txt"}, "'1 hover \\x1b[2J\\x07'"},
      {{"--frames", "100000002"}, "--frames needs a whole number up to 100000001"},
      {{"--frames", "9223372036854775807"}, "--frames needs a whole number up to 100000001"},
      {{"--screenshot", "9223372036854775807:a.png"},
       "--screenshot needs FRAME:FILE.png (FRAME up to 100000000)"},
      {{"--frames", "10", "--screenshot", "10:a.png"}, "--screenshot 10:a.png: the run ends before frame 10"},
      {{"--input", "short.txt", "--screenshot", "6:a.png"},
       "--screenshot 6:a.png: the run ends before frame 6"},
      {{"--dump", "ten:a.png"}, "--dump needs FRAME:FILE.json (FRAME up to 100000000), not 'ten:a.png'"},
      {{"--dump", "10:"}, "--dump needs FRAME:FILE.json (FRAME up to 100000000), not '10:'"},
      {{"--frames", "10", "--dump", "10:a.png"}, "--dump 10:a.png: the run ends before frame 10"},
      {{"--frames", "10", "--dump", "5:folder/no/a.png"}, "--dump 5:folder/no/a.png: folder/no/a.png: "},
  };
  for (const Case& c : cases) {
    const Outcome out = runGame(folder, c.args);
    EXPECT_NE(out.exit, 0) << c.args[1];
    EXPECT_NE(out.errors.find(c.says), std::string::npos)
        << c.args[1] << " said: " << out.errors.substr(0, 300);
    // Quoting the line of long.txt whole would take over a megabyte.
    EXPECT_LT(out.errors.size(), 2000u) << c.args[1];
    EXPECT_FALSE(fs::exists(folder / "a.png"));
  }
}

// The software renderer once crashed on the title, the flight and the launch
// cut-in at these sizes.
TEST_F(CommandLine, ScreenshotsOfPlayAreTakenAtLargeSizes) {
  write("flight.txt", kOneFlight);
  for (const std::string size : {"1280x720", "2560x1440"}) {
    // Frame 20 comes before the press at 30, so it shows the title; frame 100 comes after the
    // release at 74, in the launch cut-in.
    const Outcome out = runGame(folder, {"--seed", "1", "--frames", "240", "--input", "flight.txt", "--size",
                                         size, "--screenshot", "20:a.png", "--screenshot", "100:c.png"});
    EXPECT_EQ(out.exit, 0) << size << ": " << out.errors;
    for (const char* shot : {"a.png", "c.png"}) {
      EXPECT_TRUE(fs::exists(folder / shot) && fs::file_size(folder / shot) > 0) << size << " " << shot;
      // Removed so that the second size cannot pass on the pictures of the first.
      fs::remove(folder / shot);
    }
  }
}

TEST_F(CommandLine, AFailedSaveIsReportedAndTheGameGoesOn) {
  write("flight.txt", kOneFlight);
  // A regular file in the middle of the path makes the save fail with "Not a directory", even for
  // root, whom permission bits would not stop.
  write("blocked", "a file where the data folder should be");
  const Outcome out = runGame(
      folder, {"--frames", "1500", "--input", "flight.txt", "--data", "blocked/data", "--trace", "t.jsonl"});
  EXPECT_EQ(out.exit, 0) << out.errors;
  EXPECT_NE(out.errors.find("skyhop: cannot save blocked/data/skhp.rec: Not a directory"), std::string::npos)
      << out.errors;
  std::ifstream trace(folder / "t.jsonl");
  int saveFailed = 0, gameOver = 0;
  for (std::string line; std::getline(trace, line);) {
    const JsonValue frame = parseJson(line);
    for (const JsonValue& e : frame["events"].array) {
      if (e["type"].string == "gameOver") ++gameOver;
      if (e["type"].string != "saveFailed") continue;
      ++saveFailed;
      EXPECT_EQ(e["file"].string, "blocked/data/skhp.rec");
      EXPECT_EQ(e["reason"].string, "Not a directory");
    }
  }
  EXPECT_EQ(gameOver, 1);
  // Exactly one: a failed save is not reported again in the frames after it.
  EXPECT_EQ(saveFailed, 1);
}

// The best is written off the frame that ends the flight; a run that stops
// right after that frame still leaves it on the disk.
TEST_F(CommandLine, ABestSetInTheLastFrameIsOnTheDiskAtExit) {
  write("flight.txt", kOneFlight);
  // This run only finds the frame that ends the flight. Neither run passes --seed, so the test
  // counts on both flights coming out alike.
  ASSERT_EQ(
      runGame(folder, {"--frames", "1500", "--input", "flight.txt", "--data", "whole", "--trace", "t.jsonl"})
          .exit,
      0);
  int64_t end = -1;
  double best = 0;
  std::ifstream trace(folder / "t.jsonl");
  for (std::string line; std::getline(trace, line) && end < 0;) {
    const JsonValue frame = parseJson(line);
    for (const JsonValue& e : frame["events"].array) {
      if (e["type"].string != "gameOver") continue;
      end = static_cast<int64_t>(frame["f"].number);
      // Rounded to hundredths, as the comparison with the stored best is exact: 12.346 becomes
      // floor(1235.1) / 100 = 12.35.
      best = std::floor(frame["px"].number * 100 + 0.5) / 100;
    }
  }
  ASSERT_GE(end, 0) << "the flight never ended";
  ASSERT_GT(best, 0);
  // If the flight ends in frame 800, 801 frames are needed to include it. The data folder is a new
  // one, so the best cannot come from the first run.
  const Outcome out =
      runGame(folder, {"--frames", std::to_string(end + 1), "--input", "flight.txt", "--data", "cut"});
  EXPECT_EQ(out.exit, 0) << out.errors;
  EXPECT_EQ(GameManager::readDistance(engine::Storage(folder / "cut").open("skhp").get("datarecord")), best);
}

// The display tree of a frame of the launch cut-in reads as its timeline
// gives it: the release at frame 74 makes frame 100 the cut-in's 27th.
TEST_F(CommandLine, DumpShowsTheLaunchCutinWhereItsTimelinePutsIt) {
  write("flight.txt", kOneFlight);
  const Outcome out = runGame(folder, {"--frames", "120", "--input", "flight.txt", "--dump", "100:d.json"});
  ASSERT_EQ(out.exit, 0) << out.errors;
  std::string text = contents(folder / "d.json");
  ASSERT_TRUE(text.ends_with("}\n"));  // one document, one line
  text.pop_back();
  const JsonValue doc = parseJson(text);
  EXPECT_EQ(doc["f"].number, 100);
  EXPECT_EQ(doc["t"].number, 3333);
  EXPECT_EQ(doc["stage"]["w"].number, 700);

  // Searches depth first for the first node owned by Anim_Launch. It is a std::function because a
  // lambda cannot call itself by name; the pointer it returns points into `doc`.
  std::function<const JsonValue*(const JsonValue&)> launch = [&](const JsonValue& n) -> const JsonValue* {
    if (n.has("owner") && n["owner"].string == "Anim_Launch") return &n;
    for (const JsonValue& c : n["children"].array)
      if (const JsonValue* found = launch(c)) return found;
    return nullptr;
  };
  const JsonValue* cutin = launch(doc["root"]);
  ASSERT_NE(cutin, nullptr);
  // Looks at direct children only; a missing name throws, which gtest reports as a failure of this
  // test.
  const auto element = [&](const std::string& name) -> const JsonValue& {
    for (const JsonValue& c : (*cutin)["children"].array)
      if (c.has("name") && c["name"].string == name) return c;
    throw std::runtime_error("no element " + name);
  };
  // The release frame counts as the first: 100 - 74 + 1.
  const int n = 27;
  // Sliding left since frame 15: 12 steps from 450 come to about 370.
  EXPECT_NEAR((*cutin)["x"].number, 450 - 6.666667 * (n - 15), 1e-9);
  EXPECT_EQ((*cutin)["y"].number, 400);
  // Moved 9 steps, then 4 of the slower ones; growing since frame 23.
  const JsonValue& zubaan = element("cartoon_zubaan");
  EXPECT_EQ(zubaan["kind"].string, "image");
  EXPECT_EQ(zubaan["texture"].string, "cartoon_zubaan");
  EXPECT_TRUE(zubaan["visible"].boolean);
  // 117 - 171 - 14 = -68.
  EXPECT_NEAR(zubaan["x"].number, 117 - 9 * 19 - 4 * 77.0 / 22, 1e-9);
  EXPECT_NEAR(zubaan["y"].number, -133 - 9 * 39.0 / 8 - 4 * 40.0 / 22, 1e-9);
  EXPECT_NEAR(zubaan["scaleX"].number, 1.5 + 0.4 / 22 * (n - 23), 1e-9);
  EXPECT_EQ(zubaan["rotation"].number, 0);
  EXPECT_NEAR(element("yellowsplash")["scaleX"].number, 1.4, 1e-9);
  EXPECT_NEAR(element("firstcontact")["x"].number, -430 - 290, 1e-9);
  EXPECT_NEAR(element("bexa_bike")["x"].number, -100, 1e-9);
  EXPECT_NEAR(element("bexa_bike")["y"].number, -77, 1e-9);
  EXPECT_FALSE(element("targetarrow")["visible"].boolean);
  EXPECT_FALSE(element("morv_stand")["visible"].boolean);
  EXPECT_TRUE(element("morv_fubar")["visible"].boolean);
}

// A dump taken in the window is the dump its recording replays to.
TEST_F(CommandLine, ARecordedWindowReplaysToTheSameDump) {
  // Mesa keeps a few blocks past its unloading, which would read as leaks.
  ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  // The child inherits this descriptor and the ASAN_OPTIONS set above at the fork; both are undone
  // right after it, so the replay runs without that setting.
  const int quiet = ::open("/dev/null", O_WRONLY);
  const pid_t window =
      startGame(folder, {"--data", "d1", "--record", "rec.txt", "--dump", "40:window.json"}, quiet);
  ::close(quiet);
  ::unsetenv("ASAN_OPTIONS");
  // The window plays on the wall clock until it is closed.
  const fs::path dumped = folder / "window.json";
  // Waits at most 1200 * 50 ms, one minute. The size is checked too, since a file exists before
  // anything is written to it.
  for (int i = 0; i < 1200 && !(fs::exists(dumped) && fs::file_size(dumped) > 0); ++i) ::usleep(50000);
  ::kill(window, SIGTERM);
  // A process simply killed by SIGTERM would give 143, so the game has to catch the signal and
  // exit by itself. The wait also ensures that it is done with rec.txt before the replay reads it.
  ASSERT_EQ(exitStatus(window), 0);

  const Outcome replay = runGame(folder, {"--input", "rec.txt", "--data", "d2", "--dump", "40:replay.json"});
  ASSERT_EQ(replay.exit, 0) << replay.errors;
  const std::string fromWindow = contents(dumped);
  // Without this, two empty dumps would pass the comparison below.
  EXPECT_TRUE(fromWindow.starts_with(R"({"f":40,)")) << fromWindow.substr(0, 100);
  EXPECT_EQ(fromWindow, contents(folder / "replay.json"));
}

}  // namespace
}  // namespace skyhop::test
