/*
 * Checks line breaking and UTF-8 decoding with made-up glyph metrics, so the expected widths are
 * plain sums and need no font. Each wrap case lays out one string, then compares the text of its
 * lines, their widths and the x of their first glyphs. A separate test feeds raw bytes to the
 * decoder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextLayout.h"

namespace engine {
namespace {

// Every glyph 10 pixels wide; "AV" kerns by -3.
class FixedMetrics : public GlyphMetrics {
 public:
  int advance(uint32_t) override { return 10; }
  // The order of the pair matters: "AV" measures 10 + 10 - 3 = 17, while "VA" would stay at 20.
  int kerning(uint32_t a, uint32_t b) override { return a == 'A' && b == 'V' ? -3 : 0; }
};

// Lines hold no text of their own, only a range of the layout's one glyph array, so the text is
// rebuilt from code points. The cast to char keeps this right for ASCII cases only.
std::vector<std::string> lineTexts(const TextLayout& l) {
  std::vector<std::string> out;
  for (const auto& line : l.lines()) {
    std::string s;
    for (int i = line.first; i < line.first + line.count; ++i)
      s += static_cast<char>(l.glyphs()[static_cast<size_t>(i)].cp);
    out.push_back(s);
  }
  return out;
}

struct WrapCase {
  const char* text;
  int maxWidth;
  std::vector<std::string> lines;
  // One width for each entry of lines, in the same order; an empty line counts as 0.
  std::vector<int> widths;
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << '"' << c.text << "\" in " << c.maxWidth; }

class TextLayoutWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(TextLayoutWrap, BreaksLinesAsExpected) {
  const WrapCase& c = GetParam();
  FixedMetrics m;
  TextLayout layout;
  layout.layout(c.text, m, c.maxWidth);
  EXPECT_EQ(lineTexts(layout), c.lines);
  std::vector<int> widths;
  for (const auto& line : layout.lines()) widths.push_back(line.width);
  EXPECT_EQ(widths, c.widths);
  // Every line starts at its left edge.
  for (const auto& line : layout.lines()) {
    // An empty line, such as the second of "a\n", has no glyph at its first index to look at.
    if (line.count > 0) {
      EXPECT_EQ(layout.glyphs()[static_cast<size_t>(line.first)].x, 0) << c.text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextLayoutWrap,
                         testing::Values(WrapCase{"ab cd", 100, {"ab cd"}, {50}},
                                         // The space stays at the end of the first line and does not count.
                                         WrapCase{"ab cd", 30, {"ab ", "cd"}, {20, 20}},
                                         // The word in progress moves down whole.
                                         WrapCase{"ab cde", 45, {"ab ", "cde"}, {20, 30}},
                                         WrapCase{"ab cd ef", 55, {"ab cd ", "ef"}, {50, 20}},
                                         // A word longer than the box breaks inside.
                                         WrapCase{"abcdef", 25, {"ab", "cd", "ef"}, {20, 20, 20}},
                                         WrapCase{"a\nbc", 100, {"a", "bc"}, {10, 20}},
                                         WrapCase{"a\r\nb\rc", 100, {"a", "b", "c"}, {10, 10, 10}},
                                         WrapCase{"a\n", 100, {"a", ""}, {10, 0}},
                                         WrapCase{"AV", 100, {"AV"}, {17}}, WrapCase{"", 100, {}, {}}));

TEST(TextLayout, DecodesUtf8AndReplacesBrokenBytes) {
  const std::string s =
      "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xff"
      "a";
  // nextCodePoint moves i past the bytes it reads, which is what ends the loop.
  size_t i = 0;
  std::vector<uint32_t> cps;
  while (i < s.size()) cps.push_back(nextCodePoint(s, i));
  // Sequences of two, three and four bytes, then 0xff, which can't begin one: it alone becomes
  // U+FFFD, and the 'a' after it survives.
  EXPECT_EQ(cps, (std::vector<uint32_t>{0xe9, 0x20ac, 0x1f600, 0xfffd, 'a'}));
}

}  // namespace
}  // namespace engine
