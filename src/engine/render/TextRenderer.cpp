/*
 * Draws text fields as quads out of one glyph atlas, through glyph caches that each serve one face
 * at one pixel size. prepare() fills the caches of the stage's text styles, the rungs, using
 * glyphs made ahead where there are some. draw() picks a cache, has placedFor() find or make the
 * field's placement, brings the atlas's texture up to date and adds the quads, in that order, as
 * placing may add glyphs. beginFrame() must run once a frame before drawing: it frees old caches
 * and advances the count by which caches and placements age.
 */
#include "engine/render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/display/TextField.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Room made up front, so that the fields of a frame find their buffers ready:
// placed texts for this many fields, each for a text of this many glyphs.
constexpr size_t kPlacedFields = 64;
constexpr size_t kPlacedGlyphs = 128;  // the longest line the game writes is 86
constexpr size_t kPlacedLines = 4;

}  // namespace

TextRenderer::TextRenderer(AlphaMode mode) : mode_(mode) {
  caches_.reserve(kMaxCaches + 1);
  placed_.resize(kPlacedFields);
  placedOwners_.resize(kPlacedFields, nullptr);
  for (PlacedText& p : placed_) {
    p.lastUsed = -2;  // free from the first frame on
    p.lines.reserve(kPlacedLines);
    p.glyphs.reserve(kPlacedGlyphs);
  }
}

// Under Emscripten nothing is made ahead, and prepare() draws the glyphs itself.
void TextRenderer::prepareAhead(const TextStyles& styles, uint64_t revision, double scale) {
#ifndef __EMSCRIPTEN__
  if (revision == preparedRevision_ && scale == preparedScale_) return;
  if (ahead_ && ahead_->madeFor(revision, scale)) return;
  ahead_.reset();  // stopped before another starts
  ahead_ = std::make_unique<GlyphsAhead>(fonts_, styles, revision, scale);
#else
  (void)styles, (void)revision, (void)scale;
#endif
}

void TextRenderer::prepare(const TextStyles& styles, uint64_t revision, double scale) {
  if (revision == preparedRevision_ && scale == preparedScale_) return;
  preparedRevision_ = revision;
  preparedScale_ = scale;
  std::vector<GlyphsAhead::Rung>* made = nullptr;
  // wait() hands out rungs that ahead_ still owns, so ahead_ may be reset only after the loop
  // below.
  if (ahead_ && ahead_->madeFor(revision, scale))
    made = &ahead_->wait();
  else
    ahead_.reset();  // its thread stopped before this one opens or draws a glyph
  // Sizes of the old styles become ordinary caches, which beginFrame() may free in a later frame.
  for (Entry& e : caches_) e.rung = false;
  for (const RungLetters& r : rungsOf(fonts_, styles, scale)) {
    GlyphsAhead::Rung* ahead = nullptr;
    if (made)
      for (GlyphsAhead::Rung& a : *made)
        if (a.face == r.face && a.px == r.px) ahead = &a;
    // Asked for at the exact size: with `fromRungs` a larger rung could stand in and this one
    // would not be made.
    GlyphCache& cache = cacheFor(r.face, r.px, false, ahead);
    for (Entry& e : caches_)
      if (e.cache.get() == &cache) e.rung = true;
    for (size_t i = 0; i < r.letters->size();) {
      const uint32_t cp = nextCodePoint(*r.letters, i);
      // Made ahead from the same file at the same size: the very same pixels.
      const auto found = ahead ? ahead->glyphs.find(cp) : decltype(ahead->glyphs)::iterator{};
      if (ahead && found != ahead->glyphs.end())
        cache.take(cp, found->second);
      else
        cache.glyph(cp);
    }
  }
  ahead_.reset();
  // The rungs need more room than the caches cut back to each frame.
  const size_t rungs = static_cast<size_t>(
      std::count_if(caches_.begin(), caches_.end(), [](const Entry& e) { return e.rung; }));
  caches_.reserve(kMaxCaches + rungs + 1);
}

void TextRenderer::beginFrame() {
  ++frame_;
  const auto isRung = [](const Entry& e) { return e.rung; };
  // Rungs do not count towards the limit and are not freed. Caches go only here, before drawing
  // starts, so a GlyphCache reference taken while drawing stays good for the frame.
  while (caches_.size() - static_cast<size_t>(std::count_if(caches_.begin(), caches_.end(), isRung)) >
         kMaxCaches) {
    auto oldest = caches_.end();
    for (auto it = caches_.begin(); it != caches_.end(); ++it)
      if (!it->rung && (oldest == caches_.end() || it->lastUsed < oldest->lastUsed)) oldest = it;
    caches_.erase(oldest);
  }
}

void TextRenderer::dropTextures() { atlas_.dropTexture(); }

size_t TextRenderer::textureBytes() const { return engine::textureBytes(atlas_.currentTexture()); }

// An exact size wins wherever it stands in the list, so the search goes on after a larger rung is
// found. With rungs at 32 and 48, a size of 24 takes 32, and 50 takes none.
const TextRenderer::Entry* TextRenderer::drawingEntry(int face, int px, bool fromRungs) const {
  const Entry* above = nullptr;
  for (const Entry& e : caches_) {
    if (e.face != face) continue;
    if (e.px == px) return &e;
    if (fromRungs && e.rung && e.px > px && (!above || e.px < above->px)) above = &e;
  }
  return above;
}

const GlyphCache* TextRenderer::cacheDrawing(int face, int px) const {
  const Entry* e = drawingEntry(face, px, true);
  return e ? e->cache.get() : nullptr;
}

GlyphCache& TextRenderer::cacheFor(int face, int px, bool fromRungs, GlyphsAhead::Rung* ahead) {
  if (const Entry* found = drawingEntry(face, px, fromRungs)) {
    Entry& e = caches_[static_cast<size_t>(found - caches_.data())];
    e.lastUsed = frame_;
    return *e.cache;
  }
  // A font opened ahead is taken rather than opening another.
  TTF_Font* font = ahead && ahead->font ? std::exchange(ahead->font, nullptr) : fonts_.open(face, px);
  // Held by pointer, so a cache stays where it is when caches_ grows and its callers' references
  // hold.
  caches_.push_back({face, px, frame_, std::make_unique<GlyphCache>(font, px, mode_, atlas_)});
  return *caches_.back().cache;
}

TextRenderer::PlacedText& TextRenderer::placedFor(const TextField& field, GlyphCache& cache,
                                                  const PlacedKey& key) {
  size_t slot = placed_.size();
  for (size_t i = 0; i < placedOwners_.size(); ++i)
    if (placedOwners_[i] == &field) {
      slot = i;
      break;
    }
  if (slot == placed_.size()) {
    // The entry drawn least lately, if no field drew it this frame or the last.
    for (size_t i = 0; i < placed_.size(); ++i)
      if (placed_[i].lastUsed < frame_ - 1 &&
          (slot == placed_.size() || placed_[i].lastUsed < placed_[slot].lastUsed))
        slot = i;
    if (slot == placed_.size()) {
      // Every slot was drawn from this frame or last, so the pool grows; taking one would make
      // fields push each other out and be placed again each frame.
      placed_.emplace_back();
      placedOwners_.push_back(nullptr);
    }
    placedOwners_[slot] = &field;
    placed_[slot].key = {};
  }
  PlacedText& p = placed_[slot];
  p.lastUsed = frame_;
  if (!(p.key == key)) {
    place(field, cache, p);
    // Glyphs placed before the atlas started again lie elsewhere now. (A
    // field with more ink than a whole atlas holds is not placed whole.)
    if (atlas_.generation() != key.atlas) place(field, cache, p);
    // Kept under the generation after placing: if the caller saw 4 and placing raised it to 5, the
    // text is placed twice and stored under 5.
    p.key = key;
    p.key.atlas = atlas_.generation();
  }
  return p;
}

void TextRenderer::place(const TextField& field, GlyphCache& cache, PlacedText& out) {
  // Lay out in the cache's pixels; `k` of them make one local unit.
  const double k = cache.px() / field.fontSize;
  // A 48 px cache for font size 24 gives k = 2, so a box 100 wide is laid out as 200.
  const double boxW = field.boxWidth * k, boxH = field.boxHeight * k;
  layout_.layout(field.text(), cache, static_cast<int>(std::floor(boxW)));
  const auto& lines = layout_.lines();
  const double total = static_cast<double>(cache.lineHeight()) * static_cast<double>(lines.size());
  // Text taller than its box gives a negative top: for 30 in a box of 20 it is -5 when centred and
  // -10 at the bottom, so the text spills upwards.
  out.top = field.vAlign == VAlign::Top      ? 0
            : field.vAlign == VAlign::Center ? (boxH - total) / 2
                                             : boxH - total;
  out.lines.clear();
  out.glyphs.clear();
  for (const TextLayout::Line& line : lines) {
    const double left = field.hAlign == HAlign::Left     ? 0
                        : field.hAlign == HAlign::Center ? (boxW - line.width) / 2
                                                         : boxW - line.width;
    const int first = static_cast<int>(out.glyphs.size());
    for (int i = line.first; i < line.first + line.count; ++i) {
      const TextLayout::Glyph& lg = layout_.glyphs()[static_cast<size_t>(i)];
      const GlyphCache::Glyph& g = cache.glyph(lg.cp);
      if (g.rect.w > 0) out.glyphs.push_back({lg.x + g.ox, g.oy, g.rect});
    }
    out.lines.push_back({left, first, static_cast<int>(out.glyphs.size()) - first, line.width});
  }
}

std::optional<TextureCache::Source> TextRenderer::draw(const TextField& field, const Matrix& world,
                                                       double alpha, QuadBatch& batch,
                                                       TextureCache& textures) {
  if (field.text().empty() || field.fontSize <= 0) return std::nullopt;
  // The square root of the growth in area: a stretch of 2 by 0.5 counts as 1, and rotation or
  // mirroring changes nothing.
  const double worldScale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c));
  const int px = textPixelSize(field.fontSize * worldScale);
  if (px < 1) return std::nullopt;
  GlyphCache& cache = cacheFor(fonts_.faceFor(field.font, field.bold), px, fromRungs_);
  // Position, colour and opacity are not in the key, as they are applied to the quads below; a
  // field that only moves or fades keeps its placement. Nor is the scale, which counts only
  // through the cache it picks.
  const PlacedKey key{field.textRevision(),
                      cache.serial(),
                      atlas_.generation(),
                      field.fontSize,
                      field.boxWidth,
                      field.boxHeight,
                      static_cast<int>(field.hAlign),
                      static_cast<int>(field.vAlign),
                      field.underline};
  const PlacedText& placed = placedFor(field, cache, key);
  // Quads already in the batch still need the texture as it was, so they go out before it is
  // updated.
  if (atlas_.textureStale()) batch.flush();
  SDL_Texture* texture = atlas_.texture(textures);

  // Font size 24 at scale 1 from a 32 px cache: k is 1.33, and m shrinks the glyphs to 0.75.
  const double k = cache.px() / field.fontSize;
  Matrix m = world * Matrix{1 / k, 0, 0, 1 / k, 0, 0};
  // Unrotated text at its own size: put every glyph on whole pixels.
  const bool snap = m.b == 0 && m.c == 0 && std::fabs(m.a - 1) < 0.02 && std::fabs(m.d - 1) < 0.02;
  if (snap) m = {1, 0, 0, 1, std::round(m.tx), std::round(m.ty)};
  // Centring may leave half a pixel, such as 10.5, which would put the glyphs between pixels
  // although m itself is whole.
  const auto at = [snap](double v) { return snap ? std::floor(v) : v; };

  const int lineHeight = cache.lineHeight();
  const SDL_Color color = vertexColor(field.color, alpha, mode_);
  for (size_t li = 0; li < placed.lines.size(); ++li) {
    const PlacedText::Line& line = placed.lines[li];
    const float x0 = static_cast<float>(at(line.left));
    const float baseline =
        static_cast<float>(at(placed.top) + static_cast<double>(li) * lineHeight + cache.baseline());
    for (int i = line.first; i < line.first + line.count; ++i) {
      const PlacedText::Glyph& g = placed.glyphs[static_cast<size_t>(i)];
      const SDL_FRect r{x0 + static_cast<float>(g.dx), baseline + static_cast<float>(g.dy),
                        static_cast<float>(g.rect.w), static_cast<float>(g.rect.h)};
      batch.add(texture, m, r, atlas_.uv(g.rect), color);
    }
    // One quad for the line's whole width, taken from the atlas's white block so that it shares
    // the glyphs' texture.
    if (field.underline && line.width > 0) {
      const SDL_FRect r{x0, baseline + static_cast<float>(cache.underlineOffset()),
                        static_cast<float>(line.width), static_cast<float>(cache.underlineThickness())};
      batch.add(texture, m, r, atlas_.whiteUv(), color);
    }
  }
  return TextureCache::Source{texture, {}, atlas_.whiteUv()};
}

}  // namespace engine
