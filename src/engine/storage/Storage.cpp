#include "engine/storage/Storage.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace engine {

Storage::Storage(std::filesystem::path folder, StorageReporter report)
    : folder_(std::move(folder)), report_(std::move(report)) {}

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
    found = records_.emplace(std::string(name), std::make_unique<Record>(fileFor(name), report_)).first;
    found->second->onSaved = [this] {
      if (onSaved) onSaved();
    };
  }
  return *found->second;
}

}  // namespace engine
