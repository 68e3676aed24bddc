#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/Record.h"

namespace engine {

// Local key-value storage: named records, one file each in a folder.
class Storage {
 public:
  // `report` hears of every damaged file found and every failed save.
  explicit Storage(std::filesystem::path folder, StorageReporter report = {});

  // Record names become file names, so only [A-Za-z0-9_-]+ is accepted;
  // anything else throws std::invalid_argument. The same name opened again
  // gives the same record, with its changes.
  Record& open(std::string_view name);

  static bool isValidName(std::string_view name);

  // Runs after every completed save of any record.
  std::function<void()> onSaved;
  std::filesystem::path fileFor(std::string_view name) const;

 private:
  std::filesystem::path folder_;
  StorageReporter report_;
  std::map<std::string, std::unique_ptr<Record>, std::less<>> records_;
};

}  // namespace engine
