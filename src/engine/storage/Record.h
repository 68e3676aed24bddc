#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/storage/DurableFile.h"
#include "engine/storage/RecordCodec.h"

namespace engine {

// What the storage tells its owner about a record file: that it was found
// damaged (and so reads as empty), or that a save did not happen.
struct StorageProblem {
  enum class Kind { damaged, saveFailed };
  Kind kind;
  std::filesystem::path file;
  std::string reason;
};
using StorageReporter = std::function<void(const StorageProblem&)>;

// A named set of string keys and values backed by one file. Every change is
// written through at once, so a value set just before the process dies is
// not lost; commit() writes the whole record again and reports the outcome.
// A file that cannot be read back whole counts as an empty record and is kept
// aside the first time it would be replaced.
//
// Copies of the program may share the file. A save takes the folder's lock,
// reads what is stored now and writes it back with this copy's changed keys
// on top, so keys the other copies changed are kept. A change that could not
// be written stays pending and goes with the next save.
class Record {
 public:
  // How a changed value meets the one stored meanwhile by another copy; the
  // result is what gets stored. None: this copy's value wins.
  using Merge = std::function<std::string(const std::optional<std::string>& stored, const std::string& mine)>;

  explicit Record(std::filesystem::path file, StorageReporter reporter = {});
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  const std::filesystem::path& file() const { return file_.path(); }
  std::optional<std::string> get(std::string_view key) const;

  // The value is kept in memory even when writing fails; the error says so.
  // After a save, get() gives the merged value.
  [[nodiscard]] std::error_code set(std::string_view key, std::string_view value, Merge merge = {});
  [[nodiscard]] std::error_code commit();
  // Changes not yet written, after a failed save.
  bool pending() const { return !pending_.empty(); }

  // The owner found a stored value that makes no sense: the file is kept
  // aside before the next save, as a damaged file is.
  void keepAsideBeforeNextSave(std::string reason);

  // Runs after every completed save (a browser copies the folder to its own
  // storage then).
  std::function<void()> onSaved;

 private:
  void report(StorageProblem::Kind kind, std::string reason) const;

  DurableFile file_;
  StorageReporter report_;
  RecordEntries entries_;
  std::map<std::string, Merge, std::less<>> pending_;
  bool damagedOnDisk_ = false;
};

}  // namespace engine
