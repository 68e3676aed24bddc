#include "engine/core/Platform.h"

#include <cctype>
#include <string_view>

#include "engine/core/Runtime.h"

namespace engine {

bool isWebAddress(const std::string& url) {
  auto startsWithNoCase = [&](const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
      if (i >= url.size() || std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return url.size() > i;
  };
  if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
  // Only what an address may hold unescaped: printable ASCII without spaces,
  // quotes or the characters addresses must percent-encode.
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return false;
    if (std::string_view("\"<>\\^`{|}").find(c) != std::string_view::npos) return false;
  }
  return true;
}

bool fewerFlashesAsked() {
  const Platform* p = Runtime::exists() ? Runtime::current().platform : nullptr;
  return p && p->fewerFlashes();
}

}  // namespace engine
