#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/InputEvent.h"
#include "engine/core/OutputFile.h"

namespace engine {

// Writes a session as an input script the headless player replays alone:
// the seed and the options it was made with, then each frame's clock
// reading and its input, written out at every frame so that a session that
// ends in a crash keeps its recording up to there. A write that fails
// throws OutputError naming the file, as the trace's do.
class SessionRecorder {
 public:
  SessionRecorder() = default;
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // False when the file cannot be written (error() says why).
  bool open(const std::string& path);
  bool recording() const { return file_.isOpen(); }
  const std::string& error() const { return file_.error(); }

  void seed(uint64_t seed);
  // The options that change the run, one line each (see Options::replayOptions).
  void options(const std::vector<std::vector<std::string>>& lines);
  void frame(int64_t frame, int64_t clockMs, const std::vector<InputEvent>& input);
  // Flushes and closes at the end of the session.
  void close();

 private:
  void write(const std::string& text);

  OutputFile file_;
  std::string text_;
};

}  // namespace engine
