#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// Text in a box of a given size. Drawn from a glyph cache, so changing the
// text allocates nothing once its glyphs are cached. A field that names no
// font takes the app's default font.
class TextField : public Node {
 public:
  TextField(double width, double height, std::string text = {}, std::string font = {}, double fontSize = 12,
            uint32_t color = 0x000000, bool bold = false)
      : Node(Kind::Text),
        boxWidth(width),
        boxHeight(height),
        font(font.empty() ? defaultFont() : std::move(font)),
        fontSize(fontSize),
        color(color),
        bold(bold),
        text_(std::move(text)) {}

  const std::string& text() const { return text_; }
  void setText(const std::string& t) {
    if (t == text_) return;
    text_.assign(t);
    revision_ = nextRevision();
  }
  // New whenever the text changes, and never shared by two fields: the
  // renderer lays a field out again only when this (or its size, box or
  // alignment) changes.
  uint64_t textRevision() const { return revision_; }

  double boxWidth, boxHeight;
  std::string font;
  double fontSize;
  uint32_t color;
  bool bold;
  bool underline = false;
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Center;

  std::optional<Rect> contentRect() const override { return Rect{0, 0, boxWidth, boxHeight}; }

 private:
  static std::string defaultFont() {
    return Runtime::exists() ? Runtime::current().app.defaultFont : std::string();
  }

  static uint64_t nextRevision() {
    static uint64_t last = 0;
    return ++last;
  }

  std::string text_;
  uint64_t revision_ = nextRevision();
};

}  // namespace engine
