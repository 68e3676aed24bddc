/*
 * Turns code points into coverage bitmaps with SDL_ttf and keeps them in the shared atlas. glyph()
 * rasterises on demand, while take() accepts a bitmap made elsewhere; both find their entry with
 * slot() and fill it with put(). rasteriseGlyph() uses no cache or atlas state, which lets another
 * thread run it on a font of its own.
 */
#include "engine/render/GlyphCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/render/RenderError.h"
#include "engine/render/TextureCache.h"

namespace engine {

GlyphCache::GlyphCache(TTF_Font* font, int px, AlphaMode mode, GlyphAtlas& atlas)
    : font_(font), px_(px), mode_(mode), atlas_(atlas), generation_(atlas.generation()) {
  static uint64_t made = 0;
  serial_ = ++made;
  ascent_ = TTF_FontAscent(font_);
  // Lines are the font's line skip apart, its extra leading shared above and
  // below the glyphs.
  lineHeight_ = std::max(TTF_FontLineSkip(font_), TTF_FontHeight(font_));
  // With ascent 15, height 20 and line skip 24, the 4 extra pixels put the baseline at 15 + 2 =
  // 17.
  baseline_ = ascent_ + (lineHeight_ - TTF_FontHeight(font_)) / 2;
  underlineOffset_ = std::max(1, static_cast<int>(std::lround(px * 0.1)));
  underlineThickness_ = std::max(1, static_cast<int>(std::lround(px / 14.0)));
}

GlyphCache::~GlyphCache() { TTF_CloseFont(font_); }

int GlyphCache::kerning(uint32_t previous, uint32_t cp) {
  return TTF_GetFontKerningSizeGlyphs32(font_, previous, cp);
}

// Adding entries leaves references to others valid, but clearing does not: a Glyph& lasts only
// until a lookup that follows an atlas restart.
GlyphCache::Glyph& GlyphCache::slot(uint32_t cp, bool& missing) {
  if (generation_ != atlas_.generation()) {
    // The atlas started again: every glyph goes in anew.
    glyphs_.clear();
    generation_ = atlas_.generation();
  }
  const auto [it, added] = glyphs_.try_emplace(cp);
  missing = added;
  return it->second;
}

const GlyphCache::Glyph& GlyphCache::glyph(uint32_t cp) {
  bool missing = false;
  Glyph& g = slot(cp, missing);
  if (missing) {
    rasteriseGlyph(font_, ascent_, cp, scratch_);
    put(scratch_, g);
  }
  return g;
}

void GlyphCache::take(uint32_t cp, const GlyphBitmap& made) {
  bool missing = false;
  Glyph& g = slot(cp, missing);
  if (missing) put(made, g);
}

void rasteriseGlyph(TTF_Font* font, int ascent, uint32_t cp, GlyphBitmap& out) {
  out.known = false;
  // alpha keeps its old contents on the early returns below, so w and h decide whether there is a
  // bitmap.
  out.advance = out.ox = out.oy = out.w = out.h = 0;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return;
  out.known = true;
  out.advance = advance;
  SurfacePtr rendered(TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255}));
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
  // A blank glyph such as a space leaves x1 at -1; its advance is already set, so the pen still
  // moves.
  if (x1 < 0) return;
  out.w = x1 - x0 + 1;
  out.h = y1 - y0 + 1;
  out.alpha.resize(static_cast<size_t>(out.w) * static_cast<size_t>(out.h));
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) out.alpha[static_cast<size_t>(y * out.w + x)] = alphaAt(x0 + x, y0 + y);
  // The rendered surface starts at the glyph's left bearing when that is
  // negative, at the pen otherwise; its top is the line's top.
  out.ox = std::min(0, minx) + x0;
  // Negative above the baseline: ink starting at row 5 with ascent 18 gives -13.
  out.oy = y0 - ascent;
}

void GlyphCache::put(const GlyphBitmap& made, Glyph& g) {
  // The entry stays in the map with zero advance, so a code point without metrics is not tried
  // again at every lookup.
  if (!made.known) return;
  g.advance = made.advance;
  if (made.w <= 0) return;
  SDL_Rect r;
  // place() may restart the atlas here. generation_ then lags behind, which makes the next slot()
  // drop the entries whose pixels are gone.
  if (!atlas_.place(made.w, made.h, r)) return;
  for (int y = 0; y < r.h; ++y) {
    uint8_t* out = atlas_.row(r.x, r.y + y);
    const uint8_t* in = made.alpha.data() + static_cast<size_t>(y * made.w);
    for (int x = 0; x < r.w; ++x, out += 4) {
      const uint8_t a = in[x];
      // White at coverage 128 is stored as 128, 128, 128, 128 when premultiplied, otherwise as
      // 255, 255, 255, 128.
      const uint8_t c = mode_ == AlphaMode::Premultiplied ? a : 255;
      out[0] = out[1] = out[2] = c;
      out[3] = a;
    }
  }
  g.ox = made.ox;
  g.oy = made.oy;
  g.rect = r;
  atlas_.written(r);
}

}  // namespace engine
