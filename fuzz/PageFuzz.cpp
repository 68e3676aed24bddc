// A page file is a file in the game's data: whatever its bytes, decoding
// refuses it with an AssetError or gives every level at the size its header
// gave, halving down from the page. Its bands are decoded on two threads,
// as the loader does, and premultiplied as they come; streamed, as a page
// drawn when first shown is, each band lies inside its level.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/assets/AssetError.h"
#include "engine/assets/PageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  engine::PageFile header;
  try {
    header = engine::PageFile::parse(bytes, "fuzz.page");
  } catch (const engine::AssetError&) {
    return 0;
  }
  // Past a megapixel the time goes into memory, not into the bytes.
  if (static_cast<std::int64_t>(header.width) * header.height > 1 << 20) return 0;
  try {
    const auto levels = engine::PageFile::decode(bytes, "fuzz.page", 2, engine::premultiplyRows);
    if (levels.size() != static_cast<std::size_t>(header.levels)) std::abort();
    int w = header.width, h = header.height;
    for (const auto& level : levels) {
      if (level->w != w || level->h != h) std::abort();
      w = w > 1 ? (w + 1) / 2 : 1;
      h = h > 1 ? (h + 1) / 2 : 1;
    }
  } catch (const engine::AssetError&) {
  }
  try {
    header.stream(bytes, "fuzz.page", 0, header.levels - 1, [&](const engine::PageFile::DecodedBand& b) {
      if (b.level < 0 || b.level >= header.levels || b.firstRow < 0 || b.rows < 1 ||
          b.firstRow + b.rows > b.height)
        std::abort();
      engine::premultiplyPixels(b.pixels,
                                static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.rows));
    });
  } catch (const engine::AssetError&) {
  }
  return 0;
}
