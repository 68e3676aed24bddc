/*
 * Moves the scenery with moveIt(offset, scale, changed) and checks where the mountains, bushes and
 * rail come to stand. Each strip turns the offset into a position by its own rule and wraps after
 * a period that the tests read from its layer. Bushes and rail keep their zoom between calls, so a
 * table row with changed false depends on the row before it.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "SceneryFixture.h"
#include "skyhop/screens/parts/background/Back_Mountains.h"
#include "skyhop/screens/parts/background/Back_Rail.h"
#include "skyhop/screens/parts/background/Back_Trees.h"
#include "skyhop/screens/parts/background/Background.h"

namespace skyhop {
namespace {

class Scenery : public SceneryFixture {
 protected:
  Scenery() { stage->addChild(bg); }

  std::shared_ptr<Background> bg = engine::make<Background>(sprites());
  // These references are bound through bg, so bg has to stay declared above them: members are
  // initialised in order of declaration.
  engine::Node& mountains = *bg->back_Mountains->mountains;
  engine::Node& trees = *bg->back_Trees->trees;
  engine::Node& rails = *bg->back_Rail->rails;
};

// moveIt sets a strip's zoom to its scale / 100, so a scale of 1 would give 0.01; a scaleX of 1
// shows that no zoom has been applied yet.
TEST_F(Scenery, PlacedButNotZoomedAtConstruction) {
  EXPECT_EQ(rails.scaleX, 1);
  EXPECT_EQ(rails.x, 0.75);
  EXPECT_EQ(trees.scaleX, 1);
  EXPECT_EQ(bg->back_Trees->scale, 1);
  EXPECT_EQ(trees.x, 0.005);
  EXPECT_EQ(mountains.x, 0);
}

TEST_F(Scenery, MountainsStepOneUnitPer300RoundingDown) {
  const double period = bg->back_Mountains->mountWidth;
  struct Case {
    double offset, x;
  };
  // The position is the offset / 300 rounded down, so -1 already gives -1 and -301 gives -2. At
  // -300 * period it would be a whole period to the left and wraps to 0.
  for (Case c : std::vector<Case>{{0, 0},
                                  {-1, -1},
                                  {-300, -1},
                                  {-301, -2},
                                  {-600, -2},
                                  {-601, -3},
                                  {-300 * (period - 1), -(period - 1)},
                                  {-300 * period, 0}}) {
    // Whatever the zoom, the mountains keep their size.
    bg->moveIt(c.offset, 20, true);
    EXPECT_EQ(mountains.x, c.x) << c.offset;
    EXPECT_EQ(mountains.scaleX, 1);
  }
}

TEST_F(Scenery, RailMovesAndZoomsWithTheGround) {
  const double W = bg->back_Rail->railWidth;
  struct Case {
    double offset, scale;
    bool changed;
    double x, stripScale;
  };
  // The position is the wrapped offset times scale / 100: -150 at 20 gives -30, and a whole width
  // more gives the same.
  for (Case c : std::vector<Case>{{-W, 50, true, 0, 0.5},
                                  {-W / 2, 50, false, -W / 4, 0.5},
                                  {-150, 20, true, -30, 0.2},
                                  {-W - 150, 20, false, -30, 0.2},
                                  // a new scale not flagged as changed: the strip keeps
                                  // its zoom but the position uses the new scale
                                  {-150, 75, false, -112.5, 0.2}}) {
    bg->moveIt(c.offset, c.scale, c.changed);
    EXPECT_DOUBLE_EQ(rails.x, c.x) << c.offset << " at " << c.scale;
    EXPECT_DOUBLE_EQ(rails.scaleX, c.stripScale);
    EXPECT_DOUBLE_EQ(rails.scaleY, c.stripScale);
  }
}

TEST_F(Scenery, BushesZoomByTheirOwnLawOnlyWhenTheScaleChanged) {
  const double period = bg->back_Trees->mountWidth;
  struct Case {
    double scale;
    bool changed;
    double zoom;
  };
  // The three zooms fit 200 * scale / (scale + 100): 50 gives 10000 / 150, or 66.7. In the last
  // row the bushes keep the zoom of 20 for their position too, whereas the rail places itself by
  // the new scale.
  for (Case c : std::vector<Case>{
           {75, true, 600.0 / 7}, {50, true, 200.0 / 3}, {20, true, 100.0 / 3}, {75, false, 100.0 / 3}}) {
    bg->moveIt(-100, c.scale, c.changed);
    EXPECT_DOUBLE_EQ(bg->back_Trees->scale, c.zoom) << c.scale;
    EXPECT_DOUBLE_EQ(trees.scaleX, c.zoom / 100);
    EXPECT_DOUBLE_EQ(trees.scaleY, c.zoom / 100);
    // Half speed, in the layer's own zoom.
    EXPECT_DOUBLE_EQ(trees.x, -50 * c.zoom / 100);
  }
  // At half speed, two periods of offset move the strip by one, which wraps to 0.
  bg->moveIt(-2 * period, 20, false);
  EXPECT_EQ(trees.x, 0);
}

// The art must cover the stage with its tiles at both ends of the zoom and of
// each strip's wrap, with no gap between neighbouring copies.
TEST_F(Scenery, TilesOfTheBakedArtCoverTheStage) {
  const double mountPeriod = bg->back_Mountains->mountWidth;
  const double bushPeriod = bg->back_Trees->mountWidth;
  const double railPeriod = bg->back_Rail->railWidth;
  const double eps = 1e-9;
  // Apart from 0 and the last value, these stop just short of a wrap, where a strip is furthest
  // left and its right end is closest to leaving the stage bare.
  const std::vector<double> offsets = {
      0, -1e-3, -(railPeriod - 1e-3), -(2 * bushPeriod - 1e-3), -300 * (mountPeriod - 1), -12345.678};
  for (double scale : {20.0, 75.0}) {
    for (double offset : offsets) {
      bg->moveIt(offset, scale, true);
      const std::pair<const char*, engine::Node*> strips[] = {
          {"Berg", &mountains}, {"Bosje", &trees}, {"Vangrail", &rails}};
      for (auto [key, strip] : strips) {
        SCOPED_TRACE(testing::Message() << key << " at offset " << offset << ", scale " << scale);
        const engine::Rect all = strip->bounds(nullptr);
        EXPECT_LE(all.x, eps);
        EXPECT_GE(all.x + all.width, 700 - eps);
        // Neighbouring copies may overlap but not part. This relies on the children being in order
        // from left to right.
        for (int i = 1; i < strip->numChildren(); ++i) {
          const engine::Rect before = strip->childAt(i - 1)->bounds(nullptr);
          const engine::Rect next = strip->childAt(i)->bounds(nullptr);
          EXPECT_LE(next.x, before.x + before.width + eps) << "gap before copy " << i;
        }
      }
    }
  }
  const engine::Rect sky = bg->back_Sky->bounds(nullptr);
  EXPECT_EQ(sky.x, 0);
  EXPECT_EQ(sky.y, 0);
  EXPECT_GE(sky.width, 700);
  EXPECT_GE(sky.height, 400);
}

}  // namespace
}  // namespace skyhop
