#include "engine/core/Trace.h"

namespace engine {

Trace::~Trace() { close(); }

bool Trace::open(const std::string& path) {
  enabled_ = file_.open(path);
  return enabled_;
}

bool Trace::close() { return file_.close(); }

void Trace::event(std::string_view type, EventFill fill) {
  if (!enabled_) return;
  if (!firstEvent_) events_ += ',';
  firstEvent_ = false;
  JsonObject o(events_);
  o.str("type", type);
  if (fill) fill(o);
  o.close();
}

void Trace::endFrame(int64_t f, int64_t t) {
  if (!enabled_) return;
  line_.clear();
  JsonObject o(line_);
  o.integer("f", f).integer("t", t);
  if (frameFields_) frameFields_(o);
  o.raw("events", "[" + events_ + "]");
  o.close();
  events_.clear();
  firstEvent_ = true;
  if (memory_) {
    lines_.push_back(line_);
  } else if (file_.isOpen()) {
    line_ += '\n';
    // Whole lines reach the file as they are made, so a run that dies leaves
    // a trace up to its last frame.
    if (!file_.write(line_) || !file_.flush()) throw OutputError("cannot write the trace " + file_.error());
  }
}

}  // namespace engine
