// Run at configure time: prints the position of each address that the game
// would refuse to open. Each argument is "x" and the address in hex, which
// no splitting of the command line can change.
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/WebAddress.h"

namespace {

std::string fromHex(std::string_view hex) {
  auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(digit(hex[i]) * 16 + digit(hex[i + 1]));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int refused = 0;
  for (int i = 1; i < argc; ++i) {
    if (engine::isWebAddress(fromHex(std::string_view(argv[i]).substr(1)))) continue;
    std::printf("%d;", i);
    ++refused;
  }
  return refused;
}
