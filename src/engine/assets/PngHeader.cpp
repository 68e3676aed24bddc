/*
 * Checks a PNG's signature, dimensions and chunk layout without decoding any pixels. Both the disk
 * and the in-memory route pass the first 24 bytes through parse() before walkChunks() follows the
 * chunk lengths to IEND, so a bad header is reported first. The walk neither verifies checksums
 * nor looks at bytes after IEND.
 */
#include "engine/assets/PngHeader.h"

#include <fstream>

#include "engine/assets/AssetError.h"

namespace engine {

namespace {

// The explicit lengths keep the zero bytes that start kHeaderChunk, which would otherwise end the
// string at once.
constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
// Always 13 bytes long, always the first chunk.
constexpr std::string_view kHeaderChunk("\0\0\0\x0dIHDR", 8);

std::uint32_t bigEndian(std::string_view bytes) {
  std::uint32_t v = 0;
  // Unsigned bytes keep values above 0x7F from sign-extending; 00 00 01 02 gives 258.
  for (unsigned char b : bytes.substr(0, 4)) v = v << 8 | b;
  return v;
}

// Each chunk is its length, its type, its data and a checksum, and the last
// one is IEND. `readAt` gives the 8 bytes of length and type at an offset.
template <typename ReadAt>
void walkChunks(std::uint64_t size, ReadAt readAt, const std::string& file) {
  std::string head(8, '\0');
  // The 12 bytes are length, type and checksum, so a 13-byte IHDR at 8 puts the next chunk at 33.
  for (std::uint64_t at = kSignature.size(); at + 12 <= size;) {
    if (!readAt(at, head)) break;
    const std::uint64_t length = bigEndian(head);
    // The sum is 64-bit, so a huge length cannot wrap past this test.
    if (length > 0x7FFFFFFF || at + 12 + length > size)
      throw AssetError(file + ": cannot load: a chunk runs past the end of the file");
    if (std::string_view(head).substr(4) == "IEND") return;
    at += 12 + length;
  }
  throw AssetError(file + ": cannot load: the picture ends before its end chunk");
}

}  // namespace

PngHeader PngHeader::check(std::string_view wholeFile, const std::string& file) {
  const PngHeader header = parse(wholeFile, file);
  walkChunks(
      wholeFile.size(),
      [&](std::uint64_t at, std::string& head) {
        // The loop's bound guarantees these 8 bytes exist.
        head.assign(wholeFile.substr(at, 8));
        return true;
      },
      file);
  return header;
}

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
  // A shorter file keeps only the bytes read, and parse() then refuses it.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  const PngHeader header = parse(bytes, file);
  in.clear();
  in.seekg(0, std::ios::end);
  const auto size = static_cast<std::uint64_t>(in.tellg());
  walkChunks(
      size,
      [&](std::uint64_t at, std::string& head) {
        in.seekg(static_cast<std::streamoff>(at));
        // A failed read ends the walk and is reported as a missing end chunk.
        return static_cast<bool>(in.read(head.data(), 8));
      },
      file);
  return header;
}

}  // namespace engine
