#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "TraceReader.h"
#include "engine/render/HeadlessRenderer.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/CharacterController.h"
#include "skyhop/screens/parts/animations/Anim_Combo_Dova.h"
#include "skyhop/screens/parts/animations/Anim_Combo_Halde.h"
#include "skyhop/screens/parts/animations/Anim_Special_Dova.h"
#include "skyhop/screens/parts/animations/Anim_Special_Halde.h"
#include "skyhop/screens/parts/characters/Character_Morv.h"
#include "skyhop/screens/parts/characters/PairCharacter.h"

namespace skyhop::test {
namespace {

constexpr double kPi = 3.141593;

engine::InputEvent touch(engine::InputEvent::Kind kind) {
  engine::InputEvent e;
  e.kind = kind;
  e.x = 350;
  e.y = 150;
  return e;
}

// A whole flight through the pair: the flier is kept flying high with hits
// off until the pool has placed the first partner with the second right
// after her, which arms the first one's special; then it comes in low with
// hits on. Everything after that is the game's own: the hit, the prompt
// (confirmed by a touch), the special, the hit on the partner and her combo.
class PairFlight {
 public:
  struct Seen {
    double heldVx = 0, heldVy = 0;  // when the special took the flight over
    bool gravityOffBeforeCombo = false;
    double speedBeforeCombo = 0;
    double vxAfter = 0, vyAfter = 0;
    bool gravityAfter = false, flierShownAfter = false;
  };

  PairFlight(Harness& h, bool haldeFirst)
      : h(h), gm(h.launch(50, 45)), ctl(*gm.characters), haldeFirst(haldeFirst) {}

  MainCharacterCode& first() const {
    return haldeFirst ? static_cast<MainCharacterCode&>(*ctl.char_Halde) : *ctl.char_Dova;
  }
  CutinAnimation& special() const {
    return haldeFirst ? static_cast<CutinAnimation&>(*ctl.char_Halde->specialAnimation)
                      : *ctl.char_Dova->specialAnimation;
  }
  CutinAnimation& combo() const {
    return haldeFirst ? static_cast<CutinAnimation&>(*ctl.char_Dova->comboAnimation)
                      : *ctl.char_Halde->comboAnimation;
  }
  bool armed() const { return haldeFirst ? gm.Halde : gm.Dova; }

  // Runs the flight through the combo's hand-back; `shot` sees every frame.
  Seen run(const std::function<void()>& shot = {}) {
    Seen seen;
    bool held = false;
    auto frame = [&](const std::vector<engine::InputEvent>& in = {}) {
      h.frame(in);
      // Started in this frame's flight step: the flight stands still on the
      // velocity its first frame will hold.
      if (!held && special().playing()) {
        held = true;
        seen.heldVx = gm.getVX();
        seen.heldVy = gm.getVY();
      }
      if (shot) shot();
    };
    auto cruise = [&] {
      gm.setVX(25);
      gm.setVY(0);
      gm.setPY(4);
    };
    for (int guard = 0; guard < 20000 && !armed(); ++guard) {
      cruise();
      frame();
    }
    if (!armed()) throw std::runtime_error("the pool never placed the pair in this order");
    while (gm.getPX() < first().pos - 3) {
      cruise();
      frame();
    }
    gm.setVX(20);
    gm.setVY(1.5);
    gm.setPY(1);
    gm.hitenabled = true;
    for (int guard = 0; guard < 30 && !first().specialwait; ++guard) frame();
    if (!first().specialwait) throw std::runtime_error("the first partner was not hit");
    frame({touch(engine::InputEvent::Kind::Down)});
    frame({touch(engine::InputEvent::Kind::Up)});

    for (int guard = 0; guard < 30 && !special().playing(); ++guard) frame();
    if (!special().playing()) throw std::runtime_error("no special");

    for (int guard = 0; guard < 200 && !combo().playing(); ++guard) {
      seen.gravityOffBeforeCombo = gm.nogravity;
      seen.speedBeforeCombo = gm.getVX();
      frame();
    }
    if (!combo().playing()) throw std::runtime_error("no combo");
    while (combo().playing() && combo().frameCount() < ComboCutin::kHandBack) frame();
    seen.vxAfter = gm.getVX();
    seen.vyAfter = gm.getVY();
    seen.gravityAfter = !gm.nogravity;
    seen.flierShownAfter = !ctl.char_Morv->hidden;
    return seen;
  }

  std::vector<std::string> hits() const {
    std::vector<std::string> out;
    for (const auto& line : h.traceLines()) {
      const JsonValue frame = parseJson(line);
      for (const auto& e : frame["events"].array)
        if (e["type"].string == "hit") out.push_back(e["name"].string + ":" + e["reaction"].string);
    }
    return out;
  }

  Harness& h;
  GameManager& gm;
  CharacterController& ctl;
  bool haldeFirst;
};

struct PairCase {
  std::string name;
  bool haldeFirst;
  int power, angle;  // the combo owner's boost
  std::vector<std::string> hits;
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class PairInPlay : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairInPlay, SpecialThenThePartnersCombo) {
  const PairCase& c = GetParam();
  Harness h(harnessName());
  PairFlight flight(h, c.haldeFirst);
  const PairFlight::Seen s = flight.run();

  EXPECT_EQ(flight.hits(), c.hits);
  // Off for Halde's glide until the combo; back on at once after Dova's.
  EXPECT_EQ(s.gravityOffBeforeCombo, c.haldeFirst);
  EXPECT_EQ(s.speedBeforeCombo, 30);
  EXPECT_NEAR(s.vxAfter, s.heldVx + c.power * std::cos(c.angle * kPi / 180), 1e-9);
  EXPECT_NEAR(s.vyAfter, std::abs(s.heldVy) + c.power * std::sin(c.angle * kPi / 180), 1e-9);
  EXPECT_TRUE(s.gravityAfter);
  EXPECT_TRUE(s.flierShownAfter);
  EXPECT_FALSE(flight.gm.flightHeld());
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PairInPlay,
    ::testing::Values(
        PairCase{"HaldeThenDova", true, 24, 45, {"Halde:prompt", "Halde:special", "Dova:combo"}},
        PairCase{"DovaThenHalde", false, 25, 60, {"Dova:prompt", "Dova:special", "Halde:combo"}}),
    [](const auto& i) { return i.param.name; });

// Draws the stage with and without `cutin`: the pixels it changes must lie
// within its bounds (and some must change), all others stay as they are.
void expectDrawnWithinItsBounds(engine::HeadlessRenderer& renderer, const engine::Stage& stage,
                                CutinAnimation& cutin) {
  const auto pixels = [&] {
    renderer.render(stage);
    const SDL_Surface* s = renderer.pixels();
    const auto* p = static_cast<const uint32_t*>(s->pixels);
    return std::vector<uint32_t>(p, p + s->h * s->pitch / 4);
  };
  const std::vector<uint32_t> with = pixels();
  cutin.visible = false;
  const std::vector<uint32_t> without = pixels();
  cutin.visible = true;
  const SDL_Surface* s = renderer.pixels();
  const engine::Rect b = cutin.bounds(&stage);
  const engine::Rect& v = stage.viewport();
  const double k = v.width / kStageWidth;
  // A pixel of slack for rounding at the edges.
  const double x0 = v.x + b.x * k - 1, y0 = v.y + b.y * k - 1, x1 = v.x + b.right() * k + 1,
               y1 = v.y + b.bottom() * k + 1;
  int inside = 0, outside = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const size_t i = static_cast<size_t>(y) * s->pitch / 4 + x;
      if (with[i] == without[i]) continue;
      const bool within = x >= x0 && x < x1 && y >= y0 && y < y1;
      (within ? inside : outside)++;
    }
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
}

// The four cut-ins in play, drawn by the software renderer on the baked art
// at frames of their opening, middle and end: every one is reached, and each
// shows the cut-in where the display tree puts it.
TEST(PairPictures, TakenMidPlay) {
  for (bool haldeFirst : {true, false}) {
    Harness h(harnessName() + (haldeFirst ? "_halde" : "_dova"), 1, false, 160, SKYHOP_COMBO_ART_DIR);
    PairFlight flight(h, haldeFirst);
    engine::HeadlessRenderer renderer(700, 400);
    const std::set<int> specialShots = {8, 20, 30}, comboShots = {10, 22, 34};
    std::set<std::string> taken;
    int lastSpecial = -1, lastCombo = -1;
    flight.run([&] {
      const int s = flight.special().playing() ? flight.special().frameCount() : -1;
      const int c = flight.combo().playing() ? flight.combo().frameCount() : -1;
      if (s != lastSpecial && specialShots.count(s)) {
        SCOPED_TRACE("special frame " + std::to_string(s));
        expectDrawnWithinItsBounds(renderer, h.host.stage(), flight.special());
        taken.insert("special " + std::to_string(s));
      }
      if (c != lastCombo && comboShots.count(c)) {
        SCOPED_TRACE("combo frame " + std::to_string(c));
        expectDrawnWithinItsBounds(renderer, h.host.stage(), flight.combo());
        taken.insert("combo " + std::to_string(c));
      }
      lastSpecial = s;
      lastCombo = c;
    });
    EXPECT_EQ(taken.size(), specialShots.size() + comboShots.size())
        << (haldeFirst ? "Halde first" : "Dova first");
  }
}

}  // namespace
}  // namespace skyhop::test
