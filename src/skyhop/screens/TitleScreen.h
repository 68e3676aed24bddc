#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/Node.h"

namespace engine {
class Image;
class TextField;
class TouchEvent;
}  // namespace engine

namespace skyhop {

class GameManager;
class MeterBest;
class MeterNow;

// The first-start and results screen: the best distance and its rank, the
// last flight's statistics, the play button and the links. Each game screen
// builds its own, hidden, over the world.
class TitleScreen : public engine::Node {
 public:
  static constexpr uint32_t kRankColor = 0xff6600;
  static constexpr uint32_t kTopRankColor = 0xff0000;

  // The rank text for a best distance, and whether it is the top rank.
  struct Rank {
    const char* text;
    bool top;
  };
  static Rank rankFor(double record);

  explicit TitleScreen(GameManager& gm);

  // score −1: no flight to report (the first start). duration in ms.
  void show(double score, double record, bool first = false, double maxHeight = 0, double maxSpeed = 0,
            double duration = 0);
  void hide();

  double score = -1;
  double record = 0;
  bool first = false;
  double maxHeight = 0, maxSpeed = 0, duration = 0;

 private:
  // A touch handler attached while its element is live, at most once.
  struct Link {
    std::shared_ptr<engine::Node> node;
    void (TitleScreen::*handler)(engine::TouchEvent&);
    engine::Connection listener{};
  };

  void showReal();
  void showStats();
  void listen(Link& link);
  void unlisten(Link& link);
  void showPlay(int picture);

  void orbinTouched(engine::TouchEvent& e);
  void tamboaTouched(engine::TouchEvent& e);
  void clearTouched(engine::TouchEvent& e);
  void playTouched(engine::TouchEvent& e);
  void howtoTouched(engine::TouchEvent& e);
  void howtoIMGTouched(engine::TouchEvent& e);

  GameManager& gm;

  engine::NodePtr backdrop;
  std::shared_ptr<MeterNow> scoreMeter;
  std::shared_ptr<engine::Node> stats;
  std::shared_ptr<engine::TextField> maxHeightValue, maxSpeedValue, durationValue;
  std::shared_ptr<MeterBest> topMeter;
  std::shared_ptr<engine::TextField> rankText;
  std::shared_ptr<engine::Node> playButton;
  std::array<std::shared_ptr<engine::Image>, 3> playPictures;  // idle, pressed, released
  std::shared_ptr<engine::Image> howtoSheet;

  Link orbinLink, clearLink, playLink, tamboaLogoLink, tamboaTextLink, howtoLink, sheetLink;
  bool clearGone = false;  // a record too small to clear, once seen, for good
};

}  // namespace skyhop
