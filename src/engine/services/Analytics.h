#pragma once

#include <string>

namespace engine {

// Sends the messages of one analytics property.
class Tracker {
 public:
  virtual ~Tracker() = default;
  virtual void trackEvent(const std::string& category, const std::string& action) = 0;
  virtual void trackScreenView(const std::string& screen) = 0;
};

// The analytics service. Where it is not supported nothing is sent.
class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual bool isSupported() const = 0;
  // The one tracker of `property`, owned by the service.
  virtual Tracker& tracker(const std::string& property) = 0;
};

}  // namespace engine
