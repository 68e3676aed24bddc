#pragma once

#include <string>
#include <vector>

namespace engine {

// A size of text a game draws on its stage, with the letters it writes at
// that size. The renderer makes these glyphs before the game plays, at the
// stage's scale on screen, so that play never waits on the font.
struct TextStyle {
  std::string font;
  bool bold = false;
  // The em on the stage: the field's font size times the scale it is drawn
  // at (for unequal x and y scales, the square root of their product).
  double size = 0;
  std::string letters;  // UTF-8; spaces and repeats do no harm
};

using TextStyles = std::vector<TextStyle>;

}  // namespace engine
