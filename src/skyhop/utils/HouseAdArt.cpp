/*
 * Draws the two house ads as node trees made of pictures, coloured boxes and text. Each starts
 * from a framed box, and the rest is added over it, placed from the box's top left corner.
 * makeBanner() measures in banner points, makeFullScreen() in stage units. art() gives the service
 * functions instead of finished trees, so each call builds a new one.
 */
#include "skyhop/utils/HouseAdArt.h"

#include <algorithm>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "skyhop/Units.h"
#include "skyhop/utils/SkyPicture.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop::houseadart {

namespace {

constexpr double kW = kStageWidth, kH = kStageHeight;
constexpr double kBannerW = engine::Ads::kBannerWidthPoints, kBannerH = engine::Ads::kBannerPoints;
constexpr uint32_t kInk = 0x000000;
constexpr uint32_t kFrame = 0xff6600;  // the rank text's orange
constexpr uint32_t kBannerSky = 0xbfe6ff;
constexpr uint32_t kFill = 0x1d1d3a;  // around the full-screen ad on a window of another shape

// The cast lined up along the bottom of the full-screen ad: key, left edge
// and height in stage units.
struct CastRow {
  const char* key;
  double x, height;
};
constexpr CastRow kCast[] = {
    {"bexa_bike", 8, 120},      {"morv_stand", 205, 120},  {"lirra_stand", 300, 112},
    {"quenna_stand", 382, 108}, {"vessa_stand", 466, 136}, {"dova_stand", 538, 112},
    {"halde_stand", 612, 112},
};
constexpr double kGround = 388;

std::shared_ptr<engine::Image> fitted(const SpriteManager& sprites, const char* key, double height) {
  auto image = sprites.fetchImage(key);
  // One scale for both directions keeps the proportions: a texture 240 high wanted at 120 gets
  // 0.5. The drawn width is then the texture width times that scale, which the callers work out
  // for placing.
  image->setScale(height / image->textureHeight());
  return image;
}

std::shared_ptr<engine::TextField> text(double x, double y, double w, double h, const std::string& s,
                                        double size, engine::HAlign align = engine::HAlign::Center) {
  auto tf = engine::make<engine::TextField>(w, h, s, "Arial Black", size, kInk, true);
  tf->x = x;
  tf->y = y;
  tf->hAlign = align;
  return tf;
}

// A box inside a frame `border` units wide.
engine::NodePtr framed(engine::NodePtr content, double w, double h, double border) {
  auto box = engine::make<engine::Node>();
  box->addChild(engine::make<engine::Quad>(w, h, kFrame));
  content->x = content->y = border;
  box->addChild(content);
  return box;
}

// The sky stretched over a box, inside the frame.
engine::NodePtr framedSky(const SpriteManager& sprites, double w, double h, double border) {
  auto sky = skyPicture(sprites);
  // The border comes off both sides: 700 x 400 with a border of 4 leaves a sky of 692 x 392, and
  // the frame's colour shows around it.
  stretchSky(*sky, w - 2 * border, h - 2 * border);
  return framed(sky, w, h, border);
}

}  // namespace

engine::NodePtr makeBanner(const SpriteManager& sprites) {
  // Too flat for the sky picture's clouds: its colour alone.
  auto banner =
      framed(engine::make<engine::Quad>(kBannerW - 4, kBannerH - 4, kBannerSky), kBannerW, kBannerH, 2);
  auto logo = fitted(sprites, "logo", 42);
  logo->x = 5;
  logo->y = 4;
  banner->addChild(logo);
  auto morv = fitted(sprites, "morv_stand", 44);
  // Placed from the right: the scaled width is taken off so that the figure ends 6 points before
  // the edge. The 44 in the next line must match the height given to fitted().
  morv->x = kBannerW - 6 - morv->textureWidth() * morv->scaleX;
  morv->y = kBannerH - 3 - 44;
  banner->addChild(morv);
  // The text gets what the logo and the figure leave between them, less a gap of 4 on each side,
  // so wider pictures make it narrower.
  const double textX = logo->x + logo->textureWidth() * logo->scaleX + 4;
  banner->addChild(
      text(textX, 4, morv->x - 4 - textX, kBannerH - 8, "No ads, more space: get the full version!", 11));
  return banner;
}

engine::NodePtr makeFullScreen(const SpriteManager& sprites) {
  auto ad = framedSky(sprites, kW, kH, 4);
  auto logo = fitted(sprites, "logo", 140);
  logo->x = (kW - logo->textureWidth() * logo->scaleX) / 2;
  logo->y = 14;
  ad->addChild(logo);
  ad->addChild(text(40, 158, kW - 80, 40, "Get the full version!", 30));
  ad->addChild(text(60, 198, kW - 120, 52, "No more ads and more space for a couple of bucks.", 18));
  // Starting at 4 and 8 narrower than the stage, the line stays inside the frame.
  auto ground = engine::make<engine::Quad>(kW - 8, 3, kInk);
  ground->x = 4;
  ground->y = kGround;
  ad->addChild(ground);
  for (const CastRow& c : kCast) {
    auto who = fitted(sprites, c.key, c.height);
    who->x = c.x;
    // The height is taken off the ground line so that everyone stands on it: a height of 120 puts
    // the top at 388 - 120 = 268.
    who->y = kGround - c.height;
    ad->addChild(who);
  }
  ad->addChild(text(10, 8, 40, 18, "AD", 12, engine::HAlign::Left));
  ad->addChild(text(kW - 210, 8, 200, 18, "touch to close", 12, engine::HAlign::Right));
  return ad;
}

engine::HouseArt art(const SpriteManager& sprites) {
  engine::HouseArt a;
  // Both functions hold a reference to the sprites and fetch pictures only when called.
  a.banner = [&sprites] { return makeBanner(sprites); };
  a.fullScreen = [&sprites] { return makeFullScreen(sprites); };
  a.fullWidth = kW;
  a.fullHeight = kH;
  a.fullColor = kFill;
  return a;
}

}  // namespace skyhop::houseadart
