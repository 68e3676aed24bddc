#include "engine/assets/PngHeader.h"

#include <fstream>

#include "engine/assets/AssetError.h"

namespace engine {

namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
// Always 13 bytes long, always the first chunk.
constexpr std::string_view kHeaderChunk("\0\0\0\x0dIHDR", 8);

std::uint32_t bigEndian(std::string_view bytes) {
  std::uint32_t v = 0;
  for (unsigned char b : bytes.substr(0, 4)) v = v << 8 | b;
  return v;
}

}  // namespace

PngHeader PngHeader::parse(std::string_view bytes, const std::string& file) {
  if (bytes.size() < kBytes || !bytes.starts_with(kSignature) || bytes.substr(8, 8) != kHeaderChunk)
    throw AssetError(file + ": cannot load: not a PNG picture");
  const std::uint32_t w = bigEndian(bytes.substr(16)), h = bigEndian(bytes.substr(20));
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
    throw AssetError(file + ": cannot load: a picture of " + std::to_string(w) + "x" + std::to_string(h) +
                     " pixels (at most " + std::to_string(kMaxSide) + " a side)");
  return {static_cast<int>(w), static_cast<int>(h)};
}

PngHeader PngHeader::read(const std::filesystem::path& path, const std::string& file) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(file + ": cannot load: no such file or not readable");
  std::string bytes(kBytes, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return parse(bytes, file);
}

}  // namespace engine
