#pragma once

#include <memory>
#include <optional>

#include "BuildSettings.h"
#include "engine/app/AppHost.h"
#include "engine/core/Geometry.h"
#include "engine/services/Ads.h"

namespace engine {
class Tracker;
}

namespace skyhop {

class MutedMark;
class Startling;

// The application's entry object: sets up the device screen, shows the
// start-up picture until every atlas has loaded, runs the stage with
// Startling as its root, fits the stage to the screen on every resize and
// handles the lifecycle and the back key.
class Skyhop {
 public:
  // Standard height of an ads banner, in density-independent points.
  static constexpr double kBannerPoints = engine::Ads::kBannerPoints;

  explicit Skyhop(engine::AppHost& host, int lv = settings::kEdition);
  ~Skyhop();
  Skyhop(const Skyhop&) = delete;
  Skyhop& operator=(const Skyhop&) = delete;

  // The stage's viewport on a W x H screen: uniformly scaled, centred
  // horizontally; in the ad-supported edition at the top, above the banner,
  // otherwise centred vertically.
  static engine::Rect fitViewport(double W, double H, int lv, double bannerSize);

  // Headless runs: launches a flight as the gauge would, with this power
  // (0..100) and angle (degrees), in the first frame in which a game screen
  // exists; from the title screen it starts the game first.
  void launchWhenReady(double power, double angle);

  Startling& startling() { return *startling_; }

  const int lv;  // the edition flag, 0 for the ad-supported edition
  double bannerSize = 0;
  engine::Tracker* tracker = nullptr;  // only where analytics is supported

 private:
  void fitArtToScreen();
  void ATS();  // the one-shot handler when first added to the stage
  void showStartUpPicture();
  void onResize();
  void keyDown(engine::Key key);
  void closeApplication();
  void removeSplash();
  void initAnalytics();
  void showHouseAds();
  void directLaunch();
  void showMutedMark();
  void arrangeMutedMark(const engine::Rect& viewport);

  engine::AppHost& host_;
  std::shared_ptr<engine::Node> startUpImg;
  std::shared_ptr<Startling> startling_;
  std::shared_ptr<MutedMark> mutedMark_;
  struct Launch {
    double power, angle;
  };
  std::optional<Launch> pendingLaunch_;
  engine::Connection launchListener_;
};

}  // namespace skyhop
