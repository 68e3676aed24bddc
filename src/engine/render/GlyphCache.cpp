#include "engine/render/GlyphCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/render/RenderError.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr int kMaxAtlasSide = 4096;
constexpr int kWhiteSide = 3;  // a white block for underlines, sampled at its centre

int nextPow2(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

SurfacePtr newAtlas(int w, int h) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) throw RenderError(std::string("cannot allocate a glyph atlas: ") + SDL_GetError());
  return s;
}

}  // namespace

GlyphCache::GlyphCache(TTF_Font* font, int px, AlphaMode mode) : font_(font), px_(px), mode_(mode) {
  static uint64_t made = 0;
  serial_ = ++made;
  ascent_ = TTF_FontAscent(font_);
  // Lines are the font's line skip apart, its extra leading shared above and
  // below the glyphs.
  lineHeight_ = std::max(TTF_FontLineSkip(font_), TTF_FontHeight(font_));
  baseline_ = ascent_ + (lineHeight_ - TTF_FontHeight(font_)) / 2;
  underlineOffset_ = std::max(1, static_cast<int>(std::lround(px * 0.1)));
  underlineThickness_ = std::max(1, static_cast<int>(std::lround(px / 14.0)));
  const int w = std::clamp(nextPow2(px * 12), 256, 2048);
  atlas_ = newAtlas(w, std::clamp(nextPow2(lineHeight_ * 2 + 8), 64, w));
  SDL_Rect white;
  place(kWhiteSide, kWhiteSide, white);
  for (int y = 0; y < kWhiteSide; ++y)
    std::memset(static_cast<uint8_t*>(atlas_->pixels) + y * atlas_->pitch, 0xff, kWhiteSide * 4);
  dirty_ = white;
}

GlyphCache::~GlyphCache() {
  dropTexture();
  TTF_CloseFont(font_);
}

void GlyphCache::dropTexture() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
}

SDL_FRect GlyphCache::uv(const SDL_Rect& r) const {
  const float w = static_cast<float>(atlas_->w), h = static_cast<float>(atlas_->h);
  return {r.x / w, r.y / h, r.w / w, r.h / h};
}

SDL_FRect GlyphCache::whiteUv() const {
  return engine::whiteUv({0, 0, kWhiteSide, kWhiteSide}, atlas_->w, atlas_->h);
}

int GlyphCache::kerning(uint32_t previous, uint32_t cp) {
  return TTF_GetFontKerningSizeGlyphs32(font_, previous, cp);
}

const GlyphCache::Glyph& GlyphCache::glyph(uint32_t cp) {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return it->second;
  Glyph& g = glyphs_[cp];
  rasterise(cp, g);
  return g;
}

void GlyphCache::grow() {
  SurfacePtr bigger = newAtlas(atlas_->w, atlas_->h * 2);
  for (int y = 0; y < atlas_->h; ++y)
    std::memcpy(static_cast<uint8_t*>(bigger->pixels) + y * bigger->pitch,
                static_cast<const uint8_t*>(atlas_->pixels) + y * atlas_->pitch,
                static_cast<size_t>(atlas_->w) * 4);
  atlas_ = std::move(bigger);
  // The old texture stays until texture() so queued draws can still use it.
  stale_ = true;
}

bool GlyphCache::place(int w, int h, SDL_Rect& out) {
  // One pixel of padding keeps linear filtering from picking up neighbours.
  if (w + 1 > atlas_->w) return false;
  if (shelfX_ + w + 1 > atlas_->w) {
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  while (shelfY_ + h + 1 > atlas_->h) {
    if (atlas_->h * 2 > kMaxAtlasSide) return false;
    grow();
  }
  out = {shelfX_, shelfY_, w, h};
  shelfX_ += w + 1;
  shelfH_ = std::max(shelfH_, h + 1);
  return true;
}

void GlyphCache::rasterise(uint32_t cp, Glyph& g) {
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font_, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return;
  g.advance = advance;
  SurfacePtr rendered(TTF_RenderGlyph32_Blended(font_, cp, SDL_Color{255, 255, 255, 255}));
  if (!rendered) return;
  if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888)
    rendered.reset(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!rendered) return;
  const SDL_Surface* s = rendered.get();
  const auto alphaAt = [s](int x, int y) {
    return static_cast<uint8_t>(static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x] >> 24);
  };
  // Keep only the inked part of the glyph's line-high surface.
  int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (alphaAt(x, y)) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return;
  SDL_Rect r;
  if (!place(x1 - x0 + 1, y1 - y0 + 1, r)) return;
  for (int y = 0; y < r.h; ++y) {
    uint8_t* out = static_cast<uint8_t*>(atlas_->pixels) + (r.y + y) * atlas_->pitch + r.x * 4;
    for (int x = 0; x < r.w; ++x, out += 4) {
      const uint8_t a = alphaAt(x0 + x, y0 + y);
      const uint8_t c = mode_ == AlphaMode::Premultiplied ? a : 255;
      out[0] = out[1] = out[2] = c;
      out[3] = a;
    }
  }
  // The rendered surface starts at the glyph's left bearing when that is
  // negative, at the pen otherwise; its top is the line's top.
  g.ox = std::min(0, minx) + x0;
  g.oy = y0 - ascent_;
  g.rect = r;
  if (dirty_.w == 0)
    dirty_ = r;
  else
    SDL_UnionRect(&dirty_, &r, &dirty_);
}

SDL_Texture* GlyphCache::texture(TextureCache& textures) {
  if (!texture_ || stale_) {
    dropTexture();
    texture_ = textures.upload(atlas_.get(), true);
    stale_ = false;
    dirty_ = {};
  } else if (dirty_.w > 0) {
    textures.update(texture_, atlas_.get(), dirty_);
    dirty_ = {};
  }
  return texture_;
}

}  // namespace engine
