#pragma once

#include <string>
#include <vector>

#include "engine/services/Ads.h"

namespace engine {

// An ads service that only writes down what it is asked, one line a request:
// "units BANNER FULL", "prepare", "show", "banner".
class RecorderAds : public Ads {
 public:
  void setUnits(const AdUnits& units) override;
  void prepareFullScreen() override;
  void showFullScreen() override;
  void showBanner() override;

  const std::vector<std::string>& requests() const { return requests_; }
  void clear() { requests_.clear(); }

 private:
  std::vector<std::string> requests_;
};

}  // namespace engine
