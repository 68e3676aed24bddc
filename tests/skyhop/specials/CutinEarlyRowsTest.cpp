#include <gtest/gtest.h>

#include "SpecialWorld.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/animations/CutinAnimation.h"

namespace skyhop::test {
namespace {

using namespace cutin;
using enum Prop;

// Rows of a mover that works before the counter advances: they run ahead of
// the frame's other rows, their guards and tracks name frame numbers, and a
// path there reads the previous count.
TEST(CutinEarlyRows, RunFirstAndSeeThePreviousCount) {
  CutinScript s;
  s.elements = {{.name = "e", .key = "morv_fubar", .hidden = false}};
  s.rules = early({
      path(frames(1, 3), "e", Y, [](int k) { return 10.0 * k; }),
      set(at(2), "e", X, 5),
      track("e", ScaleX, {{2, 2}, {4, 4}}),
  });
  append(s.rules, {add(at(2), "e", X, 1), path(frames(1, 3), "e", ScaleY, [](int n) { return 1.0 * n; })});
  s.lastFrame = 5;
  s.compile();

  SpecialWorld w;
  auto c = engine::make<CutinAnimation>(s, CutinAnimation::Services::of(w.gm()));
  w.gm().addChild(c);
  c->startAnimation({});
  struct Expect {
    double x, y, scaleX, scaleY;
  };
  const Expect expected[] = {{0, 0, 1, 1}, {6, 10, 2, 2}, {6, 20, 3, 3}, {6, 20, 4, 3}};
  for (const Expect& e : expected) {
    w.frame();
    const engine::Node& n = *c->element("e");
    EXPECT_EQ(n.x, e.x) << c->frameCount();
    EXPECT_EQ(n.y, e.y) << c->frameCount();
    EXPECT_EQ(n.scaleX, e.scaleX) << c->frameCount();
    EXPECT_EQ(n.scaleY, e.scaleY) << c->frameCount();
  }
}

}  // namespace
}  // namespace skyhop::test
