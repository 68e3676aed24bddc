/*
 * Passes the game's ad requests to the runtime's ads service and does nothing when there is none.
 * The constructor sets the units first, then prepares the full-screen ad and asks for the banner.
 */
#include "skyhop/utils/AdManager.h"

#include <string>

#include "BuildSettings.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"

namespace skyhop {

AdManager::AdManager(int lv) : lv(lv), ads(engine::Runtime::current().ads) {
  if (ads) {
    const engine::Platform* platform = engine::Runtime::current().platform;
    // Without a platform the text is empty and matches neither system, so no units are set.
    if (auto units = unitsFor(platform ? platform->manufacturer() : std::string())) ads->setUnits(*units);
    ads->prepareFullScreen();
  }
  adBanner();
}

std::optional<engine::AdUnits> AdManager::unitsFor(std::string_view manufacturer) {
  if (manufacturer.find("Android") != std::string_view::npos)
    return engine::AdUnits{settings::kAdAndroidBanner, settings::kAdAndroidFull};
  if (manufacturer.find("iOS") != std::string_view::npos)
    return engine::AdUnits{settings::kAdIosBanner, settings::kAdIosFull};
  return std::nullopt;
}

void AdManager::adBanner() {
  if (ads) ads->showBanner();
}

void AdManager::adBigAdd() {
  if (!ads) return;
  ads->showFullScreen();
  ads->prepareFullScreen();
}

}  // namespace skyhop
