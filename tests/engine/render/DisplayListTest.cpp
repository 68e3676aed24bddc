#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Stage.h"
#include "engine/render/DisplayList.h"

namespace engine {
namespace {

// root { a { a1, a2 }, b { b1 }, c }
struct Tree {
  std::shared_ptr<Stage> root = make<Stage>(Size{100, 100});
  NodePtr a = named("a"), a1 = named("a1"), a2 = named("a2"), b = named("b"), b1 = named("b1"),
          c = named("c");
  Tree() {
    root->attach();
    root->name = "root";
    a->addChild(a1);
    a->addChild(a2);
    b->addChild(b1);
    root->addChild(a);
    root->addChild(b);
    root->addChild(c);
  }
  static NodePtr named(const char* name) {
    auto n = make<Node>();
    n->name = name;
    return n;
  }
};

std::string drawn(DisplayList& list) {
  std::string out;
  list.forEachShown(
      Matrix{}, [](size_t, const DisplayList::Entry&) {},
      [&](size_t, const DisplayList::Entry& e, const Matrix&, double) { out += e.node->name + " "; });
  return out;
}

struct ShapeCase {
  const char* name;
  std::function<void(Tree&)> change;
  const char* order;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class DisplayListShape : public testing::TestWithParam<ShapeCase> {};

// Every change of shape between two frames is drawn in the next; a frame
// with none reuses the list.
TEST_P(DisplayListShape, FollowsEveryChangeOfShape) {
  Tree t;
  DisplayList list;
  ASSERT_TRUE(list.update(*t.root));
  EXPECT_EQ(drawn(list), "root a a1 a2 b b1 c ");
  EXPECT_FALSE(list.update(*t.root));
  GetParam().change(t);
  EXPECT_TRUE(list.update(*t.root));
  EXPECT_EQ(drawn(list), GetParam().order);
  EXPECT_FALSE(list.update(*t.root));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayListShape,
    testing::Values(
        ShapeCase{"added", [](Tree& t) { t.b1->addChild(Tree::named("new")); }, "root a a1 a2 b b1 new c "},
        ShapeCase{"addedOffTheTreeThenJoined",
                  [](Tree& t) {
                    auto n = Tree::named("new");
                    n->addChild(Tree::named("inner"));
                    t.a->addChildAt(n, 0);
                  },
                  "root a new inner a1 a2 b b1 c "},
        ShapeCase{"removed", [](Tree& t) { t.a->removeFromParent(); }, "root b b1 c "},
        ShapeCase{"moved", [](Tree& t) { t.root->setChildIndex(t.c, 0); }, "root c a a1 a2 b b1 "},
        ShapeCase{"reparented", [](Tree& t) { t.c->addChild(t.a1); }, "root a a2 b b1 c a1 "},
        ShapeCase{"emptied", [](Tree& t) { t.root->removeChildren(); }, "root "}),
    [](const auto& info) { return std::string(info.param.name); });

// A hidden or fully transparent node's whole subtree is skipped, and only
// that: the walk goes on with its next sibling.
TEST(DisplayList, HiddenSkipsItsSubtreeOnly) {
  Tree t;
  DisplayList list;
  list.update(*t.root);
  t.a->visible = false;
  EXPECT_EQ(drawn(list), "root b b1 c ");
  t.a->visible = true;
  t.b->setAlpha(0);
  EXPECT_EQ(drawn(list), "root a a1 a2 c ");
  t.b->setAlpha(1);
  t.b1->visible = false;
  EXPECT_EQ(drawn(list), "root a a1 a2 b c ");
}

// Transforms and opacities multiply down from the root, siblings each from
// their own parent.
TEST(DisplayList, TransformAndOpacityMultiplyDown) {
  Tree t;
  t.root->x = 1;
  t.a->x = 10;
  t.a->setAlpha(0.5);
  t.a2->setScale(2);
  t.a2->x = 3;
  t.a2->setAlpha(0.5);
  t.b->y = 7;
  DisplayList list;
  list.update(*t.root);
  std::vector<Point> origins;
  std::vector<double> alphas;
  list.forEachShown(
      Matrix{2, 0, 0, 2, 0, 0}, [](size_t, const DisplayList::Entry&) {},
      [&](size_t, const DisplayList::Entry&, const Matrix& m, double alpha) {
        origins.push_back(m.apply(1, 0));
        alphas.push_back(alpha);
      });
  // root a a1 a2 b b1 c, each at its own x = 1 in target pixels
  const std::vector<double> xs{4, 24, 24, 32, 4, 4, 4}, ys{0, 0, 0, 0, 14, 14, 0};
  const std::vector<double> as{1, 0.5, 0.5, 0.25, 1, 1, 1};
  ASSERT_EQ(origins.size(), xs.size());
  for (size_t i = 0; i < xs.size(); ++i) {
    EXPECT_DOUBLE_EQ(origins[i].x, xs[i]) << i;
    EXPECT_DOUBLE_EQ(origins[i].y, ys[i]) << i;
    EXPECT_DOUBLE_EQ(alphas[i], as[i]) << i;
  }
}

// A root gone and another made in its place is never taken for the old one.
TEST(DisplayList, NewRootAtTheSameAddressIsReadAgain) {
  DisplayList list;
  alignas(Stage) unsigned char room[sizeof(Stage)];
  auto* first = new (room) Stage(Size{10, 10});
  first->addChild(Tree::named("old"));
  list.update(*first);
  first->~Stage();
  auto* second = new (room) Stage(Size{10, 10});
  second->addChild(Tree::named("new"));
  EXPECT_TRUE(list.update(*second));
  EXPECT_EQ(list.entries().size(), 2u);
  EXPECT_EQ(list.entries()[1].node->name, "new");
  second->~Stage();
}

}  // namespace
}  // namespace engine
