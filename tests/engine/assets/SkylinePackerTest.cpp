/*
 * Checks where the skyline packer puts pictures, judging the finished packing by its geometry
 * instead of by expected coordinates. One parameterised test holds the general rules for many
 * lists of sizes; the others cover the number of pages, the reserved cell and the size limit.
 * Places come back in the order of the sizes given, and the reserved cells in the order of the
 * pages, which is how the tests match them up.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <tuple>

#include "SkylinePacker.h"

namespace atlaspack {
namespace {

struct PackCase {
  const char* label;
  std::vector<Size> sizes;
  int maxSize;
  int padding;
  // Left at 0x0 when a case asks for no reserved cell.
  Size reserve{};
};

void PrintTo(const PackCase& c, std::ostream* os) { *os << c.label; }

// Both bounds are included. The fixed seed gives the same list on each call, so separate tests can
// pack the same pictures.
std::vector<Size> randomSizes(int n, int lo, int hi, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> d(lo, hi);
  std::vector<Size> out;
  for (int i = 0; i < n; ++i) out.push_back({d(rng), d(rng)});
  return out;
}

class PackerGeometry : public ::testing::TestWithParam<PackCase> {};

// Every cell, padding included, lies inside its page and overlaps no other;
// so does a reserved cell asked for.
TEST_P(PackerGeometry, NoOverlapInsidePage) {
  const auto& c = GetParam();
  const Packing p = SkylinePacker(c.maxSize, c.padding, c.reserve).pack(c.sizes);
  // Both counts are asserted because the code below matches the lists by index.
  ASSERT_EQ(p.places.size(), c.sizes.size());
  ASSERT_EQ(p.reserved.size(), p.pages.size());
  for (const auto& page : p.pages) {
    EXPECT_LE(page.w, c.maxSize);
    EXPECT_LE(page.h, c.maxSize);
  }
  // Copies, so that reserved cells can be added and checked by the same loop as the pictures.
  std::vector<Placement> cells = p.places;
  std::vector<Size> sizes = c.sizes;
  for (const Placement& r : p.reserved) {
    // Page -1 means this page has no reserved cell. Any other value is an error when the case
    // asked for none, which the next check catches.
    if (r.page < 0) continue;
    EXPECT_GT(c.reserve.w, 0);
    cells.push_back(r);
    sizes.push_back(c.reserve);
  }
  const int pad = c.padding;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const auto& a = cells[i];
    ASSERT_LT(a.page, static_cast<int>(p.pages.size()));
    // A place is the corner of the picture itself, and its padding lies outside that. A 60-pixel
    // picture in a page of 64 with padding 2 must sit at 2: its cell runs from 2 - 2 = 0 to 2 + 60
    // + 2 = 64.
    EXPECT_GE(a.x - pad, 0) << i;
    EXPECT_GE(a.y - pad, 0) << i;
    EXPECT_LE(a.x + sizes[i].w + pad, p.pages[a.page].w) << i;
    EXPECT_LE(a.y + sizes[i].h + pad, p.pages[a.page].h) << i;
    for (std::size_t j = i + 1; j < cells.size(); ++j) {
      const auto& b = cells[j];
      if (a.page != b.page) continue;
      // Cells may touch but not overlap, so neighbouring pictures are at least twice the padding
      // apart. With padding 2, a picture 10 wide at x 2 has a cell ending at 14, and the next one
      // beside it starts at 16 or later.
      const bool apart = a.x + sizes[i].w + pad <= b.x - pad || b.x + sizes[j].w + pad <= a.x - pad ||
                         a.y + sizes[i].h + pad <= b.y - pad || b.y + sizes[j].h + pad <= a.y - pad;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
  }
}

// In overflows_to_pages the smallest cell is 104, so a 512 page takes at most 4 x 4 of them and 60
// pictures need several pages. The two cases with a reserved cell repeat the sizes of the ones
// without.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PackerGeometry,
    ::testing::Values(PackCase{"one", {{10, 10}}, 64, 2}, PackCase{"exactly_a_page", {{60, 60}}, 64, 2},
                      PackCase{"equal_squares", std::vector<Size>(80, {200, 200}), 4096, 2},
                      PackCase{"thin_and_tall", {{1, 500}, {500, 1}, {1, 1}, {300, 2}, {2, 300}}, 1024, 2},
                      PackCase{"random_mixed", randomSizes(120, 4, 700, 7), 4096, 2},
                      PackCase{"overflows_to_pages", randomSizes(60, 100, 300, 3), 512, 2},
                      PackCase{"no_padding", randomSizes(50, 1, 90, 11), 256, 0},
                      PackCase{"reserved_on_each_page", randomSizes(60, 100, 300, 3), 512, 2, {4, 4}},
                      PackCase{"reserved_unpadded", randomSizes(50, 1, 90, 11), 256, 0, {4, 4}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Packer, OverflowOpensMorePages) {
  // Ten pictures fill two pages with four each and leave two for a third.
  const Packing p = SkylinePacker(256, 2).pack(std::vector<Size>(10, {120, 120}));
  EXPECT_EQ(p.pages.size(), 3u);  // a 256 page holds 2 x 2 cells of 124
}

// The reserved cell goes into the room the pictures leave: they lie where
// they would without it, and a page they fill goes without one.
TEST(Packer, ReservedCellMovesNoPicture) {
  const std::vector<Size> sizes = randomSizes(60, 100, 300, 3);
  const Packing plain = SkylinePacker(512, 2).pack(sizes);
  const Packing reserved = SkylinePacker(512, 2, {4, 4}).pack(sizes);
  ASSERT_EQ(reserved.places.size(), plain.places.size());
  for (std::size_t i = 0; i < sizes.size(); ++i)
    EXPECT_EQ(std::tie(reserved.places[i].page, reserved.places[i].x, reserved.places[i].y),
              std::tie(plain.places[i].page, plain.places[i].x, plain.places[i].y))
        << i;

  // The picture and its padding take all 64 pixels both ways. The page still has its entry in
  // reserved, marked -1, and no extra page is opened for the cell.
  const Packing full = SkylinePacker(64, 2, {4, 4}).pack({{60, 60}});
  ASSERT_EQ(full.reserved.size(), 1u);
  EXPECT_EQ(full.reserved[0].page, -1);
}

TEST(Packer, RejectsPictureLargerThanPage) {
  // Padding counts on both sides: 4093 + 4 is 4097, one too many, while 4092 + 4 fits exactly. One
  // picture that is too large fails the whole list, even though the first would fit.
  EXPECT_THROW(SkylinePacker(4096, 2).pack({{10, 10}, {4093, 20}}), std::invalid_argument);
  EXPECT_NO_THROW(SkylinePacker(4096, 2).pack({{4092, 4092}}));
}

}  // namespace
}  // namespace atlaspack
