#include "skyhop/Skyhop.h"

#include <algorithm>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/display/Image.h"
#include "engine/services/Analytics.h"
#include "skyhop/DesktopKeys.h"
#include "skyhop/MutedMark.h"
#include "skyhop/Units.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/ScreenManager.h"
#include "skyhop/screens/Startling.h"
#include "skyhop/utils/HouseAdArt.h"
#include "skyhop/utils/SpriteManager.h"
#include "skyhop/utils/TextStyles.h"

namespace skyhop {

namespace {
constexpr const char* kStartUpFolder = "lib/startup";
constexpr const char* kStartUpPicture = "gr_Startup.png";
}  // namespace

Skyhop::Skyhop(engine::AppHost& host, int lv) : lv(lv), host_(host) {
  // The window or headless host has set up the screen itself (30 frames per
  // second, landscape, no automatic scaling); only staying awake is asked here.
  if (engine::Platform* platform = engine::Runtime::current().platform) platform->keepAwake(true);
  ATS();
}

Skyhop::~Skyhop() {
  host_.onResize = nullptr;
  host_.onActivate = nullptr;
  host_.onDeactivate = nullptr;
  host_.onKey = nullptr;
  host_.onExit = nullptr;
  host_.onMuteChange = nullptr;
  if (mutedMark_) mutedMark_->removeFromParent();
  // The house ads draw with this run's pictures.
  if (lv == 0 && engine::Runtime::exists()) {
    if (engine::Ads* ads = engine::Runtime::current().ads) ads->setHouseArt({});
  }
  if (startling_) {
    launchListener_.disconnect();
    startling_->removeFromParent();
  }
  if (startUpImg) startUpImg->removeFromParent();
}

void Skyhop::ATS() {
  fitArtToScreen();
  showStartUpPicture();

  engine::Stage& stage = host_.stage();
  stage.setViewport({0, 0, kStageWidth, kStageHeight});
  // Their glyphs are made while the pages load, or at the latest by the first
  // frame drawn, under the start-up picture.
  stage.setTextStyles(textStyles());
  startling_ = engine::make<Startling>();
  startling_->onAssetsReady = [this] {
    removeSplash();
    showHouseAds();
    showMutedMark();
  };
  stage.addChild(startling_);
  host_.startLayer();

  host_.onResize = [this] { onResize(); };
  host_.onActivate = [this] { host_.startLayer(); };
  host_.onDeactivate = [this] { host_.stopLayer(); };
  host_.onExit = [this] { closeApplication(); };

  if (lv == 0) {
    const engine::Platform* platform = engine::Runtime::current().platform;
    const double density = platform ? platform->screenDensity() : 160;
    bannerSize = kBannerPoints * (density / 160);
  }
  host_.onKey = [this](engine::Key key) { keyDown(key); };
  host_.keyTouches = DesktopKeys::table();
  initAnalytics();
}

void Skyhop::showStartUpPicture() {
  // The picture is loaded on its own, before the atlases, so it covers the
  // screen while they load.
  engine::AssetLoader& assets = *engine::Runtime::current().assets;
  assets.enqueue(kStartUpFolder);
  assets.loadQueue({});
  while (assets.step()) {
  }
  assets.require({kStartUpPicture});
  auto picture = engine::make<engine::Image>(assets.texture(kStartUpPicture));
  // Drawn over the stage's 700 x 400 units whatever its pixel density.
  picture->scaleX = kStageWidth / picture->textureWidth();
  picture->scaleY = kStageHeight / picture->textureHeight();
  startUpImg = engine::make<engine::Node>();
  startUpImg->addChild(picture);
  host_.overlay().addChild(startUpImg);
}

engine::Rect Skyhop::fitViewport(double W, double H, int lv, double bannerSize) {
  if (lv == 0) H = H - bannerSize;
  const double s = std::min(H / 400, W / 700);
  const double x = (W - 700 * s) / 2;
  const double y = lv == 0 ? 0 : (H - 400 * s) / 2;
  return {x, y, 700 * s, 400 * s};
}

// The art set that is as sharp as the screen shows it, and no heavier.
void Skyhop::fitArtToScreen() {
  const engine::Rect v = fitViewport(host_.screenWidth(), host_.screenHeight(), lv, bannerSize);
  const double wanted = v.width / kStageWidth / SpriteManager::kFullSetPixelsPerUnit;
  engine::Platform* platform = engine::Runtime::current().platform;
  engine::Runtime::current().assets->setDensityNeeded(platform ? platform->artDensityAtHand(wanted) : wanted);
}

void Skyhop::onResize() {
  fitArtToScreen();
  const engine::Rect v = fitViewport(host_.screenWidth(), host_.screenHeight(), lv, bannerSize);
  const double s = v.width / 700;
  startUpImg->setScale(s);
  startUpImg->x = v.x;
  startUpImg->y = v.y;
  host_.stage().setViewport(v);
  arrangeMutedMark(v);
}

// Made once the pictures are loaded; from then on it follows the mute key.
void Skyhop::showMutedMark() {
  mutedMark_ = engine::make<MutedMark>(*startling_->spriteManager);
  mutedMark_->visible = host_.soundMuted();
  host_.overlay().addChild(mutedMark_);
  arrangeMutedMark(host_.stage().viewport());
  host_.onMuteChange = [this] { mutedMark_->visible = host_.soundMuted(); };
}

void Skyhop::arrangeMutedMark(const engine::Rect& viewport) {
  if (!mutedMark_) return;
  const engine::Platform* platform = engine::Runtime::current().platform;
  mutedMark_->arrange(host_.screenWidth(), host_.screenHeight(), viewport,
                      platform ? platform->screenDensity() : 160);
}

void Skyhop::keyDown(engine::Key key) {
  if (key != engine::Key::Back) return;
  if (engine::Platform* platform = engine::Runtime::current().platform) platform->exitApp();
}

void Skyhop::closeApplication() {
  if (tracker) tracker->trackEvent("app", "quit");
}

void Skyhop::removeSplash() {
  startUpImg->removeFromParent();
  // Nothing shows the picture again: its pixels and texture go.
  startUpImg->removeChildren();
  engine::Runtime::current().assets->unload(kStartUpPicture);
}

void Skyhop::initAnalytics() {
  engine::Analytics* analytics = engine::Runtime::current().analytics;
  if (analytics && analytics->isSupported()) {
    tracker = &analytics->tracker(settings::kAnalyticsProperty);
    tracker->trackEvent("app", "start");
  }
  if (tracker) tracker->trackScreenView("Game");
}

// The ad-supported edition's ads are our own, drawn from the loaded pictures.
void Skyhop::showHouseAds() {
  if (lv != 0) return;
  if (engine::Ads* ads = engine::Runtime::current().ads)
    ads->setHouseArt(houseadart::art(*startling_->spriteManager));
}

void Skyhop::launchWhenReady(double power, double angle) {
  pendingLaunch_ = Launch{power, angle};
  // Startling's frame callback runs before any of the game screen's, as the
  // gauge's own would.
  if (!launchListener_.connected())
    launchListener_ = startling_->addFrameListener([this] { directLaunch(); });
}

void Skyhop::directLaunch() {
  ScreenManager* screens = startling_->screenManager.get();
  if (!pendingLaunch_ || !screens || !screens->gameManager) return;
  GameManager& game = *screens->gameManager;
  if (game.launched()) return;
  if (!game.worldBuilt()) game.startGame();
  const Launch launch = *pendingLaunch_;
  pendingLaunch_.reset();
  launchListener_.disconnect();
  game.launchIt(launch.power, launch.angle);
}

}  // namespace skyhop
