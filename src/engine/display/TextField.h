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
    if (t != text_) text_.assign(t);
  }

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

  std::string text_;
};

}  // namespace engine
