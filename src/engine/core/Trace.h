#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/OutputFile.h"

namespace engine {

// The fields of one event, borrowed for the length of the call: nothing is
// copied, so adding an event costs nothing while the trace is off.
class EventFill {
 public:
  EventFill() = default;
  template <typename F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, EventFill> && std::is_invocable_v<F&, JsonObject&>)
      EventFill(F&& fill)
      : fill_(const_cast<void*>(static_cast<const void*>(&fill))),
        call_([](void* f, JsonObject& o) { (*static_cast<std::remove_reference_t<F>*>(f))(o); }) {}

  explicit operator bool() const { return call_ != nullptr; }
  void operator()(JsonObject& o) const { call_(fill_, o); }

 private:
  void* fill_ = nullptr;
  void (*call_)(void*, JsonObject&) = nullptr;
};

// The headless trace: one JSON line per display frame. The game adds events
// as they happen and fills the frame's own fields; the app writes the line
// after the frame's callbacks.
class Trace {
 public:
  Trace() = default;
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // Opens the output file; false if it cannot be written (error() says why).
  bool open(const std::string& path);
  const std::string& error() const { return file_.error(); }
  bool enabled() const { return enabled_; }
  // Tests may capture lines in memory instead of a file.
  void captureInMemory() {
    enabled_ = true;
    memory_ = true;
  }
  const std::vector<std::string>& lines() const { return lines_; }
  // Long runs read the captured lines and drop them as they go.
  void clearLines() { lines_.clear(); }

  // Adds an event of `type`; `fill` adds its other fields.
  void event(std::string_view type, EventFill fill = {});

  // The game supplies the frame's own fields.
  void setFrameFields(std::function<void(JsonObject&)> fn) { frameFields_ = std::move(fn); }

  // Writes the record of frame `f` at clock `t` and clears the events.
  // Throws OutputError naming the file when the line cannot be written.
  void endFrame(int64_t f, int64_t t);
  // False if anything written was lost (error() says why).
  bool close();

 private:
  bool enabled_ = false;
  bool memory_ = false;
  OutputFile file_;
  std::string events_;
  bool firstEvent_ = true;
  std::string line_;
  std::vector<std::string> lines_;
  std::function<void(JsonObject&)> frameFields_;
};

}  // namespace engine
