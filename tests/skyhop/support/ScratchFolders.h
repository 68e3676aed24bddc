#pragma once

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

// A folder a test process writes under the temporary folder, removed when the
// process ends. Every case runs in a process of its own, so thousands of runs
// would otherwise leave thousands of folders behind.
inline void removeAtExit(const std::filesystem::path& folder) {
  struct Folders {
    std::vector<std::filesystem::path> paths;
    ~Folders() {
      std::error_code ignored;
      for (const auto& p : paths) std::filesystem::remove_all(p, ignored);
    }
  };
  static Folders folders;
  if (std::find(folders.paths.begin(), folders.paths.end(), folder) == folders.paths.end())
    folders.paths.push_back(folder);
}
