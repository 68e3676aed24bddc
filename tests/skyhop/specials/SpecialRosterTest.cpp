/*
 * Checks that the roster's shades and its Lirra picture mirror five flags of the game manager. A
 * flag lifts the shade of its slot, or swaps the base picture for Lirra's, once a flight step has
 * run. One group of cases sets the flags directly, the other lets characters react to hits; both
 * compare the roster with an expected Look.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "SpecialWorld.h"
#include "engine/display/Image.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/CharacterController.h"
#include "skyhop/screens/parts/characters/CharIcon.h"
#include "skyhop/screens/parts/characters/Character_Lirra.h"
#include "skyhop/screens/parts/characters/Character_Quenna.h"
#include "skyhop/screens/parts/characters/Character_Vessa.h"
#include "skyhop/screens/parts/special/SpecialController.h"

namespace skyhop::test {
namespace {

using Slot = SpecialController::Slot;
// The position in this array is also the index into Look::shaded, so a new order here changes the
// meaning of the Looks below.
constexpr std::array kSlots = {SpecialController::kQuenna, SpecialController::kVessa,
                               SpecialController::kHalde, SpecialController::kDova};

// Which shades show, in the roster's order, and whether Lirra's frame does.
struct Look {
  // True means the slot is covered, which is how it looks while its special isn't armed.
  std::array<bool, 4> shaded;
  bool lirra;
};

void expectLook(const SpecialController& r, const Look& l, const std::string& when) {
  for (size_t i = 0; i < kSlots.size(); ++i)
    EXPECT_EQ(r.shade(kSlots[i]).visible, l.shaded[i]) << when << " " << i;
  EXPECT_EQ(r.lirraImage().visible, l.lirra) << when;
  EXPECT_EQ(r.baseImage().visible, !l.lirra) << when;
}

constexpr Look kNothingArmed{{true, true, true, true}, false};

TEST(Roster, LaidOutInARowAtItsPlace) {
  SpecialWorld w;
  const SpecialController& r = w.roster();
  EXPECT_EQ(r.x, 625);
  EXPECT_EQ(r.y, 70);
  for (size_t i = 0; i < kSlots.size(); ++i) {
    // The row is centred on the roster's own x: the four slots sit at -1.5, -0.5, 0.5 and 1.5 icon
    // sizes.
    const double x = (static_cast<double>(i) - 1.5) * CharIcon::kSize;
    EXPECT_EQ(r.icon(kSlots[i]).x, x);
    EXPECT_EQ(r.icon(kSlots[i]).y, 16 + CharIcon::kSize / 2);
    EXPECT_EQ(r.shade(kSlots[i]).x, x);
    EXPECT_EQ(r.shade(kSlots[i]).alpha(), 0.8);
  }
  expectLook(r, kNothingArmed, "start");
}

struct FlagCase {
  std::string name;
  bool GameManager::*flag;
  Look look;
};
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class RosterFlag : public ::testing::TestWithParam<FlagCase> {};

// The roster follows the flags at the next flight step, and not while the
// flight is paused.
TEST_P(RosterFlag, ShowsAtTheNextFlightStep) {
  SpecialWorld w;
  const FlagCase& c = GetParam();
  // Pausing comes before the flag is set, so the three frames pass without a flight step that
  // could show it.
  w.gm().togglePause();
  w.gm().*c.flag = true;
  w.frames(3);
  expectLook(w.roster(), kNothingArmed, "paused");
  w.gm().togglePause();
  w.frame();
  expectLook(w.roster(), c.look, "flight step");
  w.gm().*c.flag = false;
  w.frame();
  expectLook(w.roster(), kNothingArmed, "cleared");
}

INSTANTIATE_TEST_SUITE_P(
    Flags, RosterFlag,
    ::testing::Values(FlagCase{"Quenna", &GameManager::Quenna, {{false, true, true, true}, false}},
                      FlagCase{"Vessa", &GameManager::Vessa, {{true, false, true, true}, false}},
                      FlagCase{"Halde", &GameManager::Halde, {{true, true, false, true}, false}},
                      FlagCase{"Dova", &GameManager::Dova, {{true, true, true, false}, false}},
                      FlagCase{"Lirra", &GameManager::Lirra, {{true, true, true, true}, true}}),
    [](const auto& i) { return i.param.name; });

// A crash of Vessa arms her special (and Quenna's) until she raises her
// prompt; Lirra's frame shows from her crash to the block that uses her up.
TEST(Roster, FollowsTheReactions) {
  SpecialWorld w;
  CharacterController& c = w.cc();
  // Runs a reaction after one flight step, then one more frame, because the roster picks up the
  // changed flags only at the following step.
  auto hit = [&](const std::function<void()>& react) {
    w.afterStep([&] {
      // The slowdown comes first, as a prompt raised by the reaction replaces it with its own slow
      // motion.
      w.gm().slowDown(1000, 0);
      react();
    });
    w.frame();
  };
  const double pos = w.gm().getPX();
  hit([&] { c.char_Vessa->doCrash(w.gm().getVX(), w.gm().getVY(), pos); });
  expectLook(w.roster(), {{false, false, true, true}, false}, "Vessa's crash");
  // The second crash finds her special armed and raises the prompt, which spends it: her shade
  // returns while Quenna's stays off.
  hit([&] { c.char_Vessa->doCrash(w.gm().getVX(), w.gm().getVY(), pos); });
  expectLook(w.roster(), {{false, true, true, true}, false}, "her prompt");

  hit([&] { c.char_Lirra->doCrash(w.gm().getVX(), w.gm().getVY(), pos); });
  expectLook(w.roster(), {{false, true, true, true}, true}, "Lirra's crash");
  hit([&] { c.char_Quenna->doBlock(w.gm().getVX(), w.gm().getVY(), pos); });
  expectLook(w.roster(), {{false, true, true, true}, true}, "the block plays");
  // One frame has already run after the block's own, so the picture must be gone by the 18th.
  w.frames(17);
  expectLook(w.roster(), {{false, true, true, true}, false}, "the block ended");
}

}  // namespace
}  // namespace skyhop::test
