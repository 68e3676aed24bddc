#include "engine/storage/Record.h"

#include <utility>

namespace engine {
namespace {

// The stored entries, or nothing with the reason when they cannot be used.
std::optional<RecordEntries> decodeStored(const DurableFile::ReadResult& read, std::string& problem) {
  if (read.status == DurableFile::ReadStatus::missing) return RecordEntries{};
  if (read.status == DurableFile::ReadStatus::damaged) {
    problem = read.problem;
    return std::nullopt;
  }
  std::optional<RecordEntries> decoded = RecordCodec::decode(read.bytes);
  if (!decoded) problem = "not a whole record";
  return decoded;
}

}  // namespace

Record::Record(std::filesystem::path file, StorageReporter reporter)
    : file_(std::move(file)), report_(std::move(reporter)) {
  // Without a folder there is nothing to read and nothing to lock.
  DurableFile::Lock lock;
  if (!file_.lock(lock, false)) file_.removeStaleTemporaries();
  std::string problem;
  std::optional<RecordEntries> stored = decodeStored(file_.read(), problem);
  if (stored) {
    entries_ = std::move(*stored);
  } else {
    damagedOnDisk_ = true;
    report(StorageProblem::Kind::damaged, problem);
  }
}

std::optional<std::string> Record::get(std::string_view key) const {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

std::error_code Record::set(std::string_view key, std::string_view value, Merge merge) {
  entries_.insert_or_assign(std::string(key), std::string(value));
  pending_.insert_or_assign(std::string(key), std::move(merge));
  return commit();
}

void Record::keepAsideBeforeNextSave(std::string reason) {
  if (!damagedOnDisk_) report(StorageProblem::Kind::damaged, std::move(reason));
  damagedOnDisk_ = true;
}

std::error_code Record::commit() {
  DurableFile::Lock lock;
  std::error_code error = file_.lock(lock, true);
  bool keepAside = damagedOnDisk_;
  RecordEntries merged = entries_;
  if (!error) {
    std::string problem;
    if (std::optional<RecordEntries> stored = decodeStored(file_.read(), problem)) {
      merged = std::move(*stored);
    } else if (!keepAside) {
      // Damaged by someone else since it was read.
      keepAside = true;
      report(StorageProblem::Kind::damaged, problem);
    }
    for (const auto& [key, merge] : pending_) {
      const std::string& mine = entries_.at(key);
      const auto stored = merged.find(key);
      std::string value =
          merge ? merge(stored == merged.end() ? std::nullopt : std::optional(stored->second), mine) : mine;
      merged.insert_or_assign(key, std::move(value));
    }
    error = file_.replace(RecordCodec::encode(merged), keepAside);
  }
  if (error) {
    report(StorageProblem::Kind::saveFailed, error.message());
    return error;
  }
  entries_ = std::move(merged);
  pending_.clear();
  damagedOnDisk_ = false;
  if (onSaved) onSaved();
  return {};
}

void Record::report(StorageProblem::Kind kind, std::string reason) const {
  if (report_) report_({kind, file_.path(), std::move(reason)});
}

}  // namespace engine
