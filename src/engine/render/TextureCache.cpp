#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/assets/Texture.h"
#include "engine/render/RenderError.h"

namespace engine {

SDL_Texture* TextureCache::create(int w, int h, bool smoothing) {
  // Every surface handed here is RGBA32 already, so one texture format serves
  // pages and the glyph atlases alike (which are later updated in place).
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) throw RenderError(std::string("cannot create a texture: ") + SDL_GetError());
  ++generation_;
  SDL_SetTextureBlendMode(t, blendModeFor(mode_));
  SDL_SetTextureScaleMode(t, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return t;
}

SDL_Texture* TextureCache::upload(const SDL_Surface* s, bool smoothing) {
  SDL_Texture* t = create(s->w, s->h, smoothing);
  update(t, s, {0, 0, s->w, s->h});
  return t;
}

void TextureCache::makeRoom(const std::shared_ptr<TexturePage>& p) {
  Page& page = pageFor(p);
  // Only a page none of whose levels is uploaded yet.
  if (!page.room.empty() || page.levels.size() > 1 || page.levels[0].smooth) return;
  int w = p->width(), h = p->height();
  for (int level = 0; level < p->levels() && level <= kMaxLevel; ++level) {
    page.room.push_back(create(w, h, true));
    w = std::max(1, (w + 1) / 2);
    h = std::max(1, (h + 1) / 2);
  }
}

SDL_Texture* TextureCache::uploadLevel(Page& page, size_t level, const SDL_Surface* s, bool smoothing) {
  if (smoothing && level < page.room.size() && page.room[level]) {
    SDL_Texture* t = std::exchange(page.room[level], nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    if (w == s->w && h == s->h) {
      update(t, s, {0, 0, w, h});
      return t;
    }
    SDL_DestroyTexture(t);
  }
  return upload(s, smoothing);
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
  ++generation_;
  for (Level& l : page.levels) {
    if (l.smooth) SDL_DestroyTexture(l.smooth);
    if (l.sharp) SDL_DestroyTexture(l.sharp);
  }
  page.levels.clear();
  for (SDL_Texture* t : page.room)
    if (t) SDL_DestroyTexture(t);
  page.room.clear();
}

TextureCache::Page& TextureCache::pageFor(const std::shared_ptr<TexturePage>& p) {
  Page& page = pages_[p->id];
  if (page.page != p.get()) {
    destroy(page);
    // Room for every level drawn: one added in play allocates nothing.
    page.levels.reserve(kMaxLevel + 1);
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

void TextureCache::addUploadedLevel(Page& page, SurfacePtr pixels) {
  // Each goes to the GPU as it is made, so no later frame waits for one;
  // only the smallest stays on the CPU, to build any smaller level from.
  if (page.levels.size() > 1) page.levels.back().pixels.reset();
  Level next;
  next.w = pixels->w;
  next.h = pixels->h;
  next.pixels = std::move(pixels);
  next.smooth = uploadLevel(page, page.levels.size(), next.pixels.get(), true);
  page.levels.push_back(std::move(next));
}

void TextureCache::adoptBakedLevels(Page& page, TexturePage& source) {
  for (SurfacePtr& pixels : source.takeLevels(mode_)) addUploadedLevel(page, std::move(pixels));
}

void TextureCache::buildLevels(Page& page, int level) {
  const std::shared_ptr<TexturePage> source = page.alive.lock();
  // Decoded here only to be halved: let go once the levels are made, or a
  // page whose first level is on the GPU holds its whole picture again.
  const bool decodedHere = page.levels.size() == 1 && !source->holdsPixels();
  if (page.levels.size() == 1) {
    source->pixels(mode_);
    adoptBakedLevels(page, *source);
  }
  // Pages baked without half-size copies, or with too few: each is made
  // from the one above it.
  while (static_cast<int>(page.levels.size()) <= level) {
    const Level& above = page.levels.back();
    if (above.w == 1 && above.h == 1) break;
    const SDL_Surface* from = page.levels.size() == 1 ? &source->pixels(mode_) : above.pixels.get();
    addUploadedLevel(page, halvePixels(from, mode_));
  }
  if (decodedHere) source->releasePixels();
}

int TextureCache::wantedLevel(double pixelsPerTexel) {
  if (!(pixelsPerTexel > 0) || pixelsPerTexel > 0.5) return 0;
  return std::min(kMaxLevel, static_cast<int>(std::floor(std::log2(1 / pixelsPerTexel))));
}

int TextureCache::levelFor(Page& page, double pixelsPerTexel) {
  const int level = wantedLevel(pixelsPerTexel);
  if (level == 0) return 0;
  if (page.levels.size() == 1) adoptBakedLevels(page, *page.alive.lock());
  if (static_cast<int>(page.levels.size()) <= level) buildLevels(page, level);
  return std::min(level, static_cast<int>(page.levels.size()) - 1);
}

SDL_Texture* TextureCache::textureFor(Page& page, int level, bool smoothing) {
  Level& l = page.levels[static_cast<size_t>(level)];
  SDL_Texture*& t = smoothing ? l.smooth : l.sharp;
  if (t) return t;
  if (l.pixels) {
    t = uploadLevel(page, static_cast<size_t>(level), l.pixels.get(), smoothing);
    return t;
  }
  // Level 0, from the page's own pixels, with the levels baked under them.
  const std::shared_ptr<TexturePage> source = page.alive.lock();
  SDL_Texture* uploaded = uploadLevel(page, 0, &source->pixels(mode_), smoothing);
  t = uploaded;
  if (page.levels.size() == 1) adoptBakedLevels(page, *source);
  // The GPU holds them now (a lost device reads the file again).
  source->releasePixels();
  return uploaded;
}

TextureCache::Source TextureCache::lookup(const Texture& t, bool smoothing, double pixelsPerTexel) {
  Page& page = pageFor(t.page);
  const int level = smoothing ? levelFor(page, pixelsPerTexel) : 0;
  // Copied: textureFor() may add a level, and move them all.
  const int levelW = page.levels[static_cast<size_t>(level)].w,
            levelH = page.levels[static_cast<size_t>(level)].h;
  const float shrink = static_cast<float>(1 << level);
  const float w = static_cast<float>(levelW) * shrink, h = static_cast<float>(levelH) * shrink;
  Source s;
  s.texture = textureFor(page, level, smoothing);
  s.uv = {t.region.x / w, t.region.y / h, t.region.w / w, t.region.h / h};
  // The half-size copies blend the block with its neighbours.
  if (level == 0 && t.page->white) s.white = whiteUv(*t.page->white, levelW, levelH);
  return s;
}

SDL_FRect whiteUv(const SDL_Rect& block, int textureW, int textureH) {
  // Half a texel at the block's middle: smoothing reads only its own texels.
  const float w = static_cast<float>(textureW), h = static_cast<float>(textureH);
  const float cx = static_cast<float>(block.x) + static_cast<float>(block.w) / 2;
  const float cy = static_cast<float>(block.y) + static_cast<float>(block.h) / 2;
  return {(cx - 0.25f) / w, (cy - 0.25f) / h, 0.5f / w, 0.5f / h};
}

size_t textureBytes(SDL_Texture* t) {
  int w = 0, h = 0;
  if (!t || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) return 0;
  return static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}

size_t TextureCache::bytes() const {
  size_t sum = textureBytes(white_);
  for (const auto& [id, page] : pages_) {
    for (const Level& l : page.levels) sum += textureBytes(l.smooth) + textureBytes(l.sharp);
    for (SDL_Texture* t : page.room) sum += textureBytes(t);
  }
  return sum;
}

void TextureCache::clear() {
  ++generation_;
  for (auto& [id, page] : pages_) destroy(page);
  pages_.clear();
  if (white_) SDL_DestroyTexture(white_);
  white_ = nullptr;
}

}  // namespace engine
