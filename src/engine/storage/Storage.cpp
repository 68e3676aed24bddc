/*
 * Keeps one Record per name, made when first opened, and gives them all the same writer and
 * reporter. The writer does the saves, while collect goes through the records for the results.
 * flush waits for the writer first, so that no outcome arrives after its record was visited.
 */
#include "engine/storage/Storage.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/storage/RecordWriter.h"

namespace engine {
namespace {

std::unique_ptr<RecordWriter> makeWriter(Storage::Writing writing) {
#if ENGINE_RECORD_WRITER_THREAD
  // A build without threads falls through to the immediate writer, even when a thread was asked
  // for.
  if (writing == Storage::Writing::onWriterThread) return std::make_unique<WriterThread>();
#endif
  (void)writing;
  return std::make_unique<ImmediateWriter>();
}

}  // namespace

Storage::Storage(std::filesystem::path folder, StorageReporter report, Writing writing)
    : folder_(std::move(folder)), report_(std::move(report)), writer_(makeWriter(writing)) {}

// Runs before any member is destroyed, so records, writer and onSaved are all still usable.
Storage::~Storage() { flush(); }

bool Storage::isValidName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::filesystem::path Storage::fileFor(std::string_view name) const {
  return folder_ / (std::string(name) + ".rec");
}

Record& Storage::open(std::string_view name) {
  if (!isValidName(name)) {
    throw std::invalid_argument("storage record name must match [A-Za-z0-9_-]+: \"" + std::string(name) +
                                "\"");
  }
  auto found = records_.find(name);
  if (found == records_.end()) {
    found =
        records_.emplace(std::string(name), std::make_unique<Record>(fileFor(name), report_, writer_.get()))
            .first;
    // Looks up the storage's onSaved at each call, so it may be set or changed after the record
    // was opened.
    found->second->onSaved = [this] {
      if (onSaved) onSaved();
    };
  }
  return *found->second;
}

void Storage::collect() {
  for (auto& [name, record] : records_) (void)record->collect();
}

void Storage::flush() {
  writer_->wait();
  collect();
}

}  // namespace engine
