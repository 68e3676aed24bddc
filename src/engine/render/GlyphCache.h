#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TexturePixels.h"

namespace engine {

// One glyph as the font draws it, cropped to its ink, apart from any atlas:
// what a thread other than the atlas's can make.
struct GlyphBitmap {
  bool known = false;  // false when the font has no metrics for it
  int advance = 0;
  int ox = 0, oy = 0;          // as in GlyphCache::Glyph
  int w = 0, h = 0;            // 0 for blank glyphs
  std::vector<uint8_t> alpha;  // w x h coverage, row by row
};

// Rasterises `cp` of `font` (whose ascent is `ascent`) into `out`, its
// buffer reused. Touches nothing but the font and new surfaces.
void rasteriseGlyph(TTF_Font* font, int ascent, uint32_t cp, GlyphBitmap& out);

// The glyphs of one font at one pixel size, rasterised once into the shared
// white glyph atlas and tinted by vertex colour.
class GlyphCache : public GlyphMetrics {
 public:
  struct Glyph {
    int advance = 0;
    int ox = 0, oy = 0;  // bitmap top-left relative to the pen on the baseline
    SDL_Rect rect{};     // in the atlas; empty for blank glyphs
  };

  // Takes ownership of `font`; `atlas` outlives the cache.
  GlyphCache(TTF_Font* font, int px, AlphaMode mode, GlyphAtlas& atlas);
  ~GlyphCache() override;
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  const Glyph& glyph(uint32_t cp);
  // Puts `cp` in from a bitmap made ahead of `font()`, unless it is in.
  void take(uint32_t cp, const GlyphBitmap& made);
  // Whether `cp` is made already, so that drawing it makes nothing.
  bool holds(uint32_t cp) const { return generation_ == atlas_.generation() && glyphs_.count(cp) > 0; }
  int advance(uint32_t cp) override { return glyph(cp).advance; }
  int kerning(uint32_t previous, uint32_t cp) override;

  int px() const { return px_; }
  TTF_Font* font() const { return font_; }
  // Distinct for every cache made, so glyphs placed from one are never taken
  // for another's.
  uint64_t serial() const { return serial_; }
  int baseline() const { return baseline_; }  // below the top of a line
  int lineHeight() const { return lineHeight_; }
  int underlineOffset() const { return underlineOffset_; }  // below the baseline
  int underlineThickness() const { return underlineThickness_; }

 private:
  // The entry of `cp`, and whether it was missing (then it is to be filled).
  Glyph& slot(uint32_t cp, bool& missing);
  void put(const GlyphBitmap& made, Glyph& g);

  TTF_Font* font_;
  int px_;
  uint64_t serial_;
  AlphaMode mode_;
  GlyphAtlas& atlas_;
  uint64_t generation_;  // the atlas's, when glyphs_ was filled
  int ascent_, baseline_, lineHeight_, underlineOffset_, underlineThickness_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  GlyphBitmap scratch_;
};

}  // namespace engine
