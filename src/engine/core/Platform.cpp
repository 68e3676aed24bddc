#include "engine/core/Platform.h"

#include <cctype>

namespace engine {

bool isWebAddress(const std::string& url) {
  auto startsWithNoCase = [&](const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
      if (i >= url.size() || std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return url.size() > i;
  };
  if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;  // no spaces or control characters
  }
  return true;
}

}  // namespace engine
