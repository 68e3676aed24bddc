#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/storage/SaveJob.h"

namespace engine {

class RecordWriter;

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
// handed to the record's writer at once, so a value set just before the
// process dies is not lost once its save is done; commit() writes the whole
// record again. A file that cannot be read back whole counts as an empty
// record and is kept aside the first time it would be replaced.
//
// Copies of the program may share the file. A save takes the folder's lock,
// reads what is stored now and writes it back with this copy's changed keys
// on top, so keys the other copies changed are kept. A change that could not
// be written stays pending and goes with the next save.
//
// The writer may do the save later, on a thread of its own: get() gives the
// values handed over meanwhile, and what became of each save (the values
// other copies stored, a failure) is learnt by collect(), on this thread.
class Record {
 public:
  using Merge = RecordMerge;

  // None: every save is done before set() and commit() return.
  explicit Record(std::filesystem::path file, StorageReporter reporter = {}, RecordWriter* writer = nullptr);
  ~Record();
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  const std::filesystem::path& file() const { return job_->file().path(); }
  std::optional<std::string> get(std::string_view key) const;

  // The value is kept in memory even when writing fails. The error is the
  // save's when the writer saves at once; none from a writer thread, whose
  // failures are reported when collected.
  [[nodiscard]] std::error_code set(std::string_view key, std::string_view value, Merge merge = {});
  [[nodiscard]] std::error_code commit();
  // Makes room for `key` before it is first set, so that saving it (with
  // a value as short as a number) allocates nothing; get() still gives none.
  void reserve(std::string_view key);
  // Changes not yet known to be written.
  bool pending() const;

  // The owner found a stored value that makes no sense: the file is kept
  // aside before the next save, as a damaged file is.
  void keepAsideBeforeNextSave(std::string reason);

  // Learns what became of the saves done since the last call: each failure
  // is reported, the values other copies stored are taken, onSaved runs
  // after each save that went well. The error of the last save done.
  std::error_code collect();

  // Runs after every completed save (a browser copies the folder to its own
  // storage then).
  std::function<void()> onSaved;

 private:
  std::error_code learn(SaveOutcome& outcome);
  void report(StorageProblem::Kind kind, std::string reason) const;

  std::unique_ptr<SaveJob> job_;
  RecordWriter& writer_;
  StorageReporter report_;
  RecordValues values_;
  std::uint64_t saves_ = 0;       // handed over so far
  std::uint64_t asideAsked_ = 0;  // the save that is to keep the file aside first; 0: none
  std::vector<SaveOutcome> outcomes_;
};

}  // namespace engine
