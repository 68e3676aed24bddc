/*
 * Carries a record's values to the writer and merges them into the stored file. handOver fills
 * next_, perform copies it to inHand_ and writes from there, and the outcome waits in outcomes_
 * until takeOutcomes. The mutex covers the copying and swapping but not the file work, so a slow
 * disk does not block a hand-over. inHand_ and asideDone_ have no lock, so one job must not be
 * performed by two threads at once.
 */
#include "engine/storage/SaveJob.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// `to` becomes a copy of `from`; when both hold the same keys, each value
// is copied into the string that held it before.
void copyInto(RecordValues& to, const RecordValues& from) {
  const bool sameKeys =
      to.size() == from.size() && std::equal(to.begin(), to.end(), from.begin(),
                                             [](const auto& a, const auto& b) { return a.first == b.first; });
  if (!sameKeys) {
    to = from;
    return;
  }
  auto at = to.begin();
  // Both maps iterate in key order, so equal key sets line up pair by pair.
  for (const auto& [key, value] : from) (at++)->second = value;
}

void copyInto(SaveRequest& to, const SaveRequest& from) {
  to.save = from.save;
  to.asideAsked = from.asideAsked;
  copyInto(to.values, from.values);
}

}  // namespace

std::optional<RecordEntries> SaveJob::readStored(const DurableFile& file, std::string& problem) {
  const DurableFile::ReadResult read = file.read();
  // No file yet counts as an empty record, not as a failure.
  if (read.status == DurableFile::ReadStatus::missing) return RecordEntries{};
  if (read.status == DurableFile::ReadStatus::damaged) {
    problem = read.problem;
    return std::nullopt;
  }
  std::optional<RecordEntries> decoded = RecordCodec::decode(read.bytes);
  if (!decoded) problem = "not a whole record";
  return decoded;
}

void SaveJob::prepare(const RecordValues& values) {
  std::lock_guard lock(mutex_);
  // While a save is due, next_ belongs to it; newer values must not slip in under its older
  // number.
  if (!due_) copyInto(next_.values, values);
}

void SaveJob::handOver(std::uint64_t save, std::uint64_t asideAsked, const RecordValues& values) {
  std::lock_guard lock(mutex_);
  next_.save = save;
  next_.asideAsked = asideAsked;
  copyInto(next_.values, values);
  due_ = true;
}

void SaveJob::perform() {
  {
    std::lock_guard lock(mutex_);
    // Happens when a job is queued again although an earlier perform already took its latest save.
    if (!due_) return;
    // Copied, not moved, so next_ keeps its keys and strings for the next hand-over to reuse.
    copyInto(inHand_, next_);
    due_ = false;
  }
  SaveOutcome outcome = write(inHand_);
  std::lock_guard lock(mutex_);
  outcomes_.push_back(std::move(outcome));
}

void SaveJob::takeOutcomes(std::vector<SaveOutcome>& into) {
  into.clear();
  std::lock_guard lock(mutex_);
  // The caller's emptied vector goes back in exchange, so its capacity serves later outcomes.
  std::swap(into, outcomes_);
}

// Under the folder's lock: what is stored now, with this copy's changed keys
// on top, so keys the other copies changed are kept.
SaveOutcome SaveJob::write(const SaveRequest& request) {
  SaveOutcome outcome{request.save, request.asideAsked, {}, {}, {}};
  DurableFile::Lock lock;
  outcome.error = file_.lock(lock, true);
  if (outcome.error) return outcome;
  // With asideAsked 5 and asideDone_ 3 the file is kept aside; once that succeeds asideDone_ is 5,
  // and later saves still carrying 5 leave it alone.
  bool keepAside = request.asideAsked > asideDone_;
  RecordEntries merged;
  std::string problem;
  if (std::optional<RecordEntries> stored = readStored(file_, problem)) {
    merged = std::move(*stored);
  } else {
    // With nothing readable to build on, this copy's unchanged values are written too.
    for (const auto& [key, v] : request.values)
      if (v.present) merged.emplace(key, v.value);
    if (!keepAside) {
      // Damaged by someone else since it was read.
      keepAside = true;
      outcome.damaged = problem;
    }
  }
  for (const auto& [key, v] : request.values) {
    if (!v.changedIn) continue;
    const auto stored = merged.find(key);
    std::string value =
        v.merge ? v.merge(stored == merged.end() ? std::nullopt : std::optional(stored->second), v.value)
                : v.value;
    merged.insert_or_assign(key, std::move(value));
  }
  outcome.error = file_.replace(RecordCodec::encode(merged), keepAside);
  if (outcome.error) return outcome;
  // Reached only after a successful replace, so a failed save leaves the request open for the next
  // one.
  asideDone_ = std::max(asideDone_, request.asideAsked);
  outcome.stored = std::move(merged);
  return outcome;
}

}  // namespace engine
