#pragma once

#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/TextLayout.h"

namespace engine {

class QuadBatch;
class TextField;
class TextureCache;

// Draws text fields from glyph caches rasterised at the on-screen pixel size,
// so magnified text stays crisp. Caches not used for a while are dropped once
// there are many (text that zooms every frame makes a new size each frame).
class TextRenderer {
 public:
  static constexpr size_t kMaxCaches = 24;
  static constexpr int kMaxPixelSize = 512;

  explicit TextRenderer(AlphaMode mode) : mode_(mode) {}

  void beginFrame();
  void draw(const TextField& field, const Matrix& world, double alpha, QuadBatch& batch,
            TextureCache& textures);
  void dropTextures();
  size_t textureBytes() const;

 private:
  struct Entry {
    int face, px;
    long lastUsed;
    std::unique_ptr<GlyphCache> cache;
  };
  GlyphCache& cacheFor(int face, int px);

  AlphaMode mode_;
  FontLibrary fonts_;
  std::vector<Entry> caches_;
  TextLayout layout_;
  long frame_ = 0;
};

}  // namespace engine
