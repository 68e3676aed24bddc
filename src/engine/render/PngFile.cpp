#include "engine/render/PngFile.h"

#include <SDL_image.h>

#include "engine/core/OutputFile.h"
#include "engine/render/RenderError.h"

namespace engine {

namespace {

// An SDL stream that appends to a string: the encoder's writes cannot fail
// unseen, and the file is then written by one checked writer.
std::size_t appendToString(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count) {
  auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
  out->append(static_cast<const char*>(data), size * count);
  return count;
}

Sint64 stringSize(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
}

Sint64 stringSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  // Only "where am I" is answered; the PNG encoder writes straight through.
  return offset == 0 && whence == RW_SEEK_CUR ? stringSize(rw) : -1;
}

std::size_t readNothing(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }

int closeNothing(SDL_RWops*) { return 0; }

}  // namespace

std::string encodePng(SDL_Surface* surface) {
  std::string bytes;
  SDL_RWops rw{};
  rw.size = stringSize;
  rw.seek = stringSeek;
  rw.read = readNothing;
  rw.write = appendToString;
  rw.close = closeNothing;
  rw.type = SDL_RWOPS_UNKNOWN;
  rw.hidden.unknown.data1 = &bytes;
  if (IMG_SavePNG_RW(surface, &rw, 0) != 0)
    throw RenderError(std::string("cannot encode a PNG: ") + IMG_GetError());
  return bytes;
}

void savePng(SDL_Surface* surface, const std::filesystem::path& path) {
  const std::string bytes = encodePng(surface);
  if (const std::string error = OutputFile::writeWhole(path, bytes); !error.empty())
    throw RenderError("cannot write screenshot " + error);
}

}  // namespace engine
