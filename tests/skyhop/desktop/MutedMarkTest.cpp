/*
 * Checks the placing of the muted mark as plain geometry over several window shapes, then its
 * visibility in a running game. The first test works out the stage rectangle with fitViewport and
 * hands it to place, so both get the same window size and density. The second finds the mark in
 * the host's overlay and follows that one node through mute changes and a new game screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesktopGame.h"
#include "engine/app/KeyTouches.h"
#include "skyhop/MutedMark.h"
#include "skyhop/Skyhop.h"

namespace skyhop::test {
namespace {

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
  // The comparisons are strict: rectangles that merely share an edge do not overlap, so a mark
  // flush with the stage counts as off it.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// In the corner, inside the window, and off the stage wherever the window
// leaves a strip wide enough for the smallest mark.
TEST(MutedMark, SitsInTheCornerOutsideTheStage) {
  struct Case {
    const char* what;
    double W, H;
    int lv;
    double density;
    bool offStage;
    double side;
  };
  const std::vector<Case> cases = {
      {"banner strip below the stage", 1280, 720, 0, 160, true, MutedMark::kSidePoints},
      {"a dense screen: points, not pixels", 2560, 1440, 0, 320, true, 2 * MutedMark::kSidePoints},
      {"letterbox below a centred stage", 800, 600, 1, 160, true, MutedMark::kSidePoints},
      {"bars beside a wide window", 1600, 400, 1, 160, true, MutedMark::kSidePoints},
      {"a narrow strip: a smaller mark", 700, 460, 1, 160, true, 18},
      {"no room at all: the smallest mark, over the stage", 1400, 800, 1, 160, false,
       MutedMark::kSmallestSide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::Rect stage = Skyhop::fitViewport(c.W, c.H, c.lv, Skyhop::kBannerPoints * c.density / 160);
    const engine::Rect r = MutedMark::place(c.W, c.H, stage, c.density);
    // Points become pixels by density / 160: at 320 the margin doubles, just as the expected side
    // does in the dense case.
    const double margin = MutedMark::kMarginPoints * c.density / 160;
    EXPECT_DOUBLE_EQ(r.width, c.side);
    EXPECT_DOUBLE_EQ(r.height, c.side);
    EXPECT_DOUBLE_EQ(r.x + r.width, c.W - margin);
    EXPECT_DOUBLE_EQ(r.y + r.height, c.H - margin);
    EXPECT_EQ(!overlaps(r, stage), c.offStage);
  }
}

TEST(MutedMark, ShowsWhileTheSoundIsMuted) {
  DesktopGame g;
  engine::Node* mark = engine::KeyTouches::findNamed(g.h.host.overlay(), "mutedMark");
  ASSERT_NE(mark, nullptr);
  EXPECT_FALSE(mark->visible);
  for (bool muted : {true, false, true}) {
    g.h.host.muted = muted;
    g.h.host.onMuteChange();
    EXPECT_EQ(mark->visible, muted);
  }
  g.toGauge();
  EXPECT_TRUE(mark->visible) << "through a new game screen";
}

}  // namespace
}  // namespace skyhop::test
