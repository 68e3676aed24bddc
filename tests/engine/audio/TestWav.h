#pragma once

#include <filesystem>

namespace engine::test {

// A fresh folder under the system's temporary folder, removed on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes a mono 16-bit sine tone of `ms` milliseconds.
void writeTone(const std::filesystem::path& file, int ms, int rate = 22050);

}  // namespace engine::test
