/*
 * Builds the recording's text in blocks and passes each to write(), which turns a failure into an
 * exception. Apart from open(), the public calls here do nothing while no file is open, so a
 * caller need not test for a recording first.
 */
#include "engine/app/SessionRecorder.h"

#include "engine/app/InputScript.h"

namespace engine {

bool SessionRecorder::open(const std::string& path) { return file_.open(path); }

void SessionRecorder::seed(uint64_t seed) {
  if (recording()) write("seed " + std::to_string(seed) + "\n");
}

void SessionRecorder::options(const std::vector<std::vector<std::string>>& lines) {
  if (!recording()) return;
  text_.clear();
  for (const auto& words : lines) text_ += formatOptionLine(words) + "\n";
  write(text_);
}

void SessionRecorder::frame(int64_t frame, int64_t clockMs, const std::vector<InputEvent>& input) {
  if (!recording()) return;
  // The clock line is written even for a frame without input, and its events follow in the same
  // write.
  text_ = std::to_string(frame) + " clock " + std::to_string(clockMs) + "\n";
  for (const auto& e : input) text_ += formatInputEvent(e) + "\n";
  write(text_);
}

void SessionRecorder::write(const std::string& text) {
  if (!file_.write(text) || !file_.flush()) throw OutputError("cannot write the recording " + file_.error());
}

void SessionRecorder::close() {
  if (recording() && !file_.close()) throw OutputError("cannot write the recording " + file_.error());
}

}  // namespace engine
