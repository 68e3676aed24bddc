/*
 * Checks the tests made on a PNG before it is decoded, using byte strings built by hand instead of
 * real pictures. PngHeader::parse is given the signature and the IHDR fields, and PngHeader::check
 * also needs a whole chain of chunks up to IEND. The helpers build those bytes, and refusal turns
 * a thrown AssetError into text that can be searched.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetError.h"
#include "engine/assets/PngHeader.h"

namespace engine {
namespace {

std::string header(std::uint32_t w, std::uint32_t h) {
  // The length of 16 is needed because the literal contains zero bytes, at which a plain C string
  // would end. It covers the signature, the chunk length of 13 and the type.
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  // PNG numbers are big-endian, so the highest byte goes first: 4070 becomes 00 00 0F E6.
  for (std::uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(v >> shift & 0xFF);
  return bytes + std::string(5, '\0');  // depth, colour type and the rest
}

// What a refused picture is told, or "(accepted)".
template <typename Check>
std::string refusal(Check check) {
  // Only AssetError counts as a refusal; an exception of another type passes through and fails the
  // test.
  try {
    check();
  } catch (const AssetError& err) {
    return err.what();
  }
  return "(accepted)";
}

TEST(PngHeader, GivesTheSizeOfOrdinaryPictures) {
  const PngHeader p = PngHeader::parse(header(4070, 4096), "page0.png");
  EXPECT_EQ(p.width, 4070);
  EXPECT_EQ(p.height, 4096);
  // The largest side allowed is itself accepted; 8193 is refused below.
  EXPECT_EQ(PngHeader::parse(header(1, PngHeader::kMaxSide), "x").height, 8192);
}

TEST(PngHeader, RefusesWhatIsNoPictureOfOurs) {
  struct Case {
    std::string bytes;
    const char* says;
  };
  // The size fields end at byte 24, so 23 bytes cut off the last byte of the height. The GIF case
  // swaps the first six bytes and keeps the length. 0xFFFFFFFF must be reported as 4294967295,
  // which a signed int would turn into -1.
  const Case cases[] = {
      {"", "not a PNG picture"},
      {header(4, 4).substr(0, 23), "not a PNG picture"},
      {"GIF89a" + header(4, 4).substr(6), "not a PNG picture"},
      {header(4, 4).replace(12, 4, "IDAT"), "not a PNG picture"},
      {header(0, 4), "a picture of 0x4 pixels"},
      {header(30000, 30000), "a picture of 30000x30000 pixels (at most 8192 a side)"},
      {header(8193, 1), "a picture of 8193x1 pixels"},
      {header(0xFFFFFFFF, 0xFFFFFFFF), "a picture of 4294967295x4294967295 pixels"},
  };
  for (const Case& c : cases) {
    const std::string said = refusal([&] { PngHeader::parse(c.bytes, "lib/x/p.png"); });
    EXPECT_NE(said.find(std::string("lib/x/p.png: cannot load: ") + c.says), std::string::npos) << said;
  }
}

// A chunk as it stands in a file; the checksum is not ours to check.
std::string chunk(std::uint32_t length, std::string_view type, std::string_view data) {
  // The length is written as given and need not match the data, so a test can build a chunk that
  // claims more than it holds.
  std::string bytes;
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(length >> shift & 0xFF);
  return bytes.append(type).append(data).append(4, '\0');
}

TEST(PngHeader, EveryChunkLiesWithinTheFile) {
  const std::string start = header(3, 3) + std::string(4, '\0');  // IHDR with its checksum
  const std::string end = chunk(0, "IEND", "");
  EXPECT_EQ(PngHeader::check(start + chunk(4, "gAMA", "abcd") + end, "p.png").width, 3);

  struct Case {
    std::string bytes;
    const char* says;
  };
  // 0x80000004 is above the range of a signed 32-bit int, so the comparison with the bytes left
  // must not go negative or wrap. The IDAT chunk claims 1000 bytes where 20 follow: 4 of data, 4
  // of checksum and the 12 of IEND. In the last two cases every chunk fits, but IEND is absent.
  const Case cases[] = {
      // What the decoder read for minutes: a gAMA chunk of 2 GiB in a 60-byte file.
      {start + chunk(0x80000004, "gAMA", "abcd") + end, "a chunk runs past the end of the file"},
      {start + chunk(1000, "IDAT", "abcd") + end, "a chunk runs past the end of the file"},
      {start + chunk(4, "gAMA", "abcd"), "the picture ends before its end chunk"},
      {start, "the picture ends before its end chunk"},
  };
  for (const Case& c : cases) {
    const std::string said = refusal([&] { PngHeader::check(c.bytes, "lib/x/p.png"); });
    EXPECT_NE(said.find(std::string("lib/x/p.png: cannot load: ") + c.says), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace engine
