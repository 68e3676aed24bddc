#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureCache.h"

namespace engine {

class QuadBatch;
class TextField;

// Draws text fields from glyph caches rasterised at the on-screen pixel size,
// so magnified text stays crisp, all into one glyph atlas. Caches not used for
// a while are dropped once there are many (text that zooms every frame makes
// a new size each frame).
// A field is laid out when it is first drawn and again only when its text,
// its size on screen or its box changes; other frames just place its glyphs.
class TextRenderer {
 public:
  static constexpr size_t kMaxCaches = 24;
  static constexpr int kMaxPixelSize = 512;

  explicit TextRenderer(AlphaMode mode) : mode_(mode) {}

  void beginFrame();
  // The glyph atlas drawn from, with its white block; none when nothing was
  // drawn.
  std::optional<TextureCache::Source> draw(const TextField& field, const Matrix& world, double alpha,
                                           QuadBatch& batch, TextureCache& textures);
  void dropTextures();
  size_t textureBytes() const;

 private:
  struct Entry {
    int face, px;
    long lastUsed;
    std::unique_ptr<GlyphCache> cache;
  };
  GlyphCache& cacheFor(int face, int px);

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
};

}  // namespace engine
