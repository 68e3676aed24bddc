#include "engine/assets/TexturePage.h"

#include <utility>

#include "engine/assets/AssetError.h"

namespace engine {

TexturePage::TexturePage(std::string file_, std::filesystem::path path, int width, int height, int id_,
                         int levels)
    : file(std::move(file_)),
      id(id_),
      path_(std::move(path)),
      width_(width),
      height_(height),
      levels_(levels) {}

TexturePage::TexturePage(std::string file_, SDL_Surface* surface, int id_)
    : file(std::move(file_)), id(id_), width_(surface->w), height_(surface->h), original_(surface) {}

namespace {
// SDL frees the error text it keeps per thread only on threads of its own.
struct ThreadCleanup {
  ~ThreadCleanup() { SDL_TLSCleanup(); }
};
}  // namespace

void TexturePage::decodeAhead(AlphaMode mode) {
  if (path_.empty()) return;
  prepareDecodeThreads();
  std::lock_guard lock(mutex_);
  if (ahead_.valid() || pixels_.surface) return;
  ahead_ = std::async(std::launch::async, [path = path_, file = file, mode] {
    const ThreadCleanup cleanup;
    return decodePage(path, file, mode);
  });
}

void TexturePage::settleAhead() {
  if (!ahead_.valid()) return;
  // get() leaves the future empty, so a failed decode is reported once and
  // a later pixels() call reads the file again.
  pixels_ = ahead_.get();
}

void TexturePage::awaitDecode() {
  std::lock_guard lock(mutex_);
  settleAhead();
}

const SDL_Surface& TexturePage::pixels(AlphaMode mode) {
  std::lock_guard lock(mutex_);
  settleAhead();
  if (pixels_.surface && pixels_.mode == mode) return *pixels_.surface;
  if (original_) {
    pixels_ = {mode, preparePixels(original_.get(), mode), {}};
  } else {
    pixels_ = decodePage(path_, file, mode);
    if (pixels_.surface->w != width_ || pixels_.surface->h != height_)
      throw AssetError(file + ": changed size since it was loaded");
  }
  return *pixels_.surface;
}

std::vector<SurfacePtr> TexturePage::takeLevels(AlphaMode mode) {
  std::lock_guard lock(mutex_);
  settleAhead();
  if (pixels_.mode != mode) return {};
  return std::exchange(pixels_.levels, {});
}

bool TexturePage::streams() const {
  std::lock_guard lock(mutex_);
  return !path_.empty() && PageFile::names(path_) && !pixels_.surface && !ahead_.valid();
}

void TexturePage::streamLevels(AlphaMode mode, int firstLevel, int lastLevel,
                               const PageFile::BandSink& sink) {
  std::lock_guard lock(mutex_);
  const std::string bytes = PageFile::readAll(path_, file);
  const PageFile page = PageFile::parse(bytes, file);
  if (page.width != width_ || page.height != height_)
    throw AssetError(file + ": changed size since it was loaded");
  page.stream(bytes, file, firstLevel, lastLevel, [&](const PageFile::DecodedBand& band) {
    if (mode == AlphaMode::Premultiplied)
      premultiplyPixels(band.pixels,
                        static_cast<std::size_t>(band.width) * static_cast<std::size_t>(band.rows));
    sink(band);
  });
}

void TexturePage::releasePixels() {
  std::lock_guard lock(mutex_);
  settleAhead();
#ifndef __EMSCRIPTEN__
  // A large page takes milliseconds to hand back to the system; a loading
  // thread does that, off the frame (a page there has no threads).
  if (pixels_.surface && !path_.empty()) {
    letGo_ = std::async(std::launch::async, [gone = std::exchange(pixels_, {})]() mutable {
      const ThreadCleanup cleanup;
      gone = {};
    });
    return;
  }
#endif
  pixels_ = {};
}

bool TexturePage::holdsPixels() const {
  std::lock_guard lock(mutex_);
  return pixels_.surface != nullptr || ahead_.valid();
}

}  // namespace engine
