/*
 * Checks the text form of an atlas map from both sides: a written map must parse back equal, and
 * text with one wrong line must throw an AssetError that names the source, the line and the
 * reason. The bad lines share one parameterised test, so a new case needs just the line and a
 * piece of the expected message. The region test goes through no text: it asks directly whether a
 * rectangle fits in its page.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/assets/AssetError.h"
#include "engine/assets/AtlasMap.h"

namespace engine {
namespace {

TEST(AtlasMap, WrittenMapReadsBackTheSame) {
  AtlasMap map;
  map.pages = {"page0.png", "page1.png"};
  map.regions = {{"logo.png", 0, 2, 2, 300, 120, 3.6, 0}, {"howto_high", 1, 0, 0, 2520, 1440, 1.8, 0}};
  // A white entry has no name or density in its text line, so only its page and rectangle are
  // compared further down.
  map.whites = {{"", 0, 2, 2, 4, 4, 1, 0}};
  std::stringstream text;
  map.write(text);
  const AtlasMap back = AtlasMap::parse(text, "x.map");
  EXPECT_EQ(back.pages, map.pages);
  // Stops the test here on a wrong count, since the loop indexes both regions.
  ASSERT_EQ(back.regions.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const auto &a = map.regions[i], &b = back.regions[i];
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(std::tie(b.page, b.x, b.y, b.w, b.h), std::tie(a.page, a.x, a.y, a.w, a.h));
    EXPECT_EQ(b.density, a.density);  // exact: written in shortest round-trip form
  }
  EXPECT_EQ(back.regions[1].line, 5);  // after the comment and two pages
  ASSERT_EQ(back.whites.size(), 1u);
  const auto& w = back.whites[0];
  EXPECT_EQ(std::tie(w.page, w.x, w.y, w.w, w.h),
            std::tie(map.whites[0].page, map.whites[0].x, map.whites[0].y, map.whites[0].w, map.whites[0].h));
}

struct BadLine {
  const char* line;
  const char* says;
};

// GoogleTest finds this by argument-dependent lookup and shows the bad line itself when a case
// fails.
void PrintTo(const BadLine& b, std::ostream* os) { *os << '"' << b.line << '"'; }

class AtlasMapBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(AtlasMapBadLine, NamesFileAndLine) {
  // The line under test is always the third, hence ":3: " below. Page 0 is declared before it, so
  // page 1 is the first index that counts as not declared.
  std::stringstream text(std::string("# ok\npage page0.png\n") + GetParam().line + "\n");
  try {
    AtlasMap::parse(text, "lib/x/atlas.map");
    FAIL() << "parsed: " << GetParam().line;
  } catch (const AssetError& err) {
    const std::string what = err.what();
    EXPECT_NE(what.find("lib/x/atlas.map:3: "), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().says), std::string::npos) << what;
  }
}

// The first two cases have one field too few and one too many. 2147483648 is one more than a
// 32-bit int holds, and 1e-300 and 1e300 are valid doubles that are refused as densities all the
// same.
INSTANTIATE_TEST_SUITE_P(
    Lines, AtlasMapBadLine,
    ::testing::Values(
        BadLine{"tex a.png 0 1 2 3 4", "expected"}, BadLine{"tex a.png 0 1 2 3 4 2 9", "expected"},
        BadLine{"tex a.png 1 0 0 3 4 2", "not declared"}, BadLine{"tex a.png 0 x 0 3 4 2", "bad x"},
        BadLine{"tex a.png 0 -1 0 3 4 2", "bad x"}, BadLine{"tex a.png 0 0 0 0 4 2", "bad width"},
        BadLine{"tex a.png 0 0 0 3 4 0", "bad density"}, BadLine{"tex a.png 0 0 0 3 4 2.5x", "bad density"},
        BadLine{"tex a.png 0 0 0 3 4 1e-300", "bad density"},
        BadLine{"tex a.png 0 0 0 3 4 1e300", "bad density"},
        BadLine{"tex a.png 0 0 0 3 4 inf", "bad density"}, BadLine{"tex a.png 0 0 0 3 4 nan", "bad density"},
        BadLine{"tex a.png 0 0 0 3 4 -2", "bad density"}, BadLine{"tex a.png 0 2147483648 0 3 4 2", "bad x"},
        BadLine{"page", "expected"}, BadLine{"texture a.png", "unknown entry"},
        BadLine{"white 0 2 2 4", "expected"}, BadLine{"white 1 2 2 4 4", "not declared"},
        BadLine{"white 0 2 2 0 4", "bad width"}));

TEST(AtlasMap, ALongWordIsQuotedShortAndEscaped) {
  // The valid page line comes first, so the error can only come from the long word of escape
  // characters.
  std::stringstream text("page p.png\n" + std::string(100000, '\x1b') + " x\n");
  try {
    AtlasMap::parse(text, "m");
    FAIL();
  } catch (const AssetError& err) {
    const std::string what = err.what();
    EXPECT_LT(what.size(), 300u);
    EXPECT_EQ(what.find('\x1b'), std::string::npos);
    EXPECT_NE(what.find("unknown entry '\\x1b\\x1b"), std::string::npos) << what;
  }
}

// 64x32 at the origin fills the page exactly and fits; moved by one pixel it ends at 65 or 33 and
// does not. With x at 2147483647 and a width of 1, x + w would overflow an int, so the answer must
// come without that sum wrapping to a negative number that looks small enough.
TEST(AtlasRegion, FitsInItsPageWithoutOverflow) {
  struct Case {
    int x, y, w, h;
    bool fits;
  };
  for (const Case& c : {Case{0, 0, 64, 32, true}, Case{1, 0, 64, 32, false}, Case{0, 1, 64, 32, false},
                        Case{2147483647, 0, 1, 1, false}, Case{0, 2147483647, 1, 1, false},
                        Case{2147483647, 2147483647, 2147483647, 2147483647, false}}) {
    AtlasRegion r{"t", 0, c.x, c.y, c.w, c.h, 1, 0};
    EXPECT_EQ(r.fitsIn(64, 32), c.fits) << c.x << " " << c.y << " " << c.w << " " << c.h;
  }
}

TEST(AtlasMap, NameListedTwiceIsAnError) {
  // The two entries lie at different places, x 0 and x 2, so the repeated name alone is the error.
  std::stringstream text("page p.png\ntex a.png 0 0 0 1 1 1\ntex a.png 0 2 0 1 1 1\n");
  EXPECT_THROW(AtlasMap::parse(text, "m"), AssetError);
}

}  // namespace
}  // namespace engine
