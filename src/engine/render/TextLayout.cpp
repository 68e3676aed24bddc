/*
 * Decodes UTF-8 and breaks it greedily into lines in one pass. layout() places each glyph at the
 * pen and, when one passes the width, closes the line through endLine() and carries the word in
 * progress over to the next.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace engine {

uint32_t nextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t b = byte(i++);
  if (b < 0x80) return b;
  int extra = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : -1;
  if (extra < 0) return 0xfffd;
  // For the bytes e2 82 ac, extra is 2 and the mask 0x0f leaves 2; then (2 << 6) | 0x02 = 0x82 and
  // (0x82 << 6) | 0x2c = 0x20ac.
  uint32_t cp = b & (0x3f >> extra);
  for (; extra > 0; --extra) {
    // The byte that breaks a sequence is not consumed, so it starts the next code point.
    if (i >= s.size() || (byte(i) & 0xc0) != 0x80) return 0xfffd;
    cp = (cp << 6) | (byte(i++) & 0x3f);
  }
  return cp;
}

TextLayout::TextLayout() {
  glyphs_.reserve(256);
  lines_.reserve(16);
}

void TextLayout::endLine(int end) {
  int width = 0;
  for (int i = end - 1; i >= lineStart_; --i) {
    const Glyph& g = glyphs_[static_cast<size_t>(i)];
    if (g.cp != ' ') {
      width = g.x + g.advance;
      break;
    }
  }
  lines_.push_back({lineStart_, end - lineStart_, width});
  lineStart_ = end;
}

void TextLayout::layout(std::string_view utf8, GlyphMetrics& metrics, int maxWidth) {
  glyphs_.clear();
  lines_.clear();
  lineStart_ = 0;
  if (utf8.empty()) return;
  int pen = 0;
  uint32_t prev = 0;
  int breakAt = -1;  // first glyph after the line's last space
  for (size_t i = 0; i < utf8.size();) {
    const uint32_t cp = nextCodePoint(utf8, i);
    if (cp == '\n' || cp == '\r') {
      if (cp == '\r' && i < utf8.size() && utf8[i] == '\n') ++i;
      endLine(static_cast<int>(glyphs_.size()));
      pen = 0, prev = 0, breakAt = -1;
      continue;
    }
    const int adv = metrics.advance(cp);
    int x = pen + (prev ? metrics.kerning(prev, cp) : 0);
    const int size = static_cast<int>(glyphs_.size());
    // A space never wraps, and neither does a line's first glyph, so one wider than the line is
    // still placed.
    if (cp != ' ' && x + adv > maxWidth && size > lineStart_) {
      if (breakAt > lineStart_ && breakAt < size) {
        // Move the word in progress to a new line.
        endLine(breakAt);
        const int shift = glyphs_[static_cast<size_t>(breakAt)].x;
        for (int k = breakAt; k < size; ++k) glyphs_[static_cast<size_t>(k)].x -= shift;
        x -= shift;
      } else {
        // Also taken when this glyph directly follows the last space, with no word to move; x = 0
        // drops the kerning.
        endLine(size);
        x = 0;
      }
      breakAt = -1;
    }
    glyphs_.push_back({cp, x, adv});
    pen = x + adv;
    prev = cp;
    if (cp == ' ') breakAt = static_cast<int>(glyphs_.size());
  }
  endLine(static_cast<int>(glyphs_.size()));
}

}  // namespace engine
