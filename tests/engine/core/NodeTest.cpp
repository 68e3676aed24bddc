#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "AllocationCounter.h"
#include "engine/core/Node.h"
#include "engine/core/Stage.h"

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;

// A node with a fixed content box, like an image of a given size.
class Box : public Node {
 public:
  Box(double w, double h) : w_(w), h_(h) {}
  std::optional<Rect> contentRect() const override { return Rect{0, 0, w_, h_}; }

 private:
  double w_, h_;
};

void expectNear(Point p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

TEST(NodeTransform, CornersOfRotatedSkewedScaledPivotedImage) {
  struct Case {
    const char* what;
    double rot, skewX, skewY, sx, sy, pivX, pivY;
    Point corners[4];  // (0,0), (w,0), (0,h), (w,h) of a 100 x 50 box at (200, 100)
  };
  const Case cases[] = {
      {"plain", 0, 0, 0, 1, 1, 0, 0, {{200, 100}, {300, 100}, {200, 150}, {300, 150}}},
      {"pivot centre", 0, 0, 0, 1, 1, 50, 25, {{150, 75}, {250, 75}, {150, 125}, {250, 125}}},
      {"scaled", 0, 0, 0, 2, 0.5, 0, 0, {{200, 100}, {400, 100}, {200, 125}, {400, 125}}},
      // Positive rotation turns clockwise on screen: the x axis points down.
      {"rotated 90", kPi / 2, 0, 0, 1, 1, 0, 0, {{200, 100}, {200, 200}, {150, 100}, {150, 200}}},
      {"rotated about pivot", kPi, 0, 0, 1, 1, 50, 25, {{250, 125}, {150, 125}, {250, 75}, {150, 75}}},
      // skewX tilts the y axis: it leans left by 45 degrees from the downward vertical.
      {"skewX 45",
       0,
       kPi / 4,
       0,
       1,
       1,
       0,
       0,
       {{200, 100},
        {300, 100},
        {200 - 50 * std::sqrt(0.5), 100 + 50 * std::sqrt(0.5)},
        {300 - 50 * std::sqrt(0.5), 100 + 50 * std::sqrt(0.5)}}},
      // skewY tilts the x axis downwards.
      {"skewY 90 scaled", 0, 0, kPi / 2, 0.5, 1, 0, 0, {{200, 100}, {200, 150}, {200, 150}, {200, 200}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Box b(100, 50);
    b.x = 200;
    b.y = 100;
    b.rotation = c.rot;
    b.skewX = c.skewX;
    b.skewY = c.skewY;
    b.scaleX = c.sx;
    b.scaleY = c.sy;
    b.pivotX = c.pivX;
    b.pivotY = c.pivY;
    const Matrix m = b.transformationMatrix();
    expectNear(m.apply(0, 0), c.corners[0].x, c.corners[0].y);
    expectNear(m.apply(100, 0), c.corners[1].x, c.corners[1].y);
    expectNear(m.apply(0, 50), c.corners[2].x, c.corners[2].y);
    expectNear(m.apply(100, 50), c.corners[3].x, c.corners[3].y);
  }
}

TEST(NodeTransform, EqualSkewsActAsRotation) {
  Box a(10, 10), b(10, 10);
  a.skewX = a.skewY = 0.3;
  a.rotation = 0.2;
  b.rotation = 0.5;
  const Matrix ma = a.transformationMatrix(), mb = b.transformationMatrix();
  EXPECT_NEAR(ma.a, mb.a, 1e-12);
  EXPECT_NEAR(ma.b, mb.b, 1e-12);
  EXPECT_NEAR(ma.c, mb.c, 1e-12);
  EXPECT_NEAR(ma.d, mb.d, 1e-12);
}

TEST(NodeAlpha, ClampedWhenSet) {
  Node n;
  const std::pair<double, double> cases[] = {{0.5, 0.5}, {-0.2, 0}, {1.7, 1}, {1, 1}, {NAN, 0}};
  for (auto [in, out] : cases) {
    n.setAlpha(in);
    EXPECT_EQ(n.alpha(), out) << in;
  }
  // Formulas add to the clamped value, not to what was asked.
  n.setAlpha(3);
  n.setAlpha(n.alpha() - 0.25);
  EXPECT_EQ(n.alpha(), 0.75);
}

TEST(NodeBounds, NestedContainers) {
  auto root = make<Node>();
  auto mid = make<Node>();
  auto box = make<Box>(10, 20);
  auto box2 = make<Box>(5, 5);
  root->addChild(mid);
  mid->addChild(box);
  mid->addChild(box2);
  mid->x = 100;
  mid->y = 50;
  mid->scaleX = 2;
  box->x = -5;
  box2->x = 20;
  box2->y = 30;
  const Rect own = mid->ownBounds();
  EXPECT_DOUBLE_EQ(own.x, -5);
  EXPECT_DOUBLE_EQ(own.y, 0);
  EXPECT_DOUBLE_EQ(own.width, 30);
  EXPECT_DOUBLE_EQ(own.height, 35);
  const Rect inParent = mid->boundsInParent();
  EXPECT_DOUBLE_EQ(inParent.x, 90);
  EXPECT_DOUBLE_EQ(inParent.y, 50);
  EXPECT_DOUBLE_EQ(inParent.width, 60);
  EXPECT_DOUBLE_EQ(inParent.height, 35);
  // Bounds of a child in a sibling's frame go through the common root.
  const Rect b2inBox = box2->bounds(box.get());
  EXPECT_DOUBLE_EQ(b2inBox.x, 25);
  EXPECT_DOUBLE_EQ(b2inBox.y, 30);
}

TEST(NodeTree, ReparentingMovesAndKeepsOrder) {
  auto a = make<Node>(), b = make<Node>(), c = make<Node>(), d = make<Node>();
  a->addChild(c);
  a->addChild(d);
  b->addChild(c);
  EXPECT_EQ(a->numChildren(), 1);
  EXPECT_EQ(c->parent(), b.get());
  a->addChildAt(c, 0);
  EXPECT_EQ(a->childAt(0), c);
  EXPECT_EQ(a->childAt(1), d);
  // A node cannot become its own ancestor.
  c->addChild(a);
  EXPECT_EQ(a->parent(), nullptr);
}

// A cut-in's elements put on the stage and taken off again every time it
// plays, their handlers run and the release pool emptied between frames:
// once warm, nothing of that allocates.
TEST(NodeTree, JoiningAndLeavingTheStageAllocatesNothingOnceWarm) {
  auto stage = make<Stage>(Size{700, 400});
  stage->attach();
  auto cutin = make<Node>();
  auto inner = make<Node>();
  auto leaf = make<Node>();
  inner->addChild(leaf);
  cutin->addChild(inner);
  int joined = 0;
  auto hook = inner->onAddedToStage([&] { ++joined; });
  auto playOnce = [&] {
    stage->addChild(cutin);
    cutin->removeFromParent();
    stage->drainReleasePool();
  };
  playOnce();
  playOnce();
  const long before = test::allocations();
  for (int i = 0; i < 10; ++i) playOnce();
  EXPECT_EQ(test::allocations() - before, 0);
  EXPECT_EQ(joined, 1) << "the one-shot handler ran once";
  EXPECT_FALSE(leaf->onStage());
}

}  // namespace
}  // namespace engine
