// A page picture is a file in the game's data: the header and chunk check
// refuses what is no picture of ours before the decoder sees it, and what it
// lets through the decoder handles without crashing or hanging, giving the
// size the header gave.
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/assets/AssetError.h"
#include "engine/assets/PngHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::PngHeader header;
  try {
    header =
        engine::PngHeader::check(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.png");
  } catch (const engine::AssetError&) {
    return 0;
  }
  if (header.width < 1 || header.height < 1 || header.width > static_cast<int>(engine::PngHeader::kMaxSide) ||
      header.height > static_cast<int>(engine::PngHeader::kMaxSide))
    std::abort();
  // Past a megapixel the decoder's time goes into memory, not into the bytes.
  if (static_cast<std::int64_t>(header.width) * header.height > 1 << 20) return 0;
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (SDL_Surface* surface = IMG_LoadPNG_RW(rw)) {
    if (surface->w != header.width || surface->h != header.height) std::abort();
    SDL_FreeSurface(surface);
  }
  SDL_RWclose(rw);
  return 0;
}
