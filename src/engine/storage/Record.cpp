#include "engine/storage/Record.h"

#include <utility>

namespace engine {

Record::Record(std::filesystem::path file) : file_(std::move(file)) {
  const DurableFile::ReadResult read = file_.read();
  if (read.status == DurableFile::ReadStatus::missing) return;
  std::optional<RecordEntries> decoded;
  if (read.status == DurableFile::ReadStatus::ok) decoded = RecordCodec::decode(read.bytes);
  if (decoded) {
    entries_ = std::move(*decoded);
  } else {
    damagedOnDisk_ = true;
  }
}

std::optional<std::string> Record::get(std::string_view key) const {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

std::error_code Record::set(std::string_view key, std::string_view value) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) {
    entries_.emplace(std::string(key), std::string(value));
  } else {
    found->second = value;
  }
  return commit();
}

std::error_code Record::commit() {
  const std::error_code error = file_.replace(RecordCodec::encode(entries_), damagedOnDisk_);
  if (!error) damagedOnDisk_ = false;
  return error;
}

}  // namespace engine
