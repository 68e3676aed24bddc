#include "engine/storage/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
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

}  // namespace

DurableFile::DurableFile(std::filesystem::path path)
    : path_(std::move(path)), temporary_(path_.string() + ".tmp") {}

DurableFile::ReadResult DurableFile::read() const {
  Descriptor fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return {errno == ENOENT ? ReadStatus::missing : ReadStatus::failed, {}};
  ReadResult result{ReadStatus::ok, {}};
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) return result;
    if (n < 0) {
      if (errno == EINTR) continue;
      return {ReadStatus::failed, {}};
    }
    result.bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

std::error_code DurableFile::replace(std::string_view bytes, bool keepOldAside) const {
  const std::filesystem::path folder = path_.parent_path();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return error;

  {
    Descriptor fd(::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.valid()) return lastError();
    error = writeAll(fd.get(), bytes);
    if (!error && ::fsync(fd.get()) != 0) error = lastError();
    if (!error) error = fd.closeChecked();
  }
  if (!error && keepOldAside) error = keepAside();
  if (!error && ::rename(temporary_.c_str(), path_.c_str()) != 0) error = lastError();
  if (error) {
    ::unlink(temporary_.c_str());
    return error;
  }
  return syncFolder(folder);
}

// The new name is claimed with an exclusive create before the rename, so an
// earlier kept copy is never overwritten.
std::error_code DurableFile::keepAside() const {
  const std::string base = path_.string() + ".damaged-" + utcStamp();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string aside = attempt == 0 ? base : base + "-" + std::to_string(attempt);
    Descriptor claim(::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!claim.valid()) {
      if (errno == EEXIST) continue;
      return lastError();
    }
    if (::rename(path_.c_str(), aside.c_str()) == 0) return {};
    const std::error_code error = lastError();
    ::unlink(aside.c_str());
    // Nothing left to keep: the damaged file is already gone.
    return error == std::errc::no_such_file_or_directory ? std::error_code{} : error;
  }
  return std::make_error_code(std::errc::file_exists);
}

}  // namespace engine
