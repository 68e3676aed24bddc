#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/storage/DurableFile.h"
#include "engine/storage/RecordCodec.h"

namespace engine {

// A named set of string keys and values backed by one file. Every change is
// written through at once, so a value set just before the process dies is
// not lost; commit() writes the whole record again and reports the outcome.
// A file that cannot be read back whole counts as an empty record and is kept
// aside the first time it would be replaced.
class Record {
 public:
  explicit Record(std::filesystem::path file);
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  std::optional<std::string> get(std::string_view key) const;

  // The value is kept in memory even when writing fails; the error says so.
  std::error_code set(std::string_view key, std::string_view value);
  std::error_code commit();

 private:
  DurableFile file_;
  RecordEntries entries_;
  bool damagedOnDisk_ = false;
};

}  // namespace engine
