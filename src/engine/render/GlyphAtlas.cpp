/*
 * Packs glyph bitmaps into a surface in memory and mirrors it in one SDL texture. A caller gets a
 * rectangle from place(), fills it through row() and reports it with written(); texture() then
 * sends either the whole surface or just the changed area. place() may grow or restart the
 * surface, so coordinates from uv() hold only until then, and rectangles only while generation()
 * stays the same.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/render/RenderError.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr int kFirstHeight = 256;
constexpr int kWhiteSide = 3;  // sampled at its centre

SurfacePtr newSurface(int w, int h) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) throw RenderError(std::string("cannot allocate a glyph atlas: ") + SDL_GetError());
  return s;
}

}  // namespace

GlyphAtlas::GlyphAtlas() { startEmpty(); }

GlyphAtlas::~GlyphAtlas() { dropTexture(); }

void GlyphAtlas::startEmpty() {
  surface_ = newSurface(kWidth, kFirstHeight);
  shelfX_ = shelfY_ = shelfH_ = 0;
  ++generation_;
  stale_ = true;
  place(kWhiteSide, kWhiteSide, white_);
  for (int y = 0; y < kWhiteSide; ++y) std::memset(row(white_.x, white_.y + y), 0xff, kWhiteSide * 4);
  // While stale_ is set the next texture() uploads the whole surface, so no changed area needs
  // keeping.
  dirty_ = {};
}

void GlyphAtlas::dropTexture() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
}

// Rectangles keep their pixel positions, but their v coordinates change: y = 128 is 0.5 at height
// 256 and 0.25 at 512.
void GlyphAtlas::grow() {
  SurfacePtr bigger = newSurface(surface_->w, surface_->h * 2);
  for (int y = 0; y < surface_->h; ++y)
    std::memcpy(static_cast<uint8_t*>(bigger->pixels) + y * bigger->pitch,
                static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch,
                static_cast<size_t>(surface_->w) * 4);
  surface_ = std::move(bigger);
  // The old texture stays until texture() so queued draws can still use it.
  stale_ = true;
}

bool GlyphAtlas::place(int w, int h, SDL_Rect& out) {
  // One pixel of padding keeps linear filtering from picking up neighbours.
  // Anything that fits beside the white block in an empty atlas of the
  // largest size gets a place.
  if (w + 1 > kWidth || h + kWhiteSide + 2 > kMaxHeight) return false;
  if (shelfX_ + w + 1 > surface_->w) {
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  while (shelfY_ + h + 1 > surface_->h) {
    if (surface_->h * 2 <= kMaxHeight) {
      grow();
    } else {
      startEmpty();
      // One retry is enough: the white block's shelf is 4 high, so even the tallest bitmap let
      // through, 2043, ends with its padding at 4 + 2043 + 1 = 2048.
      return place(w, h, out);
    }
  }
  out = {shelfX_, shelfY_, w, h};
  shelfX_ += w + 1;
  shelfH_ = std::max(shelfH_, h + 1);
  return true;
}

void GlyphAtlas::written(const SDL_Rect& r) {
  // Zero width stands for no pending change.
  if (dirty_.w == 0)
    dirty_ = r;
  else
    SDL_UnionRect(&dirty_, &r, &dirty_);
}

SDL_FRect GlyphAtlas::uv(const SDL_Rect& r) const {
  const float w = static_cast<float>(surface_->w), h = static_cast<float>(surface_->h);
  return {r.x / w, r.y / h, r.w / w, r.h / h};
}

SDL_FRect GlyphAtlas::whiteUv() const { return engine::whiteUv(white_, surface_->w, surface_->h); }

SDL_Texture* GlyphAtlas::texture(TextureCache& textures) {
  if (!texture_ || stale_) {
    dropTexture();
    texture_ = textures.upload(surface_.get(), true);
    stale_ = false;
    dirty_ = {};
  } else if (dirty_.w > 0) {
    textures.update(texture_, surface_.get(), dirty_);
    dirty_ = {};
  }
  return texture_;
}

}  // namespace engine
