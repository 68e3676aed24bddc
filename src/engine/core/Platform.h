#pragma once

#include <string>

namespace engine {

// Device facilities outside the display tree. The window app and the
// headless runner each provide one; tests use the recorder in TestPlatform.
class Platform {
 public:
  virtual ~Platform() = default;
  virtual double screenDensity() const { return 160; }  // dots per inch
  // The platform's name, such as "Linux", "Android" or "iOS".
  virtual std::string manufacturer() const { return "Linux"; }
  // Opens an http or https address in the browser; false if refused.
  virtual bool openURL(const std::string& url) = 0;
  virtual void keepAwake(bool on) { (void)on; }
  // The player asked for gentler full-screen flashes and shakes.
  virtual bool fewerFlashes() const { return false; }
  virtual void requestGarbageCollection() {}
  // How much of the full art set's density (the share the asset loader
  // takes) can be loaded now, for a screen that wants `wanted`: all of it
  // where every set is at hand. A page fetches its denser set only once it
  // is wanted, and the app refits (a resize notification) when it has come.
  virtual double artDensityAtHand(double wanted) { return wanted; }
  virtual void exitApp() = 0;
};

// The running platform's fewerFlashes(); false when there is none.
bool fewerFlashesAsked();

}  // namespace engine
