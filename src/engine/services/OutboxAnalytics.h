#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/services/Analytics.h"

namespace engine {

// The desktop's analytics service: supported only when a property is
// configured, and every message is appended as one JSON line to an outbox
// file in the user's data folder. Nothing is sent anywhere; a message that
// cannot be written is dropped, as one lost on the network would be.
class OutboxAnalytics : public Analytics {
 public:
  // `configuredProperty` empty: the service is not supported.
  OutboxAnalytics(std::filesystem::path outbox, std::string configuredProperty);
  ~OutboxAnalytics() override;

  bool isSupported() const override { return !configured_.empty(); }
  Tracker& tracker(const std::string& property) override;

  const std::filesystem::path& outbox() const { return outbox_; }

 private:
  class OutboxTracker;
  void append(const std::string& line);

  std::filesystem::path outbox_;
  std::string configured_;
  std::map<std::string, std::unique_ptr<OutboxTracker>> trackers_;
};

}  // namespace engine
