#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/TextStyle.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/GlyphsAhead.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureCache.h"

namespace engine {

class QuadBatch;
class TextField;

// Draws text fields from glyph caches rasterised at the on-screen pixel size,
// so magnified text stays crisp, all into one glyph atlas. The sizes a stage
// says it shows are made ahead (prepare) and kept: those are the rungs. Text
// at a size no cache has is drawn scaled down from the next rung up, and only
// above every rung gets a cache of its own size. Those other caches are
// dropped once there are many and they have not been used for a while.
// A field is laid out when it is first drawn and again only when its text,
// its size on screen or its box changes; other frames just place its glyphs.
// Once the rungs are made, drawing what they hold allocates nothing.
class TextRenderer {
 public:
  static constexpr size_t kMaxCaches = 24;
  static constexpr int kMaxPixelSize = 512;

  explicit TextRenderer(AlphaMode mode);

  // Makes the glyphs of every style at `scale` pixels per stage unit, unless
  // these styles (by revision) were made last at this very scale. The rungs
  // of an earlier scale become ordinary caches.
  void prepare(const TextStyles& styles, uint64_t revision, double scale);
  // Starts rasterising those glyphs on a thread of their own, for prepare()
  // to take in; a prepare() for other styles or another scale just drops
  // them. Where there are no threads prepare() makes them all itself.
  void prepareAhead(const TextStyles& styles, uint64_t revision, double scale);
  void beginFrame();
  // Whether text with no cache of its size is drawn from the next rung up
  // (the stage's text) or gets a cache of its own size (text apart from the
  // stage, which the rungs were not made for).
  void drawFromRungs(bool on) { fromRungs_ = on; }
  // The glyph atlas drawn from, with its white block; none when nothing was
  // drawn.
  std::optional<TextureCache::Source> draw(const TextField& field, const Matrix& world, double alpha,
                                           QuadBatch& batch, TextureCache& textures);
  void dropTextures();
  size_t textureBytes() const;

  // The cache the stage's text of `face` at `px` pixels is drawn from, if
  // there is one (for tests and checks; it does not make one).
  const GlyphCache* cacheDrawing(int face, int px) const;
  const FontLibrary& fonts() const { return fonts_; }

 private:
  struct Entry {
    int face, px;
    long lastUsed;
    std::unique_ptr<GlyphCache> cache;
    bool rung = false;
  };
  // The exact cache, else (with `fromRungs`) the smallest rung above `px`;
  // null when neither.
  const Entry* drawingEntry(int face, int px, bool fromRungs) const;
  GlyphCache& cacheFor(int face, int px, bool fromRungs, GlyphsAhead::Rung* ahead = nullptr);

  // What a field's placed glyphs were made from.
  struct PlacedKey {
    uint64_t revision = 0, cache = 0, atlas = 0;
    double fontSize = 0, boxWidth = 0, boxHeight = 0;
    int hAlign = 0, vAlign = 0;
    bool underline = false;
    bool operator==(const PlacedKey&) const = default;
  };
  // One field's glyphs in its box, in its glyph cache's pixels.
  struct PlacedText {
    struct Line {
      double left;  // of the line in the box
      int first, count;
      int width;
    };
    struct Glyph {
      int dx, dy;  // from the line's left end on the baseline
      SDL_Rect rect;
    };
    PlacedKey key;
    long lastUsed = 0;
    double top = 0;  // of the first line in the box
    std::vector<Line> lines;
    std::vector<Glyph> glyphs;
  };
  PlacedText& placedFor(const TextField& field, GlyphCache& cache, const PlacedKey& key);
  void place(const TextField& field, GlyphCache& cache, PlacedText& out);

  AlphaMode mode_;
  FontLibrary fonts_;
  GlyphAtlas atlas_;  // before the caches, which write into it
  std::vector<Entry> caches_;
  TextLayout layout_;
  // Which field each placed text is of, apart so that finding one reads
  // little; an entry left undrawn for a frame is reused, buffers and all.
  std::vector<const TextField*> placedOwners_;
  std::vector<PlacedText> placed_;
  long frame_ = 0;
  bool fromRungs_ = true;
  uint64_t preparedRevision_ = 0;
  double preparedScale_ = 0;
  std::unique_ptr<GlyphsAhead> ahead_;
};

}  // namespace engine
