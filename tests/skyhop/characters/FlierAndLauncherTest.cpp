#include <cmath>

#include "CharacterFixture.h"
#include "engine/display/Image.h"
#include "skyhop/screens/parts/characters/CharIcon.h"
#include "skyhop/screens/parts/characters/Character_Bexa.h"
#include "skyhop/screens/parts/characters/Character_Brugo.h"
#include "skyhop/screens/parts/characters/Character_Morv.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop::test {
namespace {

// At the ends of the zoom band both height formulas give the same place.
TEST(Flier, HeightFormulasMeetAtTheBandEnds) {
  struct Case {
    double py, scale, y;
  };
  for (const Case& k :
       {Case{2.735043, 75, -410.2564}, Case{2.735044, 75, -410.2564}, Case{10.25641, 20, -1538.4615},
        Case{10.25640, 20, -1538.4615}, Case{1, 75, -150}, Case{12, 20, -1800}}) {
    SCOPED_TRACE(k.py);
    EXPECT_NEAR(Character_Morv::layerY(k.py, k.scale), k.y, 1e-3);
  }
}

using FlierInFlight = CharacterTest;

// The flying image comes with the launch but shows only once a flight step
// has placed it.
TEST(FlierLaunch, FlyingImageWaitsForTheFirstStep) {
  Harness h("flier-launch");
  h.boot();
  GameManager& gm = h.launch(100, 45);
  auto& morv = *gm.characters->char_Morv;
  ASSERT_TRUE(morv.morv_fubar);
  EXPECT_FALSE(morv.morv_fubar->visible);
  h.frame();
  EXPECT_TRUE(morv.morv_fubar->visible);
}

TEST_F(FlierInFlight, HiddenAboveFourteenMetresEvenWhenShown) {
  auto& m = *ctl.char_Morv;
  m.moveIt(14.5, 0, 20);
  EXPECT_FALSE(m.visible);
  ctl.showMorv();
  EXPECT_TRUE(m.visible);
  m.moveIt(14.5, 0, 20);
  EXPECT_FALSE(m.visible);
  m.moveIt(5, 0, 40);
  EXPECT_TRUE(m.visible);
  ctl.hideMorv();
  m.moveIt(5, 0, 40);
  EXPECT_FALSE(m.visible);
}

// The wind-up holds the flight for ten steps; the boost lands in frame 27 of
// the launcher's own count, and until then nobody can be hit.
TEST_F(FlierInFlight, LauncherBoostsInFrameTwentySeven) {
  auto& brugo = *ctl.char_Brugo;
  gm.setPX(0);
  gm.setPY(0.5);
  fly(20, 0);
  brugo.setPos(0);
  gm.togglePause();
  gm.doAerial(true);
  auto& bexa = *ctl.char_Bexa;
  EXPECT_TRUE(bexa.visible);
  h.frames(10);
  EXPECT_FALSE(bexa.flyGirl);
  h.frames(26);
  EXPECT_EQ(bexa.count(), 26);
  EXPECT_FALSE(gm.hitenabled);
  EXPECT_EQ(gm.getVX(), 20);
  ASSERT_EQ(brugo.pos, 0);  // still standing at the flier
  EXPECT_TRUE(brugo.active);
  h.frame();
  EXPECT_TRUE(gm.hitenabled);
  EXPECT_EQ(gm.getVX(), 30);
  EXPECT_EQ(bexa.count(), 0);
  EXPECT_TRUE(brugo.active);
  // The next flight step is the first that can hit.
  EXPECT_EQ(reactions(), std::vector<std::string>{"Brugo:crash"});
}

// The roster's icon: a coloured square with the portrait on top, both
// centred on the icon's origin.
TEST_F(FlierInFlight, CharIconIsAFramedPortraitAboutItsCentre) {
  auto portrait = gm.spriteManager->fetchImage("quenna_face");
  CharIcon icon(portrait, 0x00a000);
  ASSERT_EQ(icon.numChildren(), 2);
  const auto* frame = dynamic_cast<const engine::Quad*>(icon.childAt(0).get());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->color, 0x00a000u);
  const engine::Rect f = frame->boundsInParent();
  EXPECT_EQ(f.x, -15.625);
  EXPECT_EQ(f.y, -15.625);
  EXPECT_EQ(f.width, 31.25);
  EXPECT_EQ(f.height, 31.25);
  EXPECT_EQ(icon.childAt(1).get(), static_cast<engine::Node*>(portrait.get()));
  const engine::Rect p = portrait->boundsInParent();
  EXPECT_DOUBLE_EQ(p.x + p.width / 2, 0);
  EXPECT_DOUBLE_EQ(p.y + p.height / 2, 0);
}

}  // namespace
}  // namespace skyhop::test
