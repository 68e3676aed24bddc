/*
 * Quotes at most `shown` bytes, with dots after the quote when text was cut.
 */
#include "engine/core/QuotedText.h"

namespace engine {

std::string quotedExcerpt(std::string_view text, std::size_t shown) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string out = "'";
  for (unsigned char c : text.substr(0, shown)) {
    if (c < 0x20 || c >= 0x7F) {
      out += "\\x";
      // High nibble first: byte 0x1B becomes \x1b.
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += text.size() > shown ? "'..." : "'";
  return out;
}

}  // namespace engine
