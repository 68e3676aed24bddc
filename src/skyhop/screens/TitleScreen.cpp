/*
 * Builds every part of the screen once, in the constructor, ends hidden, and refills the texts
 * each time it is shown. show stores the flight's figures and passes to showReal, which attaches
 * the touch listeners and chooses between the results layout and the record-only layout. Touches
 * run through Link entries, each tying a node to a handler and its connection, so listeners can be
 * attached and dropped repeatedly. Play leaves through the game manager, while how-to and its
 * sheet swap listeners with each other.
 */
#include "skyhop/screens/TitleScreen.h"

#include <cmath>

#include "BuildSettings.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/core/TouchEvent.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "skyhop/Units.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/meters/MeterBest.h"
#include "skyhop/screens/parts/meters/MeterNow.h"
#include "skyhop/screens/parts/meters/NumberText.h"
#include "skyhop/utils/AdManager.h"
#include "skyhop/utils/SkyPicture.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop {

namespace {

using engine::HAlign;
constexpr double kW = kStageWidth, kH = kStageHeight;

// Rows of the rank table, checked in order: the first whose bound the record
// stays under (or reaches, where inclusive) gives the text.
struct RankRow {
  double bound;
  bool inclusive;
  const char* text;
};
constexpr RankRow kRanks[] = {
    {500, false, "n00b."},
    {1000, false, "beginner"},
    {2000, false, "that's nothing"},
    {5000, false, "warming up"},
    {9000, true, "advanced"},
    {10000, true, "OVER 9000!!"},
    {20000, true, "now we're talking"},
    {50000, true, "woah much meters"},
    {100000, true, "überpro"},
    {500000, false, "get a life, junkie"},
};
constexpr const char* kTopRank = "impossubru!!";

// A record below this is nothing to clear.
constexpr double kClearable = 0.1;

// Layout on the 700 x 400 stage.
constexpr double kMargin = 6;
constexpr double kLogoScale = 0.75, kStudioScale = 0.25, kPlayScale = 0.75, kSheetScale = 0.5;
constexpr double kLineY = 150, kLineThickness = 2;
constexpr double kMeterX = 640, kScoreY = 135, kTopScoreY = 240;
constexpr double kTopScoreAloneY = 165;  // alone, it moves up into the free band, clear of the clouds
constexpr double kStatsY = 194, kStatsRow = 21, kStatsHeight = 22;
constexpr double kPlayBottom = 382;  // the upsell line runs below
constexpr double kHowtoWidth = 95, kHowtoGap = 8;

struct StatRow {
  const char* label;
  const char* unit;
};
constexpr StatRow kStats[] = {{"max height:", "m"}, {"max speed:", "m/s"}, {"duration:", "s"}};

std::shared_ptr<engine::TextField> text(double x, double y, double w, double h, const std::string& s,
                                        double size, HAlign align, bool underline = false) {
  auto tf = engine::make<engine::TextField>(w, h, s, "Arial Black", size, 0x000000, true);
  tf->x = x;
  tf->y = y;
  tf->hAlign = align;
  tf->underline = underline;
  return tf;
}

std::shared_ptr<engine::Image> picture(const SpriteManager& sprites, const char* key, double scale) {
  auto image = sprites.fetchImage(key);
  image->setScale(scale);
  return image;
}

void openLink(const char* url) {
  if (engine::Platform* platform = engine::Runtime::current().platform) platform->openURL(url);
}

}  // namespace

// The first matching row wins, so the bounds must rise down the table. A record of 5000 fails the
// strict 5000 row and gives "advanced"; 9000 gives the same, because that row is inclusive. 500000
// fails the last, strict row and falls through to the top rank.
TitleScreen::Rank TitleScreen::rankFor(double r) {
  for (const RankRow& row : kRanks)
    if (row.inclusive ? r <= row.bound : r < row.bound) return {row.text, false};
  return {kTopRank, true};
}

TitleScreen::TitleScreen(GameManager& gm) : gm(gm) {
  const SpriteManager& sprites = *gm.spriteManager;

  backdrop = skyPicture(sprites);
  stretchSky(*backdrop, kW, kH);
  addChild(backdrop);

  addChild(picture(sprites, "logo", kLogoScale));

  auto tamboaLogo = sprites.fetchImage("tamboalogo");
  // This logo keeps its natural size, so the texture width is enough to put its right edge 6 units
  // from the stage's edge.
  tamboaLogo->x = kW - kMargin - tamboaLogo->textureWidth();
  tamboaLogo->y = kMargin;
  addChild(tamboaLogo);
  auto tamboaText =
      text(340, tamboaLogo->y + tamboaLogo->textureHeight() + 4, kW - kMargin - 340, 20,
           "Do you like the game music? Click here for the iTunes link!", 13, HAlign::Right, true);
  addChild(tamboaText);

  auto line = engine::make<engine::Quad>(kW, kLineThickness, 0x000000);
  line->y = kLineY;
  addChild(line);

  scoreMeter = engine::make<MeterNow>(true);
  scoreMeter->x = kMeterX;
  scoreMeter->y = kScoreY;
  addChild(scoreMeter);

  // The statistics line up with the meters' label, value and unit columns.
  stats = engine::make<engine::Node>();
  // Points at the member fields in the same order as kStats, so that the loop can create each one
  // beside its label. Reordering one list without the other would put values in the wrong rows.
  std::shared_ptr<engine::TextField>* values[] = {&maxHeightValue, &maxSpeedValue, &durationValue};
  for (size_t i = 0; i < std::size(kStats); ++i) {
    // The three rows land at y 194, 215 and 236, just above the top score at 240.
    const double y = kStatsY + kStatsRow * static_cast<double>(i);
    // With kMeterX at 640, labels end at x 290, values end at 570 and units start at 590.
    stats->addChild(text(kMeterX - 550, y, 200, kStatsHeight, kStats[i].label, 18, HAlign::Right));
    *values[i] = text(kMeterX - 210, y, 140, kStatsHeight, "", 18, HAlign::Right);
    stats->addChild(*values[i]);
    stats->addChild(text(kMeterX - 50, y, 60, kStatsHeight, kStats[i].unit, 18, HAlign::Left));
  }
  addChild(stats);

  topMeter = engine::make<MeterBest>(true);
  topMeter->x = kMeterX;
  topMeter->y = kTopScoreY;
  addChild(topMeter);

  rankText = text(10, 310, 260, 24, "", 18, HAlign::Left);
  rankText->color = kRankColor;
  addChild(rankText);

  auto clear = text(kW - 10 - 110, 310, 110, 24, "Clear record", 18, HAlign::Right, true);
  addChild(clear);

  // Bottom centre, just above the upsell line.
  playButton = engine::make<engine::Node>();
  // The three pictures lie on top of one another in one node, which takes the touches for all of
  // them; showPlay leaves one visible. Their order fixes the indexes passed to showPlay.
  playPictures = {sprites.fetchImage("btn_play_grijs"), sprites.fetchImage("btn_play_down"),
                  sprites.fetchImage("btn_play_wit")};
  for (const auto& p : playPictures) playButton->addChild(p);
  playButton->setScale(kPlayScale);
  // The resting picture, index 2, sets the size used to centre the button and to stand its lower
  // edge on kPlayBottom. Texture sizes are unscaled, hence the factor.
  const double playW = playPictures[2]->textureWidth() * kPlayScale;
  const double playH = playPictures[2]->textureHeight() * kPlayScale;
  playButton->x = (kW - playW) / 2;
  playButton->y = kPlayBottom - playH;
  showPlay(2);
  addChild(playButton);

  // Placed from the play button's x, so it must come after the button is laid out; its right edge
  // stays 8 units clear of the button.
  auto howto =
      text(playButton->x - kHowtoGap - kHowtoWidth, 336, kHowtoWidth, 34, "how to", 24, HAlign::Right, true);
  addChild(howto);

  auto studioLogo = picture(sprites, "orbin_logo", kStudioScale);
  // The texture size has to be multiplied by the picture's scale, or the logo would not sit flush
  // in the bottom right corner.
  studioLogo->x = kW - studioLogo->textureWidth() * kStudioScale;
  studioLogo->y = kH - studioLogo->textureHeight() * kStudioScale;
  addChild(studioLogo);

  // Decided once, when the screen is built. The line gets the 17 units left under the play button,
  // from y 383 to the stage's bottom at 400.
  if (gm.lv == 0) {
    addChild(text(100, kPlayBottom + 1, kW - 200, kH - kPlayBottom - 1,
                  "Did you know there's a full version? No more ads and more space for a couple of bucks!",
                  12, HAlign::Center));
  }

  // Added after everything else so that it draws in front of the whole screen when opened.
  howtoSheet = picture(sprites, "howto_high", kSheetScale);
  howtoSheet->visible = false;
  addChild(howtoSheet);

  // Filled only now because the nodes must exist first. The connections start empty; listen makes
  // them later.
  orbinLink = {studioLogo, &TitleScreen::orbinTouched};
  clearLink = {clear, &TitleScreen::clearTouched};
  playLink = {playButton, &TitleScreen::playTouched};
  tamboaLogoLink = {tamboaLogo, &TitleScreen::tamboaTouched};
  tamboaTextLink = {tamboaText, &TitleScreen::tamboaTouched};
  howtoLink = {howto, &TitleScreen::howtoTouched};
  sheetLink = {howtoSheet, &TitleScreen::howtoIMGTouched};
  // Links are listened to when the screen shows, after a flight: their room
  // is made with the screen.
  for (Link* link :
       {&orbinLink, &clearLink, &playLink, &tamboaLogoLink, &tamboaTextLink, &howtoLink, &sheetLink})
    link->node->makeRoomForTouchListeners(1);

  // Names for finding the parts from outside (tests, debugging).
  playButton->name = "play";
  clear->name = "clear";
  howto->name = "howto";
  howtoSheet->name = "howtoSheet";
  studioLogo->name = "studio";
  tamboaLogo->name = "musicLogo";
  tamboaText->name = "musicText";
  rankText->name = "rank";
  scoreMeter->name = "score";
  topMeter->name = "topScore";
  stats->name = "stats";
  maxHeightValue->name = "maxHeight";
  maxSpeedValue->name = "maxSpeed";
  durationValue->name = "duration";

  // No link is connected yet, so here the call serves to make the new screen invisible until show.
  hide();
}

// The figures are stored before showReal, which reads them from the members. The defaults let a
// first start pass only the score, the record and the flag.
void TitleScreen::show(double s, double r, bool f, double mh, double ms, double d) {
  if (engine::Platform* platform = engine::Runtime::current().platform) platform->requestGarbageCollection();
  score = s;
  record = r;
  first = f;
  maxHeight = mh;
  maxSpeed = ms;
  duration = d;
  backdrop->visible = true;
  // An ad is requested only after a flight, with gm.lv at 0 and an ad manager present.
  if (!first && gm.lv == 0 && gm.adManager) gm.adManager->adBigAdd();
  showReal();
}

void TitleScreen::showReal() {
  visible = true;
  // sheetLink is left out because it is attached only when the how-to sheet opens. Links that are
  // still connected are passed over by listen, so showing the screen again adds no second
  // listener.
  for (Link* link : {&orbinLink, &clearLink, &playLink, &tamboaLogoLink, &tamboaTextLink, &howtoLink})
    listen(*link);

  // Only the exact value -1 means no flight; a score of 0 is a result and shows the meter and
  // statistics.
  const bool results = score != -1;
  scoreMeter->visible = results;
  stats->visible = results;
  if (results) {
    showStats();
    scoreMeter->updateScore(numbertext::shortest(score));
  }
  topMeter->y = results ? kTopScoreY : kTopScoreAloneY;
  topMeter->updateScore(numbertext::shortest(record));

  // Set before the visibility below is worked out, so a record of 0.05 hides the link in this same
  // call.
  if (record < kClearable) clearGone = true;
  clearLink.node->visible = !clearGone;

  const Rank rank = rankFor(record);
  rankText->setText(rank.text);
  rankText->color = rank.top ? kTopRankColor : kRankColor;
}

void TitleScreen::showStats() {
  maxSpeedValue->setText(numbertext::shortest(roundTwo(maxSpeed)));
  maxHeightValue->setText(numbertext::shortest(roundTwo(maxHeight)));
  // Milliseconds become whole seconds, halves up: 12500 gives 13 and 12499 gives 12.
  durationValue->setText(numbertext::shortest(std::floor(duration / 1000 + 0.5)));
}

void TitleScreen::hide() {
  for (Link* link : {&orbinLink, &clearLink, &playLink}) unlisten(*link);
  visible = false;
}

void TitleScreen::listen(Link& link) {
  // Keeps the rule of one listener per link; without it a single touch could run the handler
  // twice. The callback below refers to the link itself, so pass a member, not a temporary copy.
  if (link.listener.connected()) return;
  // The link lives as long as this screen; holding it keeps the callback
  // small enough to need no heap.
  link.listener =
      link.node->addTouchListener([this, &link](engine::TouchEvent& e) { (this->*link.handler)(e); });
}

void TitleScreen::unlisten(Link& link) { link.listener.disconnect(); }

// Takes an index from 0 to 2; any other value would hide all three pictures.
void TitleScreen::showPlay(int shown) {
  for (size_t i = 0; i < playPictures.size(); ++i) playPictures[i]->visible = static_cast<int>(i) == shown;
}

void TitleScreen::orbinTouched(engine::TouchEvent& e) {
  if (e.ended()) openLink(settings::kStudioUrl);
}

void TitleScreen::tamboaTouched(engine::TouchEvent& e) {
  if (e.ended()) openLink(settings::kMusicUrl);
}

void TitleScreen::clearTouched(engine::TouchEvent& e) {
  if (!e.ended()) return;
  gm.localclear();
  // Written directly because showReal, which otherwise fills this meter, does not run after a
  // clear.
  topMeter->updateScore("0");
}

void TitleScreen::playTouched(engine::TouchEvent& e) {
  if (e.began()) {
    showPlay(1);
  } else if (e.ended()) {
    // The released picture is restored before the calls below, while this screen is still sure to
    // be in place.
    showPlay(2);
    // Either hides this screen or replaces the whole game screen with it.
    if (first) {
      gm.startGame();
    } else {
      gm.reset();
    }
  }
}

// Opening the sheet hands touch over to it: its listener is attached and the how-to link's is
// dropped, and howtoIMGTouched does the reverse. Each handler disconnects its own link as its last
// step, so nothing runs after its listener is gone.
void TitleScreen::howtoTouched(engine::TouchEvent& e) {
  if (!e.ended()) return;
  howtoSheet->visible = true;
  listen(sheetLink);
  unlisten(howtoLink);
}

void TitleScreen::howtoIMGTouched(engine::TouchEvent& e) {
  if (!e.ended()) return;
  howtoSheet->visible = false;
  listen(howtoLink);
  unlisten(sheetLink);
}

}  // namespace skyhop
