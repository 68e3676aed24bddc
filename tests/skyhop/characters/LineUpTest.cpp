/*
 * Checks how a line-up character is hit, passed, hidden and returned to the pool, and how a prompt
 * left open behind the flier is settled. Apart from the last test, the flight is held on pause:
 * setPos places a character, step or hitNow moves it against a chosen flier position, and the
 * flags on gm decide which reaction follows. The last test lets a whole flight run and counts the
 * characters against the pool.
 */
#include <cmath>

#include "CharacterFixture.h"
#include "skyhop/screens/parts/characters/Character_Bexa.h"
#include "skyhop/screens/parts/characters/Character_Brugo.h"
#include "skyhop/screens/parts/characters/Character_Lirra.h"
#include "skyhop/screens/parts/characters/Character_Morv.h"
#include "skyhop/screens/parts/characters/Character_Quenna.h"
#include "skyhop/screens/parts/characters/Character_Vessa.h"
#include "skyhop/screens/parts/characters/PairCharacter.h"

namespace skyhop::test {
namespace {

using LineUp = CharacterTest;

TEST_F(LineUp, WindowEdgesAndCeilingDoNotHit) {
  auto& c = *ctl.char_Brugo;
  c.setPos(100);
  // With the character at 100 the window runs from 50/75 before it to 25/75 after it, so it is not
  // centred on the position.
  EXPECT_NEAR(c.hitminX, 99.333333, 1e-9);
  EXPECT_NEAR(c.hitmaxX, 100.333333, 1e-9);
  EXPECT_EQ(c.hitmaxy, 1.5);
  struct Case {
    const char* what;
    double px, py;
    bool hits;
  };
  for (const Case& k : {Case{"on hitminX", c.hitminX, 0.5, false}, Case{"on hitmaxX", c.hitmaxX, 0.5, false},
                        Case{"on hitmaxy", 100, c.hitmaxy, false}, Case{"above", 100, 2, false},
                        Case{"inside", 100, 1.4999, true}}) {
    SCOPED_TRACE(k.what);
    // Placing it again makes it active, so a hit in one case cannot spoil the next.
    c.setPos(100);
    step(c, k.px, k.py);
    EXPECT_EQ(!c.active, k.hits);
  }
}

TEST_F(LineUp, OneHitPerPlacement) {
  auto& c = *ctl.char_Brugo;
  c.setPos(100);
  fly(20, -10);
  hitNow(c);
  ASSERT_FALSE(c.active);
  const double vx = gm.getVX(), vy = gm.getVY();
  // Brugo's crash left the velocity at (14, 7). A second one would change it again, so an
  // unchanged velocity shows there was none.
  gm.setVY(-vy);  // coming back down inside the window
  hitNow(c);
  EXPECT_EQ(gm.getVX(), vx);
  EXPECT_EQ(gm.getVY(), -vy);
  EXPECT_EQ(reactions(), std::vector<std::string>{"Brugo:crash"});
}

TEST_F(LineUp, NoHitWhileHitsAreDisabledOnlyPassing) {
  auto& c = *ctl.char_Brugo;
  c.setPos(100);
  gm.hitenabled = false;
  // The sweep crosses the whole window, 99.33 to 100.33, and goes on past 101 so that the
  // character also counts as passed.
  for (double px = 99; px < 101.5; px += 0.1) step(c, px, 0.5);
  EXPECT_TRUE(c.active);
  EXPECT_TRUE(c.passed);
  EXPECT_TRUE(reactions().empty());
}

TEST_F(LineUp, ComboWinsOverBlockAndLeavesTheGuard) {
  gm.combo = true;
  gm.Lirra = true;
  ctl.char_Dova->setPos(100);
  hitNow(*ctl.char_Dova);
  EXPECT_FALSE(gm.combo);
  EXPECT_TRUE(gm.Lirra);
  EXPECT_EQ(ctl.char_Dova->viewmaxX, 714.3);
  // A character without a combo uses it up and reacts as without it.
  gm.combo = true;
  // The Lirra flag is still set from the first hit, so once the combo is spent the block decides.
  ctl.char_Quenna->setPos(110);
  hitNow(*ctl.char_Quenna);
  EXPECT_FALSE(gm.combo);
  EXPECT_EQ(reactions(), (std::vector<std::string>{"Dova:combo", "Quenna:block"}));
}

TEST_F(LineUp, BackToThePoolNineMetresBehind) {
  auto& c = *ctl.char_Brugo;
  c.setPos(100);
  step(c, 101.01, 3);  // passed
  ASSERT_TRUE(c.passed);
  const size_t pool = gm.poolSize();
  // Layer units are 150 per metre: 8.99 m behind gives x = -1348.5, still short of the -1350 that
  // frees it. Height 3 is above the window, so no step here hits.
  step(c, 108.99, 3);
  EXPECT_TRUE(c.busy);
  EXPECT_FALSE(c.visible);
  step(c, 109, 3);  // x = -1350
  EXPECT_FALSE(c.busy);
  EXPECT_EQ(gm.poolSize(), pool + 1);
}

TEST_F(LineUp, LirraStaysOutWhileHerFlagIsSet) {
  auto& c = *ctl.char_Lirra;
  c.setPos(100);
  hitNow(c);
  ASSERT_TRUE(gm.Lirra);
  step(c, 101.5, 0.5);
  const size_t pool = gm.poolSize();
  // 20 m behind is well past the 9 m limit; her flag alone keeps her busy and out of the pool.
  step(c, 120, 0.5);
  EXPECT_TRUE(c.busy);
  EXPECT_FALSE(c.visible);
  EXPECT_EQ(gm.poolSize(), pool);
  gm.Lirra = false;
  step(c, 121, 0.5);
  EXPECT_FALSE(c.busy);
  EXPECT_EQ(gm.poolSize(), pool + 1);
}

TEST_F(LineUp, ReactionExtentKeepsAPassedCharacterOnView) {
  auto& c = *ctl.char_Brugo;
  c.setPos(100);
  hitNow(c);
  step(c, 101.5, 0.5);
  // 217.9 units of reaction reach past the stage's left edge (-333.3) at x = -450.
  step(c, 103, 0.5);
  EXPECT_TRUE(c.visible);
  // Here x is -555, so the reaction ends at -337.1, just beyond the edge at -333.3.
  step(c, 103.7, 0.5);
  EXPECT_FALSE(c.visible);
}

TEST_F(LineUp, LayerScaleWrittenOnlyWhenTheZoomChanged) {
  ctl.moveIt(gm.getPX(), 0.5, 10, 0, 0, 50, false);
  EXPECT_EQ(ctl.lineUp->scaleX, 1);
  ctl.moveIt(gm.getPX(), 0.5, 10, 0, 0, 50, true);
  EXPECT_EQ(ctl.lineUp->scaleX, 0.5);
  EXPECT_EQ(ctl.lineUp->scaleY, 0.5);
  // The last argument is false, so the zoom of 40 is ignored and the 0.5 written for 50 stays.
  ctl.moveIt(gm.getPX(), 0.5, 10, 0, 0, 40, false);
  EXPECT_EQ(ctl.lineUp->scaleX, 0.5);
}

TEST_F(LineUp, FiguresInDrawingOrder) {
  std::vector<std::string> names;
  for (const auto& n : ctl.lineUp->children())
    if (auto* c = dynamic_cast<MainCharacterCode*>(n.get())) names.push_back(c->charName);
  EXPECT_EQ(names,
            (std::vector<std::string>{"Halde", "Dova", "Quenna", "Grondel", "Brugo", "Vessa", "Lirra"}));
  EXPECT_EQ(ctl.lineUp->childAt(7).get(), static_cast<engine::Node*>(ctl.char_Bexa.get()));
  EXPECT_EQ(ctl.lineUp->childAt(8).get(), static_cast<engine::Node*>(ctl.char_Morv.get()));
}

// A prompt still open when the flier goes by is answered all the same: the
// character keeps reading the status, out of the pool, and then reacts as it
// would have before passing.
struct PendingCase {
  const char* name;
  bool touched;
  std::string reaction;
  // False when the answer is Quenna's catch, which ends the flight; the return to the pool is then
  // not checked.
  bool flightGoesOn;
};

void PrintTo(const PendingCase& k, std::ostream* os) { *os << k.name; }

class PassedWhilePending : public CharacterTest, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(PassedWhilePending, TheDecisionStillGivesTheReaction) {
  const PendingCase& k = GetParam();
  // The case name picks the character: it must start with Quenna for her, and any other name means
  // Vessa.
  const bool quenna = std::string(k.name).starts_with("Quenna");
  MainCharacterCode& c = quenna ? static_cast<MainCharacterCode&>(*ctl.char_Quenna) : *ctl.char_Vessa;
  (quenna ? gm.Quenna : gm.Vessa) = true;
  c.setPos(100);
  hitNow(c);
  ASSERT_TRUE(c.specialwait);
  const size_t pool = gm.poolSize();

  step(c, 101.01, 0.5);
  EXPECT_TRUE(c.passed);
  EXPECT_TRUE(c.specialwait);
  step(c, 112, 0.5);  // 12 m behind and out of view, still waiting
  EXPECT_TRUE(c.busy);
  EXPECT_EQ(gm.poolSize(), pool);

  ASSERT_EQ(
      awaitDecision(k.touched ? std::vector<engine::InputEvent>{touch()} : std::vector<engine::InputEvent>{}),
      k.touched ? 1 : 0);
  // The answer is read by the character's own step, not by the frame that settles it, so one more
  // step is needed.
  step(c, 112.1, 0.5);
  EXPECT_FALSE(c.specialwait);
  EXPECT_EQ(reactions(), (std::vector<std::string>{c.charName + ":prompt", c.charName + ":" + k.reaction}));
  EXPECT_EQ(gm.ticking(), k.flightGoesOn) << "only Quenna's catch ends the flight";
  if (k.reaction == "special") {
    EXPECT_EQ(c.viewmaxX, *c.specialmaxX);
  }

  // Answered, it goes back to the pool once out of view.
  if (k.flightGoesOn) {
    step(c, 200, 0.5);
    EXPECT_FALSE(c.busy);
    EXPECT_EQ(gm.poolSize(), pool + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Decisions, PassedWhilePending,
                         ::testing::Values(PendingCase{"VessaTimedOut", false, "crash", true},
                                           PendingCase{"VessaConfirmed", true, "special", true},
                                           PendingCase{"QuennaTimedOutCatches", false, "crash", false},
                                           PendingCase{"QuennaConfirmed", true, "special", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The step in which the flier goes by reads the answer too.
TEST_F(LineUp, AnAnswerReadyWhenPassingIsReadInThatStep) {
  auto& v = *ctl.char_Vessa;
  gm.Vessa = true;
  v.setPos(100);
  hitNow(v);
  ASSERT_EQ(awaitDecision(), 0);
  // One step both marks her passed and reads status 0, the timeout, which gives the plain crash.
  step(v, 101.01, 0.5);
  EXPECT_TRUE(v.passed);
  EXPECT_FALSE(v.specialwait);
  EXPECT_EQ(reactions(), (std::vector<std::string>{"Vessa:prompt", "Vessa:crash"}));
}

}  // namespace
}  // namespace skyhop::test

namespace skyhop::test {
namespace {

// A whole flight through the line-up: characters are placed, hit and sent
// back until the flight ends, and the pool never loses or doubles one.
TEST(LineUpFlight, FlightThroughThePoolEnds) {
  Harness h("LineUpFlight");
  GameManager& gm = h.launch(100, 40);
  gm.hitenabled = true;
  // The cap of 3000 frames turns a flight that does not end into a failure below instead of a
  // hang.
  for (int f = 0; f < 3000 && gm.ticking(); ++f) {
    h.frame();
    size_t busy = 0;
    for (const auto& c : gm.characters->obstacles) busy += c->busy ? 1 : 0;
    // Each of the seven is either busy or in the pool: a lost one makes the sum 6, one that is
    // both makes it 8.
    ASSERT_EQ(busy + gm.poolSize(), 7u) << "frame " << f;
  }
  EXPECT_FALSE(gm.ticking());
  size_t hits = 0;
  for (const auto& line : h.traceLines()) {
    const JsonValue frame = parseJson(line);
    for (const auto& e : frame["events"].array) hits += e["type"].string == "hit" ? 1 : 0;
  }
  EXPECT_GT(hits, 0u);
}

}  // namespace
}  // namespace skyhop::test
