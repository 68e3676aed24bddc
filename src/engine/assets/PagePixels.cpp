#include "engine/assets/PagePixels.h"

#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <iterator>
#include <mutex>
#include <thread>

#include "engine/assets/AssetError.h"
#include "engine/assets/PageFile.h"

namespace engine {

namespace {

// Threads that decode one page's bands. The big pages decode at the same
// time, so each takes half the machine.
int bandThreads() {
#ifdef __EMSCRIPTEN__
  return 1;  // a page there has no threads
#else
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency() / 2));
#endif
}

uint8_t* row(SDL_Surface* s, int y) { return static_cast<uint8_t*>(s->pixels) + y * s->pitch; }
const uint8_t* row(const SDL_Surface* s, int y) {
  return static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
}

SurfacePtr newRgba(int w, int h) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) throw AssetError(std::string("cannot allocate a texture surface: ") + SDL_GetError());
  return s;
}

}  // namespace

void premultiplyPixels(uint8_t* pixels, std::size_t count) {
  uint8_t* __restrict p = pixels;
  for (std::size_t i = 0; i < count; ++i, p += 4) {
    // c·a/255 rounded to nearest, exact for every byte pair, without the
    // division: (t + t/256) / 256 with t = c·a + 128.
    const unsigned a = p[3];
    const unsigned r = p[0] * a + 128, g = p[1] * a + 128, b = p[2] * a + 128;
    p[0] = static_cast<uint8_t>((r + (r >> 8)) >> 8);
    p[1] = static_cast<uint8_t>((g + (g >> 8)) >> 8);
    p[2] = static_cast<uint8_t>((b + (b >> 8)) >> 8);
  }
}

void premultiplyRows(SDL_Surface* s, int firstRow, int rows) {
  for (int y = firstRow; y < firstRow + rows; ++y)
    premultiplyPixels(row(s, y), static_cast<std::size_t>(s->w));
}

void premultiply(SDL_Surface* s) { premultiplyRows(s, 0, s->h); }

SurfacePtr preparePixels(SDL_Surface* src, AlphaMode mode) {
  SurfacePtr out(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0));
  if (!out) throw AssetError(std::string("cannot convert a texture page: ") + SDL_GetError());
  if (mode == AlphaMode::Premultiplied) premultiply(out.get());
  return out;
}

void halveRows(const uint8_t* r0, const uint8_t* r1, int width, uint8_t* o, AlphaMode mode) {
  const int w = std::max(1, (width + 1) / 2);
  for (int x = 0; x < w; ++x, o += 4) {
    const int x0 = std::min(2 * x, width - 1) * 4, x1 = std::min(2 * x + 1, width - 1) * 4;
    const uint8_t* px[4] = {r0 + x0, r0 + x1, r1 + x0, r1 + x1};
    unsigned alpha = 0;
    for (const uint8_t* p : px) alpha += p[3];
    for (int c = 0; c < 3; ++c) {
      unsigned sum = 0;
      if (mode == AlphaMode::Premultiplied) {
        for (const uint8_t* p : px) sum += p[c];
        o[c] = static_cast<uint8_t>((sum + 2) / 4);
      } else {
        // Straight colours weighted by coverage, so transparent neighbours
        // do not darken an edge.
        for (const uint8_t* p : px) sum += p[c] * p[3];
        o[c] = alpha ? static_cast<uint8_t>((sum + alpha / 2) / alpha) : 0;
      }
    }
    o[3] = static_cast<uint8_t>((alpha + 2) / 4);
  }
}

SurfacePtr halvePixels(const SDL_Surface* src, AlphaMode mode) {
  const int w = std::max(1, (src->w + 1) / 2), h = std::max(1, (src->h + 1) / 2);
  SurfacePtr out = newRgba(w, h);
  for (int y = 0; y < h; ++y)
    halveRows(row(src, std::min(2 * y, src->h - 1)), row(src, std::min(2 * y + 1, src->h - 1)), src->w,
              row(out.get(), y), mode);
  return out;
}

PagePixels decodePage(const std::filesystem::path& path, const std::string& file, AlphaMode mode) {
  PagePixels out;
  out.mode = mode;
  if (PageFile::names(path)) {
    // Each band premultiplied as soon as it is decoded, while in the cache.
    PageFile::BandDone premultiplied;
    if (mode == AlphaMode::Premultiplied) premultiplied = premultiplyRows;
    std::vector<SurfacePtr> levels = PageFile::load(path, file, bandThreads(), premultiplied);
    out.surface = std::move(levels.front());
    std::move(levels.begin() + 1, levels.end(), std::back_inserter(out.levels));
    return out;
  }
  SurfacePtr raw(IMG_Load(path.string().c_str()));
  if (!raw) throw AssetError(file + ": cannot load: " + IMG_GetError());
  if (raw->format->format == SDL_PIXELFORMAT_RGBA32) {
    // Pictures with an alpha channel decode to this layout already.
    out.surface = std::move(raw);
  } else {
    out.surface.reset(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!out.surface) throw AssetError(file + ": cannot convert: " + SDL_GetError());
  }
  if (mode == AlphaMode::Premultiplied) premultiply(out.surface.get());
  return out;
}

void prepareDecodeThreads() {
  static std::once_flag once;
  std::call_once(once, [] {
#ifdef __GLIBC__
    // Decoded pages are many megabytes each and freed once uploaded. By
    // default glibc raises its trim threshold to the largest block freed,
    // and the pools of the loading threads then keep those pages resident
    // for the whole run (20 MiB at 2560x1440); a fixed threshold hands them
    // back.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
    SDL_SIMDGetAlignment();
    IMG_Init(IMG_INIT_PNG);
    // The pixel formats that decoded pages share, made here once and kept,
    // so no loading thread is the one that makes them.
    static SDL_PixelFormat* const shared[] = {SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32),
                                              SDL_AllocFormat(SDL_PIXELFORMAT_RGB24)};
    (void)shared;
  });
}

}  // namespace engine
