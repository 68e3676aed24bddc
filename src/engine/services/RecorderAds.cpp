/*
 * Adds one text entry to requests_ per call, in call order, and does nothing else with the
 * request.
 */
#include "engine/services/RecorderAds.h"

namespace engine {

void RecorderAds::setUnits(const AdUnits& units) {
  requests_.push_back("units " + units.banner + " " + units.fullScreen);
}

void RecorderAds::prepareFullScreen() { requests_.emplace_back("prepare"); }

void RecorderAds::showFullScreen() { requests_.emplace_back("show"); }

void RecorderAds::showBanner() { requests_.emplace_back("banner"); }

}  // namespace engine
