#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

SDL_Texture* TextureCache::roomFor(Page& page, size_t level, int w, int h, bool smoothing) {
  if (smoothing && level < page.room.size() && page.room[level]) {
    SDL_Texture* t = std::exchange(page.room[level], nullptr);
    int roomW = 0, roomH = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &roomW, &roomH);
    if (roomW == w && roomH == h) return t;
    SDL_DestroyTexture(t);
  }
  return create(w, h, smoothing);
}

SDL_Texture* TextureCache::uploadLevel(Page& page, size_t level, const SDL_Surface* s, bool smoothing) {
  SDL_Texture* t = roomFor(page, level, s->w, s->h, smoothing);
  update(t, s, {0, 0, s->w, s->h});
  return t;
}

void TextureCache::streamLevels(Page& page, TexturePage& source, int firstLevel, bool smoothing) {
  const size_t levelsBefore = page.levels.size();
  const int last = firstLevel == 0 && levelsBefore > 1 ? 0 : std::min(source.levels() - 1, kMaxLevel);
  SDL_Texture* into = nullptr;
  SurfacePtr smallest;
  try {
    source.streamLevels(mode_, firstLevel, last, [&](const PageFile::DecodedBand& band) {
      if (band.firstRow == 0) {
        if (band.level == 0) {
          into = roomFor(page, 0, band.width, band.height, smoothing);
          (smoothing ? page.levels[0].smooth : page.levels[0].sharp) = into;
        } else {
          into = roomFor(page, page.levels.size(), band.width, band.height, true);
          Level next;
          next.w = band.width;
          next.h = band.height;
          next.smooth = into;
          page.levels.push_back(std::move(next));
        }
        ++stats_.uploads;
        // Only the smallest stays on the CPU, to build any smaller level from.
        if (band.level == last && band.level > 0) {
          smallest.reset(
              SDL_CreateRGBSurfaceWithFormat(0, band.width, band.height, 32, SDL_PIXELFORMAT_RGBA32));
          if (!smallest) throw RenderError(std::string("cannot allocate a surface: ") + SDL_GetError());
        }
      }
      const size_t pitch = static_cast<size_t>(band.width) * 4;
      const SDL_Rect rows{0, band.firstRow, band.width, band.rows};
      SDL_UpdateTexture(into, &rows, band.pixels, static_cast<int>(pitch));
      if (smallest)
        std::memcpy(static_cast<uint8_t*>(smallest->pixels) + static_cast<size_t>(band.firstRow) * pitch,
                    band.pixels, pitch * static_cast<size_t>(band.rows));
    });
  } catch (...) {
    // Half-filled textures are not drawn: the next draw reads the file again.
    SDL_Texture*& zero = smoothing ? page.levels[0].smooth : page.levels[0].sharp;
    if (firstLevel == 0 && zero) SDL_DestroyTexture(std::exchange(zero, nullptr));
    while (page.levels.size() > levelsBefore) {
      SDL_DestroyTexture(page.levels.back().smooth);
      page.levels.pop_back();
    }
    ++generation_;
    throw;
  }
  if (smallest) page.levels.back().pixels = std::move(smallest);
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

namespace {

// The half-size copy of a page file's own pixels, each row made as soon as
// both its rows are decoded (a band's last row may wait for the next band).
SurfacePtr halvedFromBands(TexturePage& source, AlphaMode mode) {
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, (source.width() + 1) / 2),
                                                std::max(1, (source.height() + 1) / 2), 32,
                                                SDL_PIXELFORMAT_RGBA32));
  if (!out) throw RenderError(std::string("cannot allocate a surface: ") + SDL_GetError());
  std::vector<uint8_t> waiting;  // an even row whose pair is in the next band
  source.streamLevels(mode, 0, 0, [&](const PageFile::DecodedBand& band) {
    const size_t pitch = static_cast<size_t>(band.width) * 4;
    for (int y = band.firstRow; y < band.firstRow + band.rows; ++y) {
      const uint8_t* r = band.pixels + static_cast<size_t>(y - band.firstRow) * pitch;
      if (y % 2 == 0 && y + 1 < band.height) {
        if (y + 1 == band.firstRow + band.rows) waiting.assign(r, r + pitch);
        continue;
      }
      const uint8_t* upper = y % 2 == 0 ? r : y > band.firstRow ? r - pitch : waiting.data();
      halveRows(upper, r, band.width,
                static_cast<uint8_t*>(out->pixels) + static_cast<size_t>(y / 2) * out->pitch, mode);
    }
  });
  return out;
}

}  // namespace

void TextureCache::buildLevels(Page& page, int level) {
  const std::shared_ptr<TexturePage> source = page.alive.lock();
  bool decodedHere = false;
  if (page.levels.size() == 1 && source->levels() > 1 && source->streams()) {
    // The baked levels alone: the page's own bands are not even decoded.
    streamLevels(page, *source, 1, true);
  } else if (page.levels.size() == 1 && source->streams()) {
    // Halved as its bands come: the page itself is never whole on the CPU.
    addUploadedLevel(page, halvedFromBands(*source, mode_));
  } else if (page.levels.size() == 1) {
    // Decoded here only to be halved: let go once the levels are made, or a
    // page whose first level is on the GPU holds its whole picture again.
    decodedHere = !source->holdsPixels();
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
  if (source->streams()) {
    streamLevels(page, *source, 0, smoothing);
    return smoothing ? page.levels[0].smooth : page.levels[0].sharp;
  }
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
