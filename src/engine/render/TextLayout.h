#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// Whole-pixel advances and kerning of one font at one size.
class GlyphMetrics {
 public:
  virtual ~GlyphMetrics() = default;
  virtual int advance(uint32_t cp) = 0;
  virtual int kerning(uint32_t previous, uint32_t cp) = 0;
};

// Breaks UTF-8 text into lines at "\n" (or "\r", "\r\n") and, when a line
// would pass `maxWidth`, after its last space (inside a word too long for a
// line of its own). Buffers are reused, so a warm layout allocates nothing.
class TextLayout {
 public:
  struct Glyph {
    uint32_t cp;
    int x;  // pen position within the line
    int advance;
  };
  struct Line {
    int first, count;
    int width;  // without trailing spaces
  };

  // With room for a few lines of text, so that ordinary texts never grow it.
  TextLayout();

  void layout(std::string_view utf8, GlyphMetrics& metrics, int maxWidth);

  const std::vector<Glyph>& glyphs() const { return glyphs_; }
  const std::vector<Line>& lines() const { return lines_; }

 private:
  void endLine(int end);

  std::vector<Glyph> glyphs_;
  std::vector<Line> lines_;
  int lineStart_ = 0;
};

// The next code point of `s` from `i` (advanced past it); malformed bytes
// read as U+FFFD.
uint32_t nextCodePoint(std::string_view s, size_t& i);

}  // namespace engine
