#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/storage/DurableFile.h"
#include "engine/storage/RecordCodec.h"

namespace engine {

// How a changed value meets the one stored meanwhile by another copy; the
// result is what gets stored. None: this copy's value wins.
using RecordMerge =
    std::function<std::string(const std::optional<std::string>& stored, const std::string& mine)>;

// One key of a record as this copy knows it.
struct RecordValue {
  std::string value;
  bool present = false;
  RecordMerge merge;
  // The save that carries this copy's last change of it; 0: nothing to write.
  std::uint64_t changedIn = 0;
};
using RecordValues = std::map<std::string, RecordValue, std::less<>>;

// What one save writes: the record as it was when handed over.
struct SaveRequest {
  std::uint64_t save = 0;
  // The stored file is moved aside first unless a save since this one was
  // asked for has done so; 0: not asked.
  std::uint64_t asideAsked = 0;
  RecordValues values;
};

// What became of one save.
struct SaveOutcome {
  std::uint64_t save = 0;
  std::uint64_t asideAsked = 0;
  std::error_code error;
  // The stored file could not be read back whole (and was kept aside).
  std::optional<std::string> damaged;
  RecordEntries stored;  // what the file holds now, after a save that went well
};

// The handing over of one record's saves between the record, on the game's
// thread, and the writer that does them. A save handed over before the one
// in hand has begun is replaced by it: the latest holds every change of the
// earlier ones.
class SaveJob {
 public:
  explicit SaveJob(std::filesystem::path file) : file_(std::move(file)) {}
  SaveJob(const SaveJob&) = delete;
  SaveJob& operator=(const SaveJob&) = delete;

  const DurableFile& file() const { return file_; }

  // The stored entries, or nothing with the reason when they cannot be used.
  static std::optional<RecordEntries> readStored(const DurableFile& file, std::string& problem);

  // Makes the copy of `values` the next hand-over needs ahead of it.
  void prepare(const RecordValues& values);
  // The game's thread. Once the record's keys have been handed over, the
  // copy reuses what the last one made: it allocates nothing.
  void handOver(std::uint64_t save, std::uint64_t asideAsked, const RecordValues& values);
  // The writer: does the latest save handed over, unless it is done.
  void perform();
  // The game's thread: the outcomes since the last call, in the order of
  // the saves, moved into `into` (which is emptied first).
  void takeOutcomes(std::vector<SaveOutcome>& into);

 private:
  SaveOutcome write(const SaveRequest& request);

  DurableFile file_;
  std::mutex mutex_;  // over next_, due_ and outcomes_
  SaveRequest next_;
  bool due_ = false;
  std::vector<SaveOutcome> outcomes_;
  // The writer's own.
  SaveRequest inHand_;
  std::uint64_t asideDone_ = 0;
};

}  // namespace engine
