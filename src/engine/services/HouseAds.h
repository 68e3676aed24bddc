#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Timer.h"
#include "engine/display/Image.h"
#include "engine/services/RecorderAds.h"

namespace engine {

// The desktop's ads service: our own house ads instead of a network. It
// writes down every request like the recorder, and, once the game has handed
// it art, draws the banner at the bottom centre of the window and the
// full-screen ad over the whole window in the ordinary display list above the
// stage. The full-screen ad closes at a touch, which it keeps from the game,
// or by itself after kFullScreenMs.
class HouseAds : public RecorderAds {
 public:
  static constexpr int64_t kFullScreenMs = 5000;

  // The window in pixels, its density, where the stage is drawn in it and
  // how many pixels a stage unit takes there.
  struct Screen {
    int width = 0, height = 0;
    double density = 160;
    Rect viewport;
    double stageScale = 1;
  };
  using ScreenFn = std::function<Screen()>;

  // `overlay` is drawn above the stage in window pixels and outlives this.
  HouseAds(Node& overlay, TimerQueue& timers, ScreenFn screen);
  ~HouseAds() override;
  HouseAds(const HouseAds&) = delete;
  HouseAds& operator=(const HouseAds&) = delete;

  void prepareFullScreen() override;
  void showFullScreen() override;
  void showBanner() override;
  void setHouseArt(HouseArt art) override;
  bool takeTouch(int id, TouchPhase phase, Point stagePoint) override;

  // Places the ads for the window's current size; the app calls it before
  // every drawing.
  void arrange();

  bool bannerShowing() const { return bannerHolder_->parent() && !bannerHolder_->children().empty(); }
  bool fullScreenShowing() const { return fullHolder_->parent() != nullptr; }
  bool fullScreenPrepared() const { return prepared_ != nullptr; }
  // The banner's box in window pixels, once arranged.
  Rect bannerRect() const;
  void closeFullScreen();

 private:
  void fillBanner();

  Node& overlay_;
  ScreenFn screen_;
  HouseArt art_;
  NodePtr bannerHolder_ = make<Node>();
  NodePtr fullHolder_ = make<Node>();
  std::shared_ptr<Quad> fill_ = make<Quad>(0, 0);
  NodePtr prepared_;
  NodePtr shown_;
  Timer closeTimer_;
  std::vector<int> heldTouches_;  // touches that began on an ad, until they end
  bool bannerWanted_ = false;
};

}  // namespace engine
