/*
 * Lets a launched flight run into one character and checks what the hit sets off: the reaction,
 * its cut-ins, sounds, shake and slow motion. The fixture clears the course, places the target
 * just ahead of the flier and sets the flier's velocity; the test then runs frames until the trace
 * reports a hit and counts from there. Cut-ins and shaker are read from the live objects, so those
 * checks are tied to the exact frame they stand in, while the sounds are collected from the trace
 * at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "TraceReader.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/CharacterController.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Brugo.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Dova.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Grondel.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Halde.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Lirra.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Quenna.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Vessa.h"
#include "skyhop/screens/parts/animations/Anim_LirraBlockFail.h"
#include "skyhop/screens/parts/animations/Anim_LirraBlockNormal.h"
#include "skyhop/screens/parts/characters/Character_Brugo.h"
#include "skyhop/screens/parts/characters/Character_Grondel.h"
#include "skyhop/screens/parts/characters/Character_Lirra.h"
#include "skyhop/screens/parts/characters/Character_Morv.h"
#include "skyhop/screens/parts/characters/Character_Quenna.h"
#include "skyhop/screens/parts/characters/Character_Vessa.h"
#include "skyhop/screens/parts/characters/PairCharacter.h"
#include "skyhop/utils/ScreenShaker.h"

namespace skyhop::test {
namespace {

using Table = const cutin::CutinScript& (*)();

// One hit met by the running flight step, as in play.
struct InPlayCase {
  std::string name;
  std::string target;
  bool lirra;  // Lirra guards the flier
  std::string reaction;
  // The reaction's sounds as "frame after the hit:operation".
  std::vector<std::string> sounds;
  std::vector<Table> cutIns;  // the cut-ins it starts, in the character's drawing order
  int slowcount;              // the slow motion the reaction sets; -1 once the flight is over
  bool shakes;                // asks for a shake in its fifth frame
};

void PrintTo(const InPlayCase& k, std::ostream* os) { *os << k.name; }

// Matches by prefix, so playCrash also lets longer names such as playCrashBrugoBlock through;
// other sounds of the flight stay out of the comparison.
bool isReactionSound(const std::string& op) {
  for (const char* prefix : {"playCrash", "playPats", "playOoh", "playBlock", "kill3"})
    if (op.starts_with(prefix)) return true;
  return false;
}

class InPlay : public ::testing::TestWithParam<InPlayCase> {
 protected:
  static constexpr int kTarget = 2;  // metres ahead of the flier

  // GetParam works here because gtest sets the parameter before it builds the fixture. h must stay
  // declared before gm and ctl, which are initialised from it.
  InPlay() : h("InPlay_" + GetParam().name), gm(h.launch(40, 10)), ctl(*gm.characters) {
    h.frames(3);  // the first three placements, with hits still off
    // Clear the course: only the character under test stands near the flier.
    int far = 500;
    // Each busy character goes 10 m further out than the one before: 510, 520 and so on.
    for (const auto& c : ctl.obstacles)
      if (c->busy) c->setPos(far += 10);
    // Placing Dova and Halde one after the other can arm a special, which would turn the crash
    // into a prompt. So these are cleared after the moves above and before the target is placed.
    gm.lastchara.clear();
    gm.Dova = gm.Halde = false;
    target().setPos(kTarget);
    gm.Lirra = GetParam().lirra;
    gm.hitenabled = true;
    // The flier starts 2 m short of the target and low, since a hit needs it below the window's
    // ceiling.
    gm.setPX(0);
    gm.setPY(0.3);
    gm.setVX(6);
    gm.setVY(2);
  }

  MainCharacterCode& target() {
    for (const auto& c : ctl.obstacles)
      if (c->charName == GetParam().target) return *c;
    throw std::logic_error("no character " + GetParam().target);
  }
  // Needs at least one frame in the trace, as back() has no line to give before that.
  JsonValue lastLine() const { return parseJson(h.traceLines().back()); }

  Harness h;
  GameManager& gm;
  CharacterController& ctl;
};

TEST_P(InPlay, TheHitPlaysItsCutinsWithSoundsShakeAndSlowMotion) {
  const InPlayCase& k = GetParam();
  std::vector<std::string> reactions;
  // Stops at the first frame with a hit, so lastLine still shows that frame below; 30 frames
  // without one fail the assertion.
  for (int f = 0; f < 30 && reactions.empty(); ++f) {
    h.frame();
    const JsonValue line = lastLine();
    for (const auto& e : line["events"].array)
      if (e["type"].string == "hit") reactions.push_back(e["name"].string + ":" + e["reaction"].string);
  }
  ASSERT_EQ(reactions, std::vector<std::string>{k.target + ":" + k.reaction});
  const double hitFrame = lastLine()["f"].number;
  if (k.slowcount >= 0) {
    EXPECT_EQ(lastLine()["slowcount"].number, k.slowcount);
  } else {
    EXPECT_FALSE(gm.ticking());
  }

  std::vector<CutinAnimation*> cutIns;
  std::vector<const cutin::CutinScript*> started;
  for (const auto& child : target().children()) {
    auto* c = dynamic_cast<CutinAnimation*>(child.get());
    if (c == nullptr || !c->playing()) continue;
    cutIns.push_back(c);
    started.push_back(&c->script());
    EXPECT_TRUE(c->visible);
    EXPECT_EQ(c->frameCount(), 0);
  }
  std::vector<const cutin::CutinScript*> expected;
  for (Table t : k.cutIns) expected.push_back(&t());
  // Scripts are compared by address and in child order, so a table must return the same object on
  // each call.
  EXPECT_EQ(started, expected);
  h.frame();
  for (CutinAnimation* c : cutIns) EXPECT_EQ(c->frameCount(), 1);
  if (k.slowcount >= 0) {
    EXPECT_GT(lastLine()["dt"].number, 0);  // the flight goes on
  }
  // The hit is frame 0 and one frame has run since. These three reach frame 4, the next is the
  // fifth, where the shake starts, and 26 more reach frame 31, past the kill3 at 30.
  h.frames(3);
  EXPECT_FALSE(gm.screenShaker->shaking());
  h.frame();
  EXPECT_EQ(gm.screenShaker->shaking(), k.shakes);
  h.frames(26);

  std::vector<std::string> sounds;
  for (const auto& line : h.traceLines()) {
    const JsonValue frame = parseJson(line);
    if (frame["f"].number < hitFrame) continue;
    for (const auto& e : frame["events"].array)
      if (e["type"].string == "sound" && isReactionSound(e["name"].string)) {
        sounds.push_back(std::to_string(static_cast<int>(frame["f"].number - hitFrame)) + ":" +
                         e["name"].string);
      }
  }
  EXPECT_EQ(sounds, k.sounds);
}

// The tables are stored as functions and called only inside the test, so building this list at
// start-up needs none of the scripts. A failed block keeps the crash's slow motion, 30 in both
// Brugo rows, and adds its own sound and cut-in.
const std::vector<InPlayCase> kCases = {
    // clang-format off
    {"LirraCrash", "Lirra", false, "crash", {"0:playCrashLirra"}, {&Anim_Crash_Lirra::table}, 25, false},
    {"QuennaCatch", "Quenna", false, "crash", {"0:playCrashQuenna"}, {&Anim_Crash_Quenna::table}, -1, false},
    {"DovaCrash", "Dova", false, "crash", {"0:playPats", "0:playCrashDova", "30:kill3"}, {&Anim_Crash_Dova::table}, 25, true},
    {"VessaCrash", "Vessa", false, "crash", {"0:playPats", "0:playCrashVessa", "30:kill3"}, {&Anim_Crash_Vessa::table}, 25, true},
    {"HaldeCrash", "Halde", false, "crash", {"0:playPats", "0:playCrashHalde", "30:kill3"}, {&Anim_Crash_Halde::table}, 25, true},
    {"GrondelCrash", "Grondel", false, "crash", {"0:playCrashGrondel", "6:playOoh"}, {&Anim_Crash_Grondel::table}, 36, false},
    {"BrugoCrash", "Brugo", false, "crash", {"0:playCrashBrugo", "6:playOoh"}, {&Anim_Crash_Brugo::table}, 30, false},
    {"BlockAtVessa", "Vessa", true, "block", {"0:playBlockNormal"}, {&Anim_LirraBlockNormal::table}, 25, false},
    {"FailedBlockAtGrondel", "Grondel", true, "block", {"0:playCrashGrondel", "0:playCrashGrondelBlock", "6:playOoh"},
     {&Anim_Crash_Grondel::table, &Anim_LirraBlockFail::table}, 36, false},
    {"FailedBlockAtBrugo", "Brugo", true, "block", {"0:playCrashBrugo", "0:playCrashBrugoBlock", "6:playOoh"},
     {&Anim_Crash_Brugo::table, &Anim_LirraBlockFail::table}, 30, false},
    // clang-format on
};

INSTANTIATE_TEST_SUITE_P(Hits, InPlay, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace skyhop::test
