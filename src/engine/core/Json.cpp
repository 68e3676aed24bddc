/*
 * Escapes keys and string values alike into quoted JSON text, appending byte by byte.
 */
#include "engine/core/Json.h"

#include <cstdio>

namespace engine {

void JsonObject::appendString(std::string& out, std::string_view v) {
  out += '"';
  for (char ch : v) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the
    // control-character test below.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

}  // namespace engine
