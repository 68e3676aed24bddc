#include "engine/render/TextureCache.h"

#include <cmath>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/render/RenderError.h"

namespace engine {

TextureCache::TextureCache(SDL_Renderer* renderer, AlphaMode mode, RenderStats& stats)
    : renderer_(renderer), mode_(mode), stats_(stats) {
  // A linear 2:1 copy of premultiplied texels is the mean of each 2x2 block.
  gpuHalving_ = mode == AlphaMode::Premultiplied && renderer && SDL_RenderTargetSupported(renderer);
}

SDL_Texture* TextureCache::upload(const SDL_Surface* s, bool smoothing) {
  // Every surface handed here is RGBA32 already, so one texture format serves
  // pages and the glyph atlases alike (which are later updated in place).
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
  if (!t) throw RenderError(std::string("cannot create a texture: ") + SDL_GetError());
  SDL_SetTextureBlendMode(t, blendModeFor(mode_));
  SDL_SetTextureScaleMode(t, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  const SDL_Rect all{0, 0, s->w, s->h};
  update(t, s, all);
  return t;
}

void TextureCache::update(SDL_Texture* t, const SDL_Surface* s, const SDL_Rect& r) {
  const auto* p = static_cast<const uint8_t*>(s->pixels) + r.y * s->pitch + r.x * 4;
  SDL_UpdateTexture(t, &r, p, s->pitch);
  ++stats_.uploads;
}

SDL_Texture* TextureCache::white() {
  if (!white_) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) throw RenderError(std::string("cannot allocate a surface: ") + SDL_GetError());
    *static_cast<uint32_t*>(s->pixels) = 0xffffffffu;
    white_ = upload(s.get(), false);
  }
  return white_;
}

void TextureCache::destroy(Page& page) {
  for (Level& l : page.levels) {
    if (l.smooth) SDL_DestroyTexture(l.smooth);
    if (l.sharp) SDL_DestroyTexture(l.sharp);
  }
  page.levels.clear();
}

TextureCache::Page& TextureCache::pageFor(const std::shared_ptr<TexturePage>& p) {
  Page& page = pages_[p->id];
  if (page.page != p.get()) {
    destroy(page);
    page.levels.emplace_back();
    page.levels[0].w = p->width();
    page.levels[0].h = p->height();
    page.page = p.get();
    page.alive = p;
  }
  return page;
}

void TextureCache::dropGonePages() {
  for (auto it = pages_.begin(); it != pages_.end();) {
    if (it->second.alive.expired()) {
      destroy(it->second);
      it = pages_.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Texture* TextureCache::halveOnGpu(SDL_Texture* above, int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) throw RenderError(std::string("cannot create a texture: ") + SDL_GetError());
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, t);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_SetTextureBlendMode(above, SDL_BLENDMODE_NONE);
  int aw = 0, ah = 0;
  SDL_QueryTexture(above, nullptr, nullptr, &aw, &ah);
  // Exactly half of the level above, so texel centres of this level fall
  // between four of that one; an odd last row or column is left clear.
  const SDL_FRect half{0, 0, aw / 2.0f, ah / 2.0f};
  SDL_RenderCopyF(renderer_, above, nullptr, &half);
  SDL_SetRenderTarget(renderer_, previous);
  SDL_SetTextureBlendMode(above, blendModeFor(mode_));
  SDL_SetTextureBlendMode(t, blendModeFor(mode_));
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  ++stats_.uploads;
  return t;
}

int TextureCache::levelFor(Page& page, double pixelsPerTexel) {
  if (!(pixelsPerTexel > 0) || pixelsPerTexel > 0.5) return 0;
  int level = std::min(kMaxLevel, static_cast<int>(std::floor(std::log2(1 / pixelsPerTexel))));
  // Build the missing half-size copies, each from the one above it.
  while (static_cast<int>(page.levels.size()) <= level) {
    const Level& above = page.levels.back();
    if (above.w == 1 && above.h == 1) break;
    Level next;
    next.w = std::max(1, (above.w + 1) / 2);
    next.h = std::max(1, (above.h + 1) / 2);
    if (gpuHalving_) {
      SDL_Texture* from = textureFor(page, static_cast<int>(page.levels.size()) - 1, true);
      next.smooth = halveOnGpu(from, next.w, next.h);
    } else {
      const SDL_Surface* src = page.levels.back().pixels.get();
      if (!src) src = &page.alive.lock()->pixels(mode_);
      next.pixels = halvePixels(src, mode_);
    }
    page.levels.push_back(std::move(next));
  }
  return std::min(level, static_cast<int>(page.levels.size()) - 1);
}

SDL_Texture* TextureCache::textureFor(Page& page, int level, bool smoothing) {
  Level& l = page.levels[static_cast<size_t>(level)];
  SDL_Texture*& t = smoothing ? l.smooth : l.sharp;
  if (!t) {
    if (l.pixels) {
      t = upload(l.pixels.get(), smoothing);
    } else {
      // Level 0 (sharp images use no other; the GPU made the smooth ones).
      const std::shared_ptr<TexturePage> source = page.alive.lock();
      t = upload(&source->pixels(mode_), smoothing);
      // The GPU holds them now; a lost device reads the file again.
      if (gpuHalving_) source->releasePixels();
    }
  }
  return t;
}

TextureCache::Source TextureCache::lookup(const Texture& t, bool smoothing, double pixelsPerTexel) {
  Page& page = pageFor(t.page);
  const int level = smoothing ? levelFor(page, pixelsPerTexel) : 0;
  const Level& l = page.levels[static_cast<size_t>(level)];
  const float shrink = static_cast<float>(1 << level);
  const float w = static_cast<float>(l.w) * shrink, h = static_cast<float>(l.h) * shrink;
  Source s;
  s.texture = textureFor(page, level, smoothing);
  s.uv = {t.region.x / w, t.region.y / h, t.region.w / w, t.region.h / h};
  return s;
}

size_t textureBytes(SDL_Texture* t) {
  int w = 0, h = 0;
  if (!t || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) return 0;
  return static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}

size_t TextureCache::bytes() const {
  size_t sum = textureBytes(white_);
  for (const auto& [id, page] : pages_)
    for (const Level& l : page.levels) sum += textureBytes(l.smooth) + textureBytes(l.sharp);
  return sum;
}

void TextureCache::clear() {
  for (auto& [id, page] : pages_) destroy(page);
  pages_.clear();
  if (white_) SDL_DestroyTexture(white_);
  white_ = nullptr;
}

}  // namespace engine
