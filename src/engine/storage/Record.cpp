/*
 * Keeps key values in memory and passes every change to a save job, matching later results to
 * changes by save number. set() marks a key with the number of the coming save, commit() hands
 * that save over, and collect() passes each outcome to learn(), which clears the marks the save
 * covers and takes in the stored values. With a writer that saves at once, commit() collects
 * immediately; otherwise the owner must call collect().
 */
#include "engine/storage/Record.h"

#include <algorithm>
#include <utility>

#include "engine/storage/RecordWriter.h"

namespace engine {

Record::Record(std::filesystem::path file, StorageReporter reporter, RecordWriter* writer)
    : job_(std::make_unique<SaveJob>(std::move(file))),
      writer_(writer ? *writer : ImmediateWriter::shared()),
      report_(std::move(reporter)) {
  // Without a folder there is nothing to read and nothing to lock.
  const DurableFile& stored = job_->file();
  // Held to the end of the constructor, so the clean-up and the first read happen under one lock.
  // If locking fails, only the clean-up is skipped.
  DurableFile::Lock lock;
  if (!stored.lock(lock, false)) stored.removeStaleTemporaries();
  std::string problem;
  if (std::optional<RecordEntries> entries = SaveJob::readStored(stored, problem)) {
    for (auto& [key, value] : *entries) values_.emplace(key, RecordValue{std::move(value), true, {}, 0});
  } else {
    // The first commit() gets number 1, so that save is the one to move the damaged file aside.
    asideAsked_ = 1;
    report(StorageProblem::Kind::damaged, problem);
  }
  job_->prepare(values_);
}

Record::~Record() = default;

std::optional<std::string> Record::get(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end() || !found->second.present) return std::nullopt;
  return found->second.value;
}

void Record::reserve(std::string_view key) {
  if (!values_.contains(key)) values_.emplace(std::string(key), RecordValue{});
  job_->prepare(values_);
}

std::error_code Record::set(std::string_view key, std::string_view value, Merge merge) {
  auto found = values_.find(key);
  if (found == values_.end()) found = values_.emplace(std::string(key), RecordValue{}).first;
  RecordValue& v = found->second;
  // A change still on its way may yet be replaced by this one before it is
  // written: the two meet as they would on the disk.
  if (v.changedIn && v.present && merge)
    v.value = merge(v.value, std::string(value));
  else
    v.value.assign(value);
  v.present = true;
  v.merge = std::move(merge);
  // commit() raises saves_ by one, so this is the number of the save that will carry the change.
  v.changedIn = saves_ + 1;
  return commit();
}

bool Record::pending() const {
  return std::any_of(values_.begin(), values_.end(), [](const auto& v) { return v.second.changedIn != 0; });
}

void Record::keepAsideBeforeNextSave(std::string reason) {
  // A request still outstanding covers this one too, so the problem is not reported twice.
  if (asideAsked_) return;
  report(StorageProblem::Kind::damaged, std::move(reason));
  asideAsked_ = saves_ + 1;
}

std::error_code Record::commit() {
  ++saves_;
  job_->handOver(saves_, asideAsked_, values_);
  writer_.due(*job_);
  return writer_.atOnce() ? collect() : std::error_code{};
}

std::error_code Record::collect() {
  job_->takeOutcomes(outcomes_);
  std::error_code last;
  // A later success replaces an earlier error in the result; the earlier failure has still been
  // reported by learn().
  for (SaveOutcome& outcome : outcomes_) last = learn(outcome);
  outcomes_.clear();
  return last;
}

// Keys changed after the save was handed over keep this copy's value and
// stay pending for the save that carries them.
std::error_code Record::learn(SaveOutcome& outcome) {
  if (outcome.damaged) report(StorageProblem::Kind::damaged, std::move(*outcome.damaged));
  // Returning before the values are touched leaves changedIn set, so the keys stay pending and go
  // with the next save.
  if (outcome.error) {
    report(StorageProblem::Kind::saveFailed, outcome.error.message());
    return outcome.error;
  }
  for (auto& [key, v] : values_) {
    // A key set in save 3 and again in save 4 has changedIn 4: the outcome of save 3 skips it and
    // that of save 4 clears it. Unchanged keys have 0 and so take whatever is stored, or become
    // absent if it is not there.
    if (v.changedIn > outcome.save) continue;
    v.changedIn = 0;
    const auto stored = outcome.stored.find(key);
    v.present = stored != outcome.stored.end();
    if (v.present) v.value = std::move(stored->second);
  }
  for (auto& [key, value] : outcome.stored) {
    // The loop above moved strings out only for keys already in values_, so the values taken here
    // are still whole.
    if (!values_.contains(key)) values_.emplace(key, RecordValue{std::move(value), true, {}, 0});
  }
  // A request made after this save was handed over has a higher number and stays for a later save.
  if (asideAsked_ && asideAsked_ <= outcome.asideAsked) asideAsked_ = 0;
  if (onSaved) onSaved();
  return {};
}

void Record::report(StorageProblem::Kind kind, std::string reason) const {
  if (report_) report_({kind, file(), std::move(reason)});
}

}  // namespace engine
