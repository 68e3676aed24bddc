#include "engine/storage/DurableFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <utility>

namespace engine {
namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

// Closes on every path out; close() errors of a written file are reported by
// closeChecked() instead.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  std::error_code closeChecked() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 ? std::error_code{} : lastError();
  }

 private:
  int fd_;
};

std::error_code writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::error_code syncFolder(const std::filesystem::path& folder) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return lastError();
  if (::fsync(dir.get()) != 0) return lastError();
  return {};
}

std::string utcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Moves `from` to `to` in one step, never over an existing `to`. Where the
// file system cannot rename that way, a hard link and an unlink do it: a
// kill between them leaves both names, never neither.
int moveWithoutReplacing(const std::string& from, const std::string& to) {
#ifdef __EMSCRIPTEN__
  // A page's files are its own: no other copy of the game shares them (each
  // tab has its own copy of the browser's storage), so nothing can take the
  // name meanwhile.
  return ::rename(from.c_str(), to.c_str());
#else
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (::link(from.c_str(), to.c_str()) != 0) return -1;
  return ::unlink(from.c_str());
#endif
}

std::string temporaryPrefix(const std::filesystem::path& path) { return path.filename().string() + ".tmp"; }

std::string randomSuffix() {
  static thread_local std::mt19937_64 random(std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())
                                                                          << 32);
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string s(10, 'x');
  for (char& c : s) c = kLetters[random() % (sizeof kLetters - 1)];
  return s;
}

}  // namespace

DurableFile::Lock::Lock(Lock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DurableFile::Lock& DurableFile::Lock::operator=(Lock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DurableFile::Lock::~Lock() {
  if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}

DurableFile::DurableFile(std::filesystem::path path) : path_(std::move(path)) {}

DurableFile::ReadResult DurableFile::read() const {
  // Not following links, and not waiting for a writer on a FIFO.
  Descriptor fd(::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    if (errno == ELOOP) return {ReadStatus::damaged, {}, "a symbolic link"};
    return {ReadStatus::damaged, {}, lastError().message()};
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return {ReadStatus::damaged, {}, lastError().message()};
  if (!S_ISREG(info.st_mode)) return {ReadStatus::damaged, {}, "not a regular file"};
  if (info.st_size > static_cast<off_t>(kMaxBytes)) {
    return {ReadStatus::damaged, {}, "larger than " + std::to_string(kMaxBytes) + " bytes"};
  }
  // Room for one byte more than the size tells a file that grew meanwhile.
  const std::size_t room = std::min(static_cast<std::size_t>(info.st_size), kMaxBytes) + 1;
  ReadResult result{ReadStatus::ok, std::string(room, '\0'), {}};
  std::size_t used = 0;
  while (used < result.bytes.size()) {
    const ssize_t n = ::read(fd.get(), result.bytes.data() + used, result.bytes.size() - used);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return {ReadStatus::damaged, {}, lastError().message()};
    }
    used += static_cast<std::size_t>(n);
  }
  if (used == room) return {ReadStatus::damaged, {}, "changed while being read"};
  result.bytes.resize(used);
  return result;
}

std::error_code DurableFile::lock(Lock& lock, bool createFolder) const {
  const std::filesystem::path folder = path_.parent_path();
  if (createFolder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return error;
  }
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return lastError();
  while (::flock(dir.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return lastError();
  }
  lock = Lock();
  lock.fd_ = dir.release();
  return {};
}

void DurableFile::removeStaleTemporaries() const {
  const std::string prefix = temporaryPrefix(path_);
  DIR* dir = ::opendir(path_.parent_path().c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    // A link is removed itself, never what it points at; a folder stays.
    if (name.starts_with(prefix)) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

std::error_code DurableFile::replace(std::string_view bytes, bool keepOldAside) const {
  const std::filesystem::path folder = path_.parent_path();
  // A fresh name, created here and now: never a file or link that was
  // already there.
  std::string temporary;
  int created = -1;
  for (int attempt = 0; attempt < 100 && created < 0; ++attempt) {
    temporary = (folder / (temporaryPrefix(path_) + "-" + randomSuffix())).string();
    created = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (created < 0 && errno != EEXIST) return lastError();
  }
  if (created < 0) return std::make_error_code(std::errc::file_exists);
  Descriptor fd(created);
  std::error_code error = writeAll(fd.get(), bytes);
  if (!error && ::fsync(fd.get()) != 0) error = lastError();
  if (!error) error = fd.closeChecked();
  if (!error && keepOldAside) error = keepAside();
  if (!error && ::rename(temporary.c_str(), path_.c_str()) != 0) error = lastError();
  if (error) {
    ::unlink(temporary.c_str());
    return error;
  }
  return syncFolder(folder);
}

// The damaged file moves to a name that nothing holds yet, in one step: a
// kill leaves it under its old name or its new one, never an empty copy.
std::error_code DurableFile::keepAside() const {
  const std::string base = path_.string() + ".damaged-" + utcStamp();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string aside = attempt == 0 ? base : base + "-" + std::to_string(attempt);
    if (moveWithoutReplacing(path_.string(), aside) == 0) return {};
    if (errno == EEXIST) continue;
    // Nothing left to keep: the damaged file is already gone.
    return errno == ENOENT ? std::error_code{} : lastError();
  }
  return std::make_error_code(std::errc::file_exists);
}

}  // namespace engine
