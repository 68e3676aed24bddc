#pragma once

#include <optional>
#include <string_view>

#include "engine/services/Ads.h"

namespace skyhop {

// The ads service of one game screen: configures it for the device, keeps a
// full-screen ad prepared and asks for the banner. Every game screen makes
// its own, so the requests repeat at every reset; the banner is never hidden.
class AdManager {
 public:
  explicit AdManager(int lv);

  // The unit identifiers for a device's manufacturer text: the Android pair,
  // the iOS pair, or none.
  static std::optional<engine::AdUnits> unitsFor(std::string_view manufacturer);

  // The standard banner at the bottom centre of the screen.
  void adBanner();
  // Shows the prepared full-screen ad, then prepares the next one.
  void adBigAdd();

  int lv;  // the edition flag (0: with ads), kept, not consulted

 private:
  engine::Ads* ads;  // the service's single instance; none: nothing is asked
};

}  // namespace skyhop
