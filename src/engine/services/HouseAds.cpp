/*
 * Shows ad pictures through two holder nodes in the overlay: the banner's at the bottom of the
 * child list, the full-screen one at its end. A full-screen picture is built into prepared_, moves
 * to shown_ when requested, and leaves through closeFullScreen(), whether a touch, the timer or
 * new art ends it. arrange() recomputes every position from screen_(), so it must run again after
 * the window changes.
 */
#include "engine/services/HouseAds.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kPointsPerInch = 160;
}

HouseAds::HouseAds(Node& overlay, TimerQueue& timers, ScreenFn screen)
    : overlay_(overlay), screen_(std::move(screen)), closeTimer_(timers, kFullScreenMs, 1) {
  closeTimer_.onTimer([this] { closeFullScreen(); });
  fullHolder_->addChild(fill_);
}

// The overlay outlives this object and shares the holders, so they would stay on display if not
// taken out here.
HouseAds::~HouseAds() {
  bannerHolder_->removeFromParent();
  fullHolder_->removeFromParent();
}

void HouseAds::setHouseArt(HouseArt art) {
  art_ = std::move(art);
  // Pictures of the old art go with it.
  closeFullScreen();
  // After new art, prepareFullScreen() must be called again before a full-screen ad can show.
  prepared_.reset();
  bannerHolder_->removeChildren();
  if (bannerWanted_) arrange();
}

void HouseAds::prepareFullScreen() {
  RecorderAds::prepareFullScreen();
  // A factory that returns null also clears a picture prepared earlier.
  if (art_.fullScreen) prepared_ = art_.fullScreen();
}

void HouseAds::showFullScreen() {
  RecorderAds::showFullScreen();
  if (!prepared_) return;
  if (shown_) shown_->removeFromParent();
  shown_ = std::move(prepared_);
  prepared_.reset();
  fill_->color = art_.fullColor;
  fullHolder_->addChild(shown_);
  if (fullHolder_->parent()) fullHolder_->removeFromParent();
  overlay_.addChild(fullHolder_);  // above everything else
  arrange();
  // Resetting first gives an ad that replaces another its own full showing time.
  closeTimer_.reset();
  closeTimer_.start();
}

void HouseAds::closeFullScreen() {
  closeTimer_.reset();
  fullHolder_->removeFromParent();
  if (shown_) shown_->removeFromParent();
  shown_.reset();
}

void HouseAds::showBanner() {
  RecorderAds::showBanner();
  bannerWanted_ = true;
  if (!bannerHolder_->parent()) overlay_.addChildAt(bannerHolder_, 0);
  arrange();
}

void HouseAds::fillBanner() {
  // A banner that could not be drawn when asked for is drawn as soon as it can.
  if (bannerWanted_ && bannerHolder_->children().empty() && art_.banner) {
    if (NodePtr picture = art_.banner()) bannerHolder_->addChild(picture);
  }
}

void HouseAds::arrange() {
  const Screen s = screen_();
  const double w = s.width, h = s.height;
  fillBanner();
  // Pixels per point: a density of 320 gives k = 2, so in a 1280x720 window the banner is 640x100
  // at (320, 620).
  const double k = s.density / kPointsPerInch;
  bannerHolder_->setScale(k);
  bannerHolder_->x = (w - kBannerWidthPoints * k) / 2;
  bannerHolder_->y = h - kBannerPoints * k;

  fill_->w = w;
  fill_->h = h;
  // Without a size there is nothing to divide by, and the picture keeps its own scale and place.
  if (shown_ && art_.fullWidth > 0 && art_.fullHeight > 0) {
    const double fit = std::min(w / art_.fullWidth, h / art_.fullHeight);
    shown_->setScale(fit);
    shown_->x = (w - art_.fullWidth * fit) / 2;
    shown_->y = (h - art_.fullHeight * fit) / 2;
  }
}

Rect HouseAds::bannerRect() const {
  const double k = bannerHolder_->scaleX;
  return {bannerHolder_->x, bannerHolder_->y, kBannerWidthPoints * k, kBannerPoints * k};
}

// Ownership is settled when a touch begins. The touch that closes the full-screen ad stays in
// heldTouches_, so its later phases are kept from the game even though the ad is gone.
bool HouseAds::takeTouch(int id, TouchPhase phase, Point stagePoint) {
  const auto held = std::find(heldTouches_.begin(), heldTouches_.end(), id);
  if (held != heldTouches_.end()) {
    if (phase == TouchPhase::Ended) heldTouches_.erase(held);
    return true;
  }
  // A touch that began on the game stays the game's.
  if (phase != TouchPhase::Began) return false;
  if (fullScreenShowing()) {
    closeFullScreen();
    heldTouches_.push_back(id);
    return true;
  }
  if (bannerShowing()) {
    const Screen s = screen_();
    // From stage units to window pixels: with the viewport at x = 17 and a scale of 1.25, stage x
    // 100 is window x 142.
    const double wx = s.viewport.x + stagePoint.x * s.stageScale;
    const double wy = s.viewport.y + stagePoint.y * s.stageScale;
    if (bannerRect().contains(wx, wy)) {
      heldTouches_.push_back(id);
      return true;
    }
  }
  return false;
}

}  // namespace engine
