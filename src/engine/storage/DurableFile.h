#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// One file replaced only as a whole: the new bytes go to a fresh temporary
// file in the same folder, are flushed to the disk and then renamed over the
// old file, so a crash at any moment leaves either the old or the new
// contents. Copies of the program that share the folder take turns through
// an advisory lock on the folder.
class DurableFile {
 public:
  // Records hold a few short values; anything larger is not one of ours.
  static constexpr std::size_t kMaxBytes = 64 * 1024;

  enum class ReadStatus { ok, missing, damaged };
  struct ReadResult {
    ReadStatus status = ReadStatus::missing;
    std::string bytes;
    std::string problem;  // why a damaged file cannot be used
  };

  // Held while a save reads, merges and replaces the file; released when it
  // goes. Taking it waits for any other holder, in this or another process.
  class Lock {
   public:
    Lock() = default;
    Lock(Lock&& other) noexcept;
    Lock& operator=(Lock&& other) noexcept;
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock();
    bool held() const { return fd_ >= 0; }

   private:
    friend class DurableFile;
    int fd_ = -1;
  };

  explicit DurableFile(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }

  // Only a regular file of at most kMaxBytes is read: a link, a folder, a
  // device, a FIFO or a larger file is damaged, and reading never blocks.
  // No file (or no folder) is missing.
  ReadResult read() const;

  // Locks the folder, creating it when `createFolder` says so.
  [[nodiscard]] std::error_code lock(Lock& lock, bool createFolder) const;

  // Removes the temporary files of writers that died before renaming them.
  // Only under the lock: then no living writer has one.
  void removeStaleTemporaries() const;

  // Replaces the file with `bytes`; the caller holds the lock. With
  // keepOldAside, whatever is at the path is first moved, in one step, to a
  // fresh "<name>.damaged-<UTC time>" name beside it. On failure the current
  // file is left untouched.
  [[nodiscard]] std::error_code replace(std::string_view bytes, bool keepOldAside) const;

 private:
  std::error_code keepAside() const;

  std::filesystem::path path_;
};

}  // namespace engine
