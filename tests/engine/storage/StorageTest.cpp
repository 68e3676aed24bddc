#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/RecordCodec.h"
#include "engine/storage/Storage.h"

namespace fs = std::filesystem;

namespace {

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "storage-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path recordFile() const { return engine::Storage(folder_).fileFor("skhp"); }

  void writeRaw(const std::string& bytes) const {
    std::ofstream(recordFile(), std::ios::binary | std::ios::trunc) << bytes;
  }
  static std::string readRaw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<fs::path> filesStartingWith(const std::string& prefix) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  std::vector<fs::path> keptAside() const { return filesStartingWith("skhp.rec.damaged-"); }
  std::vector<fs::path> temporaries() const { return filesStartingWith("skhp.rec.tmp"); }
  // A fresh Storage, as after a restart.
  std::optional<std::string> readBack(const std::string& key) const {
    engine::Storage storage(folder_);
    return storage.open("skhp").get(key);
  }

  fs::path folder_;
};

using Writing = engine::Storage::Writing;

// The same promises whoever writes: the caller, or the writer thread.
class EitherWriter : public StorageTest, public ::testing::WithParamInterface<Writing> {
 protected:
  // Saves handed over in one go before waiting for them: the thread may
  // write only the last of them.
  static int burst() { return GetParam() == Writing::atOnce ? 1 : 3; }
};

std::string writingName(const ::testing::TestParamInfo<Writing>& info) {
  return info.param == Writing::atOnce ? "AtOnce" : "OnWriterThread";
}

// Runs `body` in a forked child and returns its exit status.
int runInChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(StorageTest, RecordSurvivesRestartWithAnyBytes) {
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"datarecord", "12.5"},
      {"lines\nand\ttabs\r", "value\nwith\n\nnewlines\tand tabs"},
      {"back\\slash \\x41", "\\\\ \\x0a looks escaped"},
      {std::string("nul\0byte", 8), std::string("\0\x01\x7f\xff", 4)},
      {"höhe ☁", "日本語 ✈"},
      {"", ""},
  };
  {
    engine::Storage storage(folder_);
    engine::Record& record = storage.open("skhp");
    for (const auto& [key, value] : entries) ASSERT_FALSE(record.set(key, value));
    // A later value replaces an earlier one; no commit: set() alone must persist.
    ASSERT_FALSE(record.set("datarecord", "40"));
    EXPECT_EQ(&storage.open("skhp"), &record);
  }
  engine::Storage restarted(folder_);
  engine::Record& record = restarted.open("skhp");
  for (const auto& [key, value] : entries) {
    EXPECT_EQ(record.get(key), key == "datarecord" ? "40" : value) << key;
  }
  EXPECT_EQ(record.get("missing"), std::nullopt);
  EXPECT_FALSE(record.commit());
  EXPECT_EQ(readBack("datarecord"), "40");
  EXPECT_TRUE(keptAside().empty());
}

TEST_F(StorageTest, DamagedFileReadsAsAbsentKeys) {
  {
    engine::Storage storage(folder_);
    engine::Record& record = storage.open("skhp");
    ASSERT_FALSE(record.set("datarecord", "123.46"));
    ASSERT_FALSE(record.set("other", "a\tb"));
  }
  const std::string good = readRaw(recordFile());

  std::vector<std::pair<std::string, std::string>> damaged = {
      {"empty", ""},
      {"garbage", "not a record at all\n"},
      {"trailing junk", good + "x"},
      {"doubled", good + good},
      {"bad escape", "record v1\ndatarecord\t\\q\ncrc32 00000000\n"},
  };
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    damaged.emplace_back("cut at " + std::to_string(cut), good.substr(0, cut));
  }
  for (std::size_t i = 0; i < good.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string flipped = good;
      flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
      damaged.emplace_back("byte " + std::to_string(i) + " bit " + std::to_string(bit), flipped);
    }
  }
  for (const auto& [label, bytes] : damaged) {
    writeRaw(bytes);
    engine::Storage storage(folder_);
    engine::Record& record = storage.open("skhp");
    EXPECT_EQ(record.get("datarecord"), std::nullopt) << label;
    EXPECT_EQ(record.get("other"), std::nullopt) << label;
  }
}

TEST_F(StorageTest, DamagedFileIsKeptAsideOnceBeforeBeingReplaced) {
  writeRaw("first damage");
  {
    engine::Storage storage(folder_);
    engine::Record& record = storage.open("skhp");
    EXPECT_EQ(readRaw(recordFile()), "first damage");  // reading alone changes nothing
    ASSERT_FALSE(record.set("datarecord", "1"));
    ASSERT_FALSE(record.set("datarecord", "2"));
    ASSERT_FALSE(record.commit());
  }
  ASSERT_EQ(keptAside().size(), 1u);
  EXPECT_EQ(readRaw(keptAside()[0]), "first damage");
  EXPECT_EQ(readBack("datarecord"), "2");

  // Damaged again within the same second: a second copy, the first untouched.
  writeRaw("second damage");
  {
    engine::Storage storage(folder_);
    ASSERT_FALSE(storage.open("skhp").set("datarecord", "3"));
  }
  const auto kept = keptAside();
  ASSERT_EQ(kept.size(), 2u);
  std::vector<std::string> contents = {readRaw(kept[0]), readRaw(kept[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first damage", "second damage"}));
  EXPECT_EQ(readBack("datarecord"), "3");
}

TEST_F(StorageTest, WriteErrorsAreReportedAndLeaveTheOldFile) {
  {
    engine::Storage storage(folder_);
    ASSERT_FALSE(storage.open("skhp").set("datarecord", "old"));
  }
  const std::string before = readRaw(recordFile());

  // Disk full, as seen by the writer: a file size limit makes write() fail.
  const int status = runInChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{512, 512};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    engine::Storage storage(folder_);
    engine::Record& record = storage.open("skhp");
    const bool failed = bool(record.set("datarecord", std::string(4096, 'n')));
    const bool keptInMemory = record.get("datarecord") == std::string(4096, 'n');
    return failed && keptInMemory && record.commit() ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(readRaw(recordFile()), before);
  EXPECT_TRUE(temporaries().empty());

  // A folder that cannot exist: its path is taken by a regular file.
  const fs::path blocked = folder_ / "blocked";
  std::ofstream(blocked) << "file";
  engine::Storage storage(blocked / "inner");
  engine::Record& record = storage.open("skhp");
  EXPECT_TRUE(record.set("datarecord", "1"));
  EXPECT_TRUE(record.commit());
  EXPECT_EQ(record.get("datarecord"), "1");
}

TEST(StorageNames, OnlyPlainNamesAreAccepted) {
  engine::Storage storage(::testing::TempDir());
  for (const char* name :
       {"", ".", "..", "../skhp", "a/b", "/etc/passwd", "skhp.rec", "a b", "höhe", "a\\b"}) {
    EXPECT_THROW(storage.open(name), std::invalid_argument) << name;
  }
  for (const char* name : {"skhp", "Save_Slot-2", "0"}) {
    EXPECT_TRUE(engine::Storage::isValidName(name)) << name;
  }
  EXPECT_THROW(storage.open(std::string("sk\0hp", 5)), std::invalid_argument);
}

// The value a writer stores on its n-th write: big enough that a kill often
// lands mid-write, and self-checking.
std::string valueFor(std::uint64_t n) {
  return std::to_string(n) + ":" + std::string(32 * 1024, char('a' + n % 26));
}

std::optional<std::uint64_t> counterOf(const std::string& value) {
  const std::size_t colon = value.find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  const std::uint64_t n = std::stoull(value.substr(0, colon));
  return value == valueFor(n) ? std::optional(n) : std::nullopt;
}

TEST_P(EitherWriter, KilledWriterLeavesTheOldOrTheNewRecord) {
  // Kills are spread over about three writes, however fast this machine is.
  std::chrono::steady_clock::duration writeTime{};
  {
    engine::Storage storage(folder_);
    engine::Record& record = storage.open("skhp");
    const auto before = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) ASSERT_FALSE(record.set("datarecord", valueFor(0)));
    writeTime = (std::chrono::steady_clock::now() - before) / 5;
  }
  std::mt19937 random(20240501);
  std::uniform_int_distribution<std::int64_t> delayNanos(0, 3 * std::chrono::nanoseconds(writeTime).count());
  constexpr std::uint64_t kRounds = 200, kMostWritesPerRound = 30;
  std::uint64_t stored = 0;
  for (std::uint64_t round = 0; round < kRounds; ++round) {
    int confirmations[2];
    ASSERT_EQ(::pipe(confirmations), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(confirmations[0]);
      ::alarm(10);  // never outlive a stuck parent
      engine::Storage storage(folder_, {}, GetParam());
      engine::Record& record = storage.open("skhp");
      std::uint64_t n = counterOf(record.get("datarecord").value_or("")).value_or(0);
      // The first message says the writer is running, so the kill delay
      // does not depend on how long fork() takes.
      if (::write(confirmations[1], &n, sizeof n) != sizeof n) ::_exit(3);
      // A bounded run of writes, then it waits for the kill: a parent slowed
      // down by a busy machine meets more finished writes, never more work.
      for (std::uint64_t w = 0; w < kMostWritesPerRound; ++w) {
        for (int b = 0; b < burst(); ++b) {
          ++n;
          if (record.set("datarecord", valueFor(n))) ::_exit(2);
        }
        storage.flush();
        if (record.pending()) ::_exit(2);
        // Tells the parent this write is done: it must survive the kill.
        if (::write(confirmations[1], &n, sizeof n) != sizeof n) ::_exit(3);
      }
      for (;;) ::pause();
    }
    ::close(confirmations[1]);
    std::uint64_t message = 0;
    ASSERT_EQ(::read(confirmations[0], &message, sizeof message), ssize_t(sizeof message));
    ASSERT_EQ(message, stored);
    std::this_thread::sleep_for(std::chrono::nanoseconds(delayNanos(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer failed, status " << status;

    std::uint64_t confirmed = stored;
    while (::read(confirmations[0], &message, sizeof message) == sizeof message) confirmed = message;
    ::close(confirmations[0]);

    const std::optional<std::string> value = readBack("datarecord");
    ASSERT_TRUE(value.has_value()) << "round " << round;
    const std::optional<std::uint64_t> n = counterOf(*value);
    ASSERT_TRUE(n.has_value()) << "round " << round << ": broken value";
    // The last confirmed write, or one of those in flight when the kill came.
    ASSERT_GE(*n, confirmed) << "round " << round;
    ASSERT_LE(*n, confirmed + burst()) << "round " << round;
    stored = *n;
  }
  EXPECT_GT(stored, 0u);
  EXPECT_TRUE(keptAside().empty());
}

// What a storage reported, kept for a test to look at.
struct Reports {
  std::vector<engine::StorageProblem> problems;
  engine::StorageReporter reporter() {
    return [this](const engine::StorageProblem& p) { problems.push_back(p); };
  }
  std::size_t count(engine::StorageProblem::Kind kind) const {
    return std::count_if(problems.begin(), problems.end(), [&](const auto& p) { return p.kind == kind; });
  }
};

// The larger number wins, as the game keeps its best distance.
std::string larger(const std::optional<std::string>& stored, const std::string& mine) {
  return stored && std::stod(*stored) > std::stod(mine) ? *stored : mine;
}

TEST_F(StorageTest, AStaleCopyNeverLowersAnothersValue) {
  engine::Storage copyA(folder_), copyB(folder_);
  engine::Record& a = copyA.open("skhp");
  engine::Record& b = copyB.open("skhp");
  ASSERT_FALSE(b.set("datarecord", "100", larger));
  ASSERT_FALSE(b.set("other", "b's"));
  ASSERT_FALSE(a.set("datarecord", "418.22", larger));
  ASSERT_FALSE(b.set("datarecord", "4.73", larger));
  EXPECT_EQ(b.get("datarecord"), "418.22") << "the save tells the copy what is stored";
  EXPECT_EQ(readBack("datarecord"), "418.22");
  EXPECT_EQ(readBack("other"), "b's") << "A's save kept B's other key";
  // Without a merge the copy's own value wins: clearing clears.
  ASSERT_FALSE(a.set("datarecord", "0"));
  EXPECT_EQ(readBack("datarecord"), "0");
}

TEST_P(EitherWriter, RacingCopiesKeepTheLargestValue) {
  constexpr int kWriters = 8, kWrites = 25;
  auto values = [](int writer) {
    std::vector<int> v(kWrites);
    std::mt19937 random(writer);
    for (int& x : v) x = std::uniform_int_distribution<int>(1, 1'000'000)(random);
    return v;
  };
  int largest = 0;
  for (int w = 0; w < kWriters; ++w) largest = std::max(largest, std::ranges::max(values(w)));

  // Processes, each opening the record once and so holding a stale view.
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::alarm(20);
      engine::Storage storage(folder_, {}, GetParam());
      engine::Record& record = storage.open("skhp");
      for (int v : values(w)) {
        if (record.set("datarecord", std::to_string(v), larger)) ::_exit(1);
      }
      storage.flush();
      ::_exit(record.pending() ? 1 : 0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(readBack("datarecord"), std::to_string(largest));

  // Threads of one process, each with a storage of its own.
  ASSERT_FALSE(engine::Storage(folder_).open("skhp").set("datarecord", "0"));
  std::vector<std::thread> threads;
  std::atomic<int> failures = 0;
  for (int w = 0; w < kWriters; ++w) {
    threads.emplace_back([&, w] {
      engine::Storage storage(folder_, {}, GetParam());
      engine::Record& record = storage.open("skhp");
      for (int v : values(w)) failures += bool(record.set("datarecord", std::to_string(v), larger));
      storage.flush();
      failures += record.pending();
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(readBack("datarecord"), std::to_string(largest));
  EXPECT_TRUE(temporaries().empty());
  EXPECT_TRUE(keptAside().empty());
}

// Whatever sits at the record's path that is not a small regular file reads
// as empty at once, is reported and is moved aside whole by the next save.
TEST_F(StorageTest, AnythingButASmallRegularFileIsDamaged) {
  const fs::path victim = folder_ / "victim";
  struct Case {
    const char* label;
    std::function<void(const fs::path&)> plant;
    fs::file_type keptAs;
  };
  const std::vector<Case> cases = {
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, fs::file_type::fifo},
      {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       fs::file_type::symlink},
      {"link to a record",
       [&](const fs::path& p) {
         std::ofstream(victim) << engine::RecordCodec::encode({{"datarecord", "5"}});
         fs::create_symlink(victim, p);
       },
       fs::file_type::symlink},
      {"2 GiB sparse file",
       [](const fs::path& p) {
         std::ofstream(p) << "x";
         fs::resize_file(p, std::uintmax_t{2} << 30);
       },
       fs::file_type::regular},
      {"just too large",
       [](const fs::path& p) {
         std::ofstream(p) << engine::RecordCodec::encode(
             {{"datarecord", std::string(engine::DurableFile::kMaxBytes, '7')}});
       },
       fs::file_type::regular},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, fs::file_type::directory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    c.plant(recordFile());
    Reports reports;
    engine::Storage storage(folder_, reports.reporter());
    engine::Record& record = storage.open("skhp");
    EXPECT_EQ(record.get("datarecord"), std::nullopt);
    ASSERT_EQ(reports.count(engine::StorageProblem::Kind::damaged), 1u);
    EXPECT_EQ(reports.problems[0].file, recordFile());
    EXPECT_FALSE(reports.problems[0].reason.empty());

    ASSERT_FALSE(record.set("datarecord", "9"));
    EXPECT_EQ(reports.problems.size(), 1u) << "the save went well";
    EXPECT_EQ(fs::symlink_status(recordFile()).type(), fs::file_type::regular);
    EXPECT_EQ(readBack("datarecord"), "9");
    const auto kept = keptAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(fs::symlink_status(kept[0]).type(), c.keptAs);
    if (fs::exists(victim)) {
      EXPECT_EQ(engine::RecordCodec::decode(readRaw(victim)), (engine::RecordEntries{{"datarecord", "5"}}));
    }
  }
}

TEST_F(StorageTest, TemporaryFilesAreFreshAndStaleOnesGoAtStartUp) {
  const fs::path victim = folder_ / "victim";
  std::ofstream(victim) << "someone else's";
  fs::create_symlink(victim, folder_ / "skhp.rec.tmp");
  std::ofstream(folder_ / "skhp.rec.tmp-leftover") << "a writer died here";
  fs::create_directory(folder_ / "skhp.rec.tmp-folder");
  {
    engine::Storage storage(folder_);
    engine::Record& record = storage.open("skhp");
    EXPECT_EQ(temporaries(), std::vector<fs::path>{folder_ / "skhp.rec.tmp-folder"}) << "files only";
    ASSERT_FALSE(record.set("datarecord", "1"));
  }
  EXPECT_EQ(readRaw(victim), "someone else's");
  EXPECT_EQ(fs::symlink_status(recordFile()).type(), fs::file_type::regular);
  EXPECT_EQ(readBack("datarecord"), "1");

  // Planted after start-up, a link under the old fixed name is never followed.
  fs::create_symlink(victim, folder_ / "skhp.rec.tmp");
  engine::Storage storage(folder_);
  ASSERT_FALSE(storage.open("skhp").set("datarecord", "2"));
  EXPECT_EQ(readRaw(victim), "someone else's");
  EXPECT_EQ(readBack("datarecord"), "2");
}

TEST_F(StorageTest, AFailedSaveIsReportedAndTriedAgain) {
  // The folder's place is taken by a file until the player clears it away.
  const fs::path blocked = folder_ / "data";
  std::ofstream(blocked) << "file";
  Reports reports;
  engine::Storage storage(blocked, reports.reporter());
  int saved = 0;  // only completed saves are announced
  storage.onSaved = [&] { ++saved; };
  engine::Record& record = storage.open("skhp");
  EXPECT_TRUE(record.set("datarecord", "12.5"));
  EXPECT_EQ(saved, 0);
  ASSERT_EQ(reports.problems.size(), 1u);
  EXPECT_EQ(reports.problems[0].kind, engine::StorageProblem::Kind::saveFailed);
  EXPECT_EQ(reports.problems[0].file, blocked / "skhp.rec");
  EXPECT_EQ(reports.problems[0].reason, std::make_error_code(std::errc::not_a_directory).message());
  EXPECT_TRUE(record.pending());

  fs::remove(blocked);
  ASSERT_FALSE(record.set("other", "x"));
  EXPECT_FALSE(record.pending());
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(engine::Storage(blocked).open("skhp").get("datarecord"), "12.5") << "the pending value went too";
}

TEST_F(StorageTest, AKeepAsideAskedByTheOwnerIsDoneByTheNextSave) {
  ASSERT_FALSE(engine::Storage(folder_).open("skhp").set("datarecord", "abc"));
  const std::string before = readRaw(recordFile());
  Reports reports;
  engine::Storage storage(folder_, reports.reporter());
  engine::Record& record = storage.open("skhp");
  record.keepAsideBeforeNextSave("not a number");
  record.keepAsideBeforeNextSave("not a number");
  EXPECT_EQ(reports.count(engine::StorageProblem::Kind::damaged), 1u);
  ASSERT_FALSE(record.set("datarecord", "3"));
  ASSERT_EQ(keptAside().size(), 1u);
  EXPECT_EQ(readRaw(keptAside()[0]), before);
  ASSERT_FALSE(record.set("datarecord", "4"));
  EXPECT_EQ(keptAside().size(), 1u) << "once";
}

INSTANTIATE_TEST_SUITE_P(Writers, EitherWriter, ::testing::Values(Writing::atOnce, Writing::onWriterThread),
                         writingName);

// --- the writer thread ------------------------------------------------------------

// A frame that saves goes on at once: reads give the value handed over, and
// what became of the save is heard on this thread when collected.
TEST_F(StorageTest, TheWriterThreadIsHeardOfWhenCollected) {
  const fs::path blocked = folder_ / "data";
  std::ofstream(blocked) << "file";
  Reports reports;
  const std::thread::id game = std::this_thread::get_id();
  std::vector<std::thread::id> heardOn;
  engine::Storage storage(
      blocked,
      [&](const engine::StorageProblem& p) {
        heardOn.push_back(std::this_thread::get_id());
        reports.problems.push_back(p);
      },
      Writing::onWriterThread);
  int saved = 0;
  storage.onSaved = [&] {
    heardOn.push_back(std::this_thread::get_id());
    ++saved;
  };
  engine::Record& record = storage.open("skhp");
  EXPECT_FALSE(record.set("datarecord", "12.5")) << "nothing is known yet";
  EXPECT_EQ(record.get("datarecord"), "12.5");
  storage.flush();
  ASSERT_EQ(reports.problems.size(), 1u);
  EXPECT_EQ(reports.problems[0].kind, engine::StorageProblem::Kind::saveFailed);
  EXPECT_EQ(reports.problems[0].reason, std::make_error_code(std::errc::not_a_directory).message());
  EXPECT_TRUE(record.pending());
  EXPECT_EQ(saved, 0);

  // Tried again with the next save, the pending value with it.
  fs::remove(blocked);
  EXPECT_FALSE(record.set("other", "x"));
  storage.flush();
  EXPECT_FALSE(record.pending());
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(reports.problems.size(), 1u);
  EXPECT_EQ(engine::Storage(blocked).open("skhp").get("datarecord"), "12.5");
  EXPECT_EQ(heardOn, std::vector<std::thread::id>(2, game));

  // The storage going away (the game quitting) writes what is still due.
  {
    engine::Storage quitting(blocked, {}, Writing::onWriterThread);
    ASSERT_FALSE(quitting.open("skhp").set("datarecord", "77.13"));
  }
  EXPECT_EQ(engine::Storage(blocked).open("skhp").get("datarecord"), "77.13");
}

// Saves queued behind a slow one are written as one: the latest, which holds
// every change before it, and never a lower best than one set meanwhile.
TEST_F(StorageTest, SavesQueuedBehindASlowOneAreWrittenAsOne) {
  engine::Storage storage(folder_, {}, Writing::onWriterThread);
  int saved = 0;
  storage.onSaved = [&] { ++saved; };
  engine::Record& record = storage.open("skhp");
  {
    // Another copy holds the folder: the writer waits for it, as for a
    // slow disk.
    engine::DurableFile::Lock held;
    ASSERT_FALSE(engine::DurableFile(recordFile()).lock(held, true));
    for (int best : {10, 20, 900, 30, 40})
      ASSERT_FALSE(record.set("datarecord", std::to_string(best), larger));
    ASSERT_FALSE(record.set("other", "b"));
    EXPECT_EQ(record.get("datarecord"), "900") << "the larger of the two, as on the disk";
    storage.collect();
    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(record.pending());
  }
  storage.flush();
  EXPECT_LE(saved, 2) << "the one in hand, then the latest";
  EXPECT_FALSE(record.pending());
  EXPECT_EQ(readBack("datarecord"), "900");
  EXPECT_EQ(readBack("other"), "b");

  // Clearing has no merge: the latest wins.
  ASSERT_FALSE(record.set("datarecord", "0"));
  storage.flush();
  EXPECT_EQ(readBack("datarecord"), "0");
}

}  // namespace
