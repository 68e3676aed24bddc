#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// One file replaced only as a whole: the new bytes go to a temporary file in
// the same folder, are flushed to the disk and then renamed over the old file,
// so a crash at any moment leaves either the old or the new contents.
class DurableFile {
 public:
  enum class ReadStatus { ok, missing, failed };
  struct ReadResult {
    ReadStatus status = ReadStatus::missing;
    std::string bytes;
  };

  explicit DurableFile(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }

  ReadResult read() const;

  // Replaces the file with `bytes`. With keepOldAside, the current file is
  // first moved to a fresh "<name>.damaged-<UTC time>" name beside it. On
  // failure the current file is left untouched.
  std::error_code replace(std::string_view bytes, bool keepOldAside) const;

 private:
  std::error_code keepAside() const;

  std::filesystem::path path_;
  std::filesystem::path temporary_;
};

}  // namespace engine
