#include "engine/app/SessionRecorder.h"

#include "engine/app/InputScript.h"

namespace engine {

SessionRecorder::~SessionRecorder() {
  if (file_) std::fclose(file_);
}

bool SessionRecorder::open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void SessionRecorder::seed(uint64_t seed) {
  if (file_) std::fprintf(file_, "seed %llu\n", static_cast<unsigned long long>(seed));
}

void SessionRecorder::options(const std::vector<std::vector<std::string>>& lines) {
  if (!file_) return;
  for (const auto& words : lines) std::fprintf(file_, "%s\n", formatOptionLine(words).c_str());
}

void SessionRecorder::frame(int64_t frame, int64_t clockMs, const std::vector<InputEvent>& input) {
  if (!file_) return;
  std::fprintf(file_, "%lld clock %lld\n", static_cast<long long>(frame), static_cast<long long>(clockMs));
  for (const auto& e : input) std::fprintf(file_, "%s\n", formatInputEvent(e).c_str());
  std::fflush(file_);
}

void SessionRecorder::flush() {
  if (file_) std::fflush(file_);
}

}  // namespace engine
