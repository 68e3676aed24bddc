/*
 * Turns events and screen views into JSON lines at the end of a local file. tracker() hands out
 * one OutboxTracker per property; its calls build a line through begin(), close the object and
 * pass the line to append(), which does the writing. Trackers refer back to the service, so they
 * must not be used after it is gone.
 */
#include "engine/services/OutboxAnalytics.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Json.h"

namespace engine {

class OutboxAnalytics::OutboxTracker : public Tracker {
 public:
  OutboxTracker(OutboxAnalytics& service, std::string property)
      : service_(service), property_(std::move(property)) {}

  void trackEvent(const std::string& category, const std::string& action) override {
    std::string line;
    JsonObject o = begin(line, "event");
    o.str("category", category).str("action", action);
    o.close();
    service_.append(line);
  }

  void trackScreenView(const std::string& screen) override {
    std::string line;
    JsonObject o = begin(line, "screenview");
    o.str("screen", screen);
    o.close();
    service_.append(line);
  }

 private:
  // Writes the fields both kinds of message share; the caller adds its own and must close the
  // object before the line is appended. The time is wall-clock milliseconds since the epoch.
  JsonObject begin(std::string& line, const char* hit) const {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    JsonObject o(line);
    o.str("property", property_).str("hit", hit).integer("time", now.count());
    return o;
  }

  OutboxAnalytics& service_;
  std::string property_;
};

OutboxAnalytics::OutboxAnalytics(std::filesystem::path outbox, std::string configuredProperty)
    : outbox_(std::move(outbox)), configured_(std::move(configuredProperty)) {}

// Defined here because destroying the map's unique_ptrs needs the complete OutboxTracker type.
OutboxAnalytics::~OutboxAnalytics() = default;

Tracker& OutboxAnalytics::tracker(const std::string& property) {
  auto& t = trackers_[property];
  // The map owns the tracker through a pointer, so references given out earlier stay valid as more
  // properties are added.
  if (!t) t = std::make_unique<OutboxTracker>(*this, property);
  return *t;
}

void OutboxAnalytics::append(const std::string& line) {
  // Trackers are handed out even when unsupported; their messages end here.
  if (!isSupported()) return;
  // One whole line per write, so a crash leaves at most a line unfinished.
  std::FILE* f = std::fopen(outbox_.string().c_str(), "ab");
  if (!f) return;
  const std::string text = line + '\n';
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

}  // namespace engine
