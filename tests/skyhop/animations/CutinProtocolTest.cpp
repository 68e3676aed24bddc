/*
 * Plays cut-ins frame by frame in a CutinWorld and checks what shows, what sounds and when the end
 * comes. The first tests compile small rule tables, so that a single rule decides each expected
 * number; the later ones take real cut-ins through start, pause, restart, callback and removal. A
 * parameterised suite then puts the cases from cutinCases() through one full play each. A play is
 * begun with startInFrame, which uses up a frame as count 0, so the next w.frame() is frame 1.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include "CutinCases.h"
#include "CutinWorld.h"
#include "KeyFrames.h"
#include "engine/display/Image.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Grondel.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Lirra.h"
#include "skyhop/screens/parts/animations/Anim_Crash_Quenna.h"
#include "skyhop/screens/parts/animations/Anim_LirraBlockFail.h"
#include "skyhop/screens/parts/animations/Anim_LirraBlockNormal.h"

namespace skyhop::test {
namespace {

using namespace cutin;
using enum Prop;

// Records which hook rows ran at which count.
class Probe : public CutinAnimation {
 public:
  using CutinAnimation::CutinAnimation;
  std::map<int, std::vector<int>> ran;  // hook id → counts

 protected:
  void hook(int id) override { ran[id].push_back(count); }
};

// The element begins visible at opacity 0.1. Rules passed in may name only "a", since compile()
// throws for a name that no element has.
CutinScript oneElement(std::vector<Rule> rules, int lastFrame) {
  CutinScript s;
  s.elements = {{.name = "a", .key = "yellowsplash", .alpha = 0.1, .hidden = false}};
  s.rules = std::move(rules);
  s.lastFrame = lastFrame;
  s.callsBack = true;
  return s.compile();
}

struct Protocol : ::testing::Test {
  CutinWorld w;
};

// Count 0 belongs to atStart() alone, so below(7) gives 1 to 6. between(13, 26) leaves out both
// ends and gives 14 to 25, the range that frames(14, 25) names with both ends in. above(26) runs
// on to the last frame, 28.
TEST_F(Protocol, FirstStepSeesOneAndEachGuardPicksItsFrames) {
  const CutinScript script = oneElement(
      {
          hook(atStart(), 0),
          hook(below(7), 1),
          hook(between(13, 26), 2),
          hook(at(13), 3),
          hook(above(26), 4),
          hook(frames(1, 6), 5),
          hook(frames(14, 25), 6),
      },
      28);
  auto p = w.add<Probe>(script, CutinAnimation::Services::of(*w.sprites, *w.sounds));
  w.startInFrame([&] { p->startAnimation({}); });
  w.frames(40);
  auto span = [](int a, int b) {
    std::vector<int> v;
    for (int i = a; i <= b; ++i) v.push_back(i);
    return v;
  };
  EXPECT_EQ(p->ran[0], std::vector<int>{0});
  EXPECT_EQ(p->ran[1], span(1, 6));
  EXPECT_EQ(p->ran[2], span(14, 25));
  EXPECT_EQ(p->ran[3], std::vector<int>{13});
  EXPECT_EQ(p->ran[4], span(27, 28));
  EXPECT_EQ(p->ran[5], p->ran[1]);
  EXPECT_EQ(p->ran[6], p->ran[2]);
}

// From 0.1, adding -0.25 gives 0 and not -0.15, so the 0.5 of frame 4 shows in full. Frame 5 would
// reach 1.25 and is cut to 1, which lets frame 7 come down to 0.5. Clamping only for display would
// leave frame 4 at 0.
TEST_F(Protocol, OpacityIsClampedAtEveryRow) {
  const CutinScript script = oneElement(
      {
          add(frames(1, 3), "a", Alpha, -0.25),
          add(at(4), "a", Alpha, 0.5),
          add(frames(5, 6), "a", Alpha, 0.75),
          add(at(7), "a", Alpha, -0.5),
      },
      9);
  auto c = w.add<CutinAnimation>(script, CutinAnimation::Services::of(*w.sprites, *w.sounds));
  w.startInFrame([&] { c->startAnimation({}); });
  const std::vector<double> expected = {0, 0, 0, 0.5, 1, 1, 0.5};
  for (size_t f = 0; f < expected.size(); ++f) {
    w.frame();
    EXPECT_DOUBLE_EQ(c->element("a")->alpha(), expected[f]) << "frame " << f + 1;
  }
}

// Between waypoints the value moves by an equal share each frame: 10 at frame 2 to 30 at frame 6
// is 5 a frame, and 100 at frame 9 to 80 at frame 11 is -10. The path hands its function the frame
// count, so Y is 9, 16 and 25 in frames 3 to 5.
TEST_F(Protocol, WaypointTracksStepEvenlyAndHitEveryWaypointExactly) {
  const CutinScript script = oneElement(
      {
          track("a", X, {{2, 10}, {6, 30}, jumpTo(9, 100), {11, 80}}),
          track("a", Rotation, {{1, 0}, {5, 90}}),
          path(frames(3, 5), "a", Y, [](int n) { return n * n; }),
      },
      14);
  auto c = w.add<CutinAnimation>(script, CutinAnimation::Services::of(*w.sprites, *w.sounds));
  w.startInFrame([&] { c->startAnimation({}); });
  // Before its first waypoint a track leaves the start value; before a jump
  // it holds; after its last waypoint it holds.
  const std::vector<double> x = {0, 10, 15, 20, 25, 30, 30, 30, 100, 90, 80, 80};
  const std::vector<double> y = {0, 0, 9, 16, 25, 25, 25};
  for (size_t f = 0; f < x.size(); ++f) {
    w.frame();
    const engine::Node& a = *c->element("a");
    EXPECT_EQ(a.x, x[f]) << "frame " << f + 1;
    if (f < y.size()) {
      EXPECT_EQ(a.y, y[f]) << "frame " << f + 1;
    }
    if (f == 2) {
      EXPECT_NEAR(read(a, Rotation), 45, 1e-12);
    }
    if (f == 4) {
      EXPECT_NEAR(read(a, Rotation), 90, 1e-12);
    }
  }
}

// Both elements get the same start pose and rules, but only "a" is named for mirroring, so "b"
// shows the plain values beside it. Y, rotation and both skews change sign for "a"; X keeps its 7.
TEST_F(Protocol, MirroringTurnsOverTracksPathsAndRowsOfTheNamedElements) {
  CutinScript s;
  s.elements = {{.name = "a", .key = "yellowsplash", .y = 5, .skewX = 3},
                {.name = "b", .key = "yellowsplash", .y = 5, .skewX = 3}};
  for (const char* e : {"a", "b"})
    append(s.rules, {track(e, Y, {{1, 10}, {3, 30}}), add(at(1), e, Rotation, 20), add(at(1), e, X, 7),
                     path(at(4), e, SkewY, [](int n) { return n; })});
  s.lastFrame = 6;
  s.compile();
  const CutinScript m = mirroredVertically(s, {"a"});
  auto c = w.add<CutinAnimation>(m, CutinAnimation::Services::of(*w.sprites, *w.sounds));
  w.startInFrame([&] { c->startAnimation({}); });
  EXPECT_EQ(c->element("a")->y, -5);
  EXPECT_NEAR(read(*c->element("a"), SkewX), -3, 1e-12);
  w.frames(4);
  const engine::Node &a = *c->element("a"), &b = *c->element("b");
  EXPECT_EQ(a.y, -30);
  EXPECT_EQ(b.y, 30);
  EXPECT_NEAR(read(a, Rotation), -20, 1e-12);
  EXPECT_NEAR(read(b, Rotation), 20, 1e-12);
  EXPECT_EQ(a.x, 7);
  EXPECT_NEAR(read(a, SkewY), -4, 1e-12);
  EXPECT_NEAR(read(b, SkewY), 4, 1e-12);
}

// oneElement returns a script that is already compiled, so the bad rules are put in afterwards and
// compile() is called again. The shaking table does compile; it is the constructor that throws,
// once it sees the services.
TEST_F(Protocol, TablesAreCheckedWhenBuilt) {
  CutinScript typo = oneElement({}, 3);
  typo.rules = {add(at(1), "b", X, 1)};
  EXPECT_THROW(typo.compile(), std::logic_error);
  CutinScript backwards = oneElement({}, 3);
  backwards.rules = {track("a", X, {{5, 1}, {2, 0}})};
  EXPECT_THROW(backwards.compile(), std::logic_error);
  // A shake needs the screen shaker, which only the game screen hands over.
  const CutinScript shaking = oneElement({shake(at(2), 10)}, 3);
  EXPECT_THROW(CutinAnimation(shaking, CutinAnimation::Services::of(*w.sprites, *w.sounds)),
               std::logic_error);
}

TEST_F(Protocol, NothingShowsBeforeTheStartAndPivotsComeFromTheTexture) {
  auto lirra = w.add<Anim_Crash_Lirra>(w.gm());
  auto quenna = w.add<Anim_Crash_Quenna>(*w.sprites, *w.sounds);
  auto grondel = w.add<Anim_Crash_Grondel>(*w.sprites, *w.sounds);
  EXPECT_EQ(lirra->numChildren(), 0);
  EXPECT_EQ(lirra->element("through"), nullptr);
  // Lirra hides herself on joining the world and shows herself at the start.
  EXPECT_FALSE(lirra->visible);
  w.frame();
  w.startInFrame([&] {
    lirra->startAnimation({});
    quenna->startAnimation();
    grondel->startAnimation(45, {});
  });
  EXPECT_TRUE(lirra->visible);
  EXPECT_EQ(lirra->numChildren(), 8);

  struct Pivot {
    CutinAnimation* c;
    const char* element;
    const char* key;
    bool feet;
    double imageX, imageY;  // where the image's pivot sits in its holder
  };
  for (const Pivot& p : {Pivot{lirra.get(), "through", "cartoon_through", false, 0, 0},
                         Pivot{lirra.get(), "lirranormal", "lirra_stand", true, 0, 0},
                         Pivot{quenna.get(), "stopSign", "cartoon_stop", false, 0, 0},
                         Pivot{quenna.get(), "quennaCatch", "quenna_catch", true, 0, 0},
                         Pivot{grondel.get(), "grondelDerp", "grondel_stand", true, 0, 13}}) {
    // An element is either the image itself or a holder with the image inside. Standing figures
    // pivot at the middle of the bottom edge, other art at its centre. The offset is checked only
    // inside a holder, because a bare image's x and y are its pose.
    const engine::Image& img = *p.c->image(p.element);
    EXPECT_EQ(img.texture()->name, SpriteManager::lookupName(p.key)) << p.element;
    EXPECT_EQ(img.pivotX, textureWidth(p.key) / 2) << p.element;
    EXPECT_EQ(img.pivotY, p.feet ? textureHeight(p.key) : textureHeight(p.key) / 2) << p.element;
    if (&img != p.c->element(p.element)) {
      EXPECT_EQ(img.x, p.imageX) << p.element;
      EXPECT_EQ(img.y, p.imageY) << p.element;
    }
  }
}

// 45 itself counts as up and 44.99 as down. One cut-in plays all four angles, so the text picture
// must be chosen anew at each start and not kept from the play before.
TEST_F(Protocol, TheGrondelTextTurnsOnTheAngleOf45) {
  auto g = w.add<Anim_Crash_Grondel>(*w.sprites, *w.sounds);
  for (auto [angle, key] : {std::pair{45.0, "cartoon_angleup"}, std::pair{44.99, "cartoon_angledown"},
                            std::pair{80.0, "cartoon_angleup"}, std::pair{10.0, "cartoon_angledown"}}) {
    w.startInFrame([&] { g->startAnimation(angle, {}); });
    EXPECT_EQ(g->image("angleText")->texture()->name, SpriteManager::lookupName(key)) << angle;
    w.frames(36);
    ASSERT_FALSE(g->playing());
  }
}

// This play lasts 28 frames after its start. The callback runs inside the last one and must still
// find all eight elements on a visible parent; when that frame returns, they are gone and the
// count is back to 0.
TEST_F(Protocol, CallbackRunsBeforeTheTakeDownWithTheElementsStillThere) {
  auto lirra = w.add<Anim_Crash_Lirra>(w.gm());
  int calls = 0, childrenSeen = -1;
  bool visibleSeen = false;
  w.startInFrame([&] {
    lirra->startAnimation([&] {
      ++calls;
      childrenSeen = lirra->numChildren();
      visibleSeen = lirra->visible;
    });
  });
  w.frames(27);
  EXPECT_EQ(calls, 0);
  w.frame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(childrenSeen, 8);
  EXPECT_TRUE(visibleSeen);
  EXPECT_EQ(lirra->numChildren(), 0);
  EXPECT_FALSE(lirra->visible);
  EXPECT_FALSE(lirra->playing());
  EXPECT_EQ(lirra->frameCount(), 0);
  w.frames(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(Protocol, ASecondStartPutsTheSetBackInItsFirstPose) {
  auto fail = w.add<Anim_LirraBlockFail>(*w.sprites, *w.sounds);
  w.startInFrame([&] { fail->startAnimation({}); });
  w.frames(8);
  ASSERT_FALSE(fail->playing());
  ASSERT_EQ(fail->numChildren(), 5);  // the last pose stays
  engine::Node* oldBallon = fail->element("ballon");
  EXPECT_NEAR(oldBallon->x, -91.66668, 1e-9);

  oldBallon->scaleY = 3;  // as though some play had left it so
  w.startInFrame([&] { fail->startAnimation({}); });
  EXPECT_EQ(fail->numChildren(), 5);
  // Elements are looked up again after the restart, because a start may replace the nodes and
  // oldBallon would then dangle.
  EXPECT_EQ(fail->element("ballon")->x, -125);
  EXPECT_EQ(fail->element("ballon")->scaleY, 1);
  EXPECT_FALSE(fail->element("ballon")->visible);
  EXPECT_TRUE(fail->element("lirra1")->visible);
  EXPECT_EQ(fail->element("lirra1")->x, -325);
  w.frames(8);
  EXPECT_NEAR(fail->element("ballon")->x, -91.66668, 1e-9);
}

// Owners wait for the end; a start in mid-play still leaves one play, from
// the beginning, with one step a frame and the newest callback.
TEST_F(Protocol, AStartInMidPlayBeginsAgainWithOneStep) {
  auto block = w.add<Anim_LirraBlockNormal>(*w.sprites, *w.sounds);
  int first = 0, second = 0;
  w.startInFrame([&] { block->startAnimation([&] { ++first; }); });
  // Ten of the 17 frames. Had the first play gone on, it would end 7 frames after the restart; the
  // new one must still be playing after 16 and end with the next.
  w.frames(10);
  w.startInFrame([&] { block->startAnimation([&] { ++second; }); });
  EXPECT_EQ(block->numChildren(), 6);
  w.frame();
  EXPECT_EQ(block->frameCount(), 1);
  w.frames(15);
  EXPECT_TRUE(block->playing());
  w.frame();
  EXPECT_FALSE(block->playing());
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(block->numChildren(), 0);
}

// The block moves 57.4 a frame from -250, so it stands at -20.4 in frame 4 and at 37 in frame 5.
// The 20 paused frames outnumber the 13 still to play, so a pause that did not hold would show as
// an ended play.
TEST_F(Protocol, APausedBlockHoldsItsFrameAndGoesOnFromTheNext) {
  auto block = w.add<Anim_LirraBlockNormal>(*w.sprites, *w.sounds);
  int calls = 0;
  w.startInFrame([&] { block->startAnimation([&] { ++calls; }); });
  w.frames(4);
  block->pause = true;
  const double x = block->element("block")->x;
  EXPECT_NEAR(x, -250 + 4 * 57.4, 1e-9);
  w.frames(20);
  EXPECT_EQ(block->frameCount(), 4);
  EXPECT_EQ(block->element("block")->x, x);
  block->pause = false;
  w.frame();
  EXPECT_EQ(block->frameCount(), 5);
  EXPECT_NEAR(block->element("block")->x, 37, 1e-9);
  w.frames(11);
  EXPECT_EQ(calls, 0);
  w.frame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(block->numChildren(), 0);
}

// The owner drops its cut-in from inside the completion callback; the
// take-down that follows must not touch freed memory (run under ASan).
TEST_F(Protocol, TheCallbackMayDropTheCutinFromTheWorld) {
  auto block = w.add<Anim_LirraBlockNormal>(*w.sprites, *w.sounds);
  // Watches the cut-in without owning it. The callback captures the handle by reference for the
  // same reason: a copy stored in the cut-in's own callback could keep it alive after the world
  // and the test let go.
  std::weak_ptr<CutinAnimation> weak = block;
  w.startInFrame([&] {
    block->startAnimation([&] {
      block->removeFromParent();
      block.reset();
    });
  });
  w.frames(17);
  EXPECT_EQ(block, nullptr);
  EXPECT_TRUE(weak.expired());
}

// The cut-in is dropped at frame 10 of 28. The 30 frames that follow run past the point where its
// end would have come, so a step that was still registered would show as a call.
TEST_F(Protocol, AWorldTornDownMidPlayStopsWithoutItsCallback) {
  auto lirra = w.add<Anim_Crash_Lirra>(w.gm());
  int calls = 0;
  w.startInFrame([&] { lirra->startAnimation([&] { ++calls; }); });
  w.frames(10);
  w.world->removeChildren();
  lirra->dispose();
  lirra.reset();
  w.frames(30);
  EXPECT_EQ(calls, 0);
}

// Every cut-in: its sounds and shake at their frames and nowhere else, its end
// at its last frame and the end sequence of its kind, and no change to the flight.
class EveryCutin : public ::testing::TestWithParam<CutinCase> {
 protected:
  CutinWorld w;
};

// The flight values are set to four different numbers before the play, so that a cut-in writing to
// one of them shows at the end. childrenAtCall starts at -1, which no child count can equal.
TEST_P(EveryCutin, PlaysItsSoundsAndEndsAsItsKindDoes) {
  const CutinCase& k = GetParam();
  GameManager& gm = w.gm();
  gm.setVX(3.5);
  gm.setVY(-1.25);
  gm.setPX(40);
  gm.setPY(2);
  auto c = k.make(w);
  int calls = 0, childrenAtCall = -1;
  w.startInFrame([&] {
    k.start(*c, [&] {
      ++calls;
      childrenAtCall = c->numChildren();
    });
  });
  const int built = c->numChildren();
  EXPECT_EQ(built, static_cast<int>(c->script().elements.size()));
  for (int f = 1; f <= k.lastFrame; ++f) {
    EXPECT_TRUE(c->playing()) << "frame " << f;
    w.frame();
    // A shakeFrame of 0 means no shake, and then each frame must be still. Frames after a shake
    // are not checked, because the shaking may outlast the frame that began it.
    if (f == k.shakeFrame) {
      EXPECT_TRUE(w.shaker->shaking()) << "frame " << f;
      EXPECT_EQ(w.shaker->amount, 10);
    } else if (k.shakeFrame == 0 || f < k.shakeFrame) {
      EXPECT_FALSE(w.shaker->shaking()) << "frame " << f;
    }
  }
  EXPECT_FALSE(c->playing());
  EXPECT_EQ(c->frameCount(), 0);
  EXPECT_EQ(calls, k.callsBack ? 1 : 0);
  if (k.callsBack) {
    EXPECT_EQ(childrenAtCall, built);
  }
  EXPECT_EQ(c->numChildren(), k.poseStays ? built : 0);
  // Three frames are played beyond the end before the trace is read, so a late sound is caught.
  // Frames with no entry in the case must be silent; frame 0 is the start itself.
  w.frames(3);
  for (int f = 0; f <= k.lastFrame + 3; ++f) {
    auto it = k.sounds.find(f);
    EXPECT_EQ(w.soundsAt(f), it == k.sounds.end() ? std::vector<std::string>{} : it->second) << "frame " << f;
  }
  EXPECT_EQ(gm.getVX(), 3.5);
  EXPECT_EQ(gm.getVY(), -1.25);
  EXPECT_EQ(gm.getPX(), 40);
  EXPECT_EQ(gm.getPY(), 2);
}

// The case name becomes part of the test name, so it must be unique among the cases.
INSTANTIATE_TEST_SUITE_P(Cutins, EveryCutin, ::testing::ValuesIn(cutinCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace skyhop::test
