#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <unordered_map>

#include "engine/render/TextLayout.h"
#include "engine/render/TexturePixels.h"

namespace engine {

class TextureCache;

// The glyphs of one font at one pixel size, rasterised once into a white
// atlas and tinted by vertex colour. The atlas grows by doubling its height.
class GlyphCache : public GlyphMetrics {
 public:
  struct Glyph {
    int advance = 0;
    int ox = 0, oy = 0;  // bitmap top-left relative to the pen on the baseline
    SDL_Rect rect{};     // in the atlas; empty for blank glyphs
  };

  // Takes ownership of `font`.
  GlyphCache(TTF_Font* font, int px, AlphaMode mode);
  ~GlyphCache() override;
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  const Glyph& glyph(uint32_t cp);
  int advance(uint32_t cp) override { return glyph(cp).advance; }
  int kerning(uint32_t previous, uint32_t cp) override;

  int px() const { return px_; }
  // Distinct for every cache made, so glyphs placed from one are never taken
  // for another's.
  uint64_t serial() const { return serial_; }
  int baseline() const { return baseline_; }  // below the top of a line
  int lineHeight() const { return lineHeight_; }
  int underlineOffset() const { return underlineOffset_; }  // below the baseline
  int underlineThickness() const { return underlineThickness_; }
  SDL_FRect whiteUv() const;
  SDL_FRect uv(const SDL_Rect& r) const;

  // True when the next texture() call replaces the SDL texture, so draws
  // still queued with the old one must be flushed first.
  bool textureStale() const { return texture_ == nullptr || stale_; }
  SDL_Texture* texture(TextureCache& textures);
  void dropTexture();
  SDL_Texture* currentTexture() const { return texture_; }

 private:
  void rasterise(uint32_t cp, Glyph& g);
  bool place(int w, int h, SDL_Rect& out);
  void grow();

  TTF_Font* font_;
  int px_;
  uint64_t serial_;
  AlphaMode mode_;
  int ascent_, baseline_, lineHeight_, underlineOffset_, underlineThickness_;
  SurfacePtr atlas_;
  SDL_Texture* texture_ = nullptr;
  bool stale_ = false;
  SDL_Rect dirty_{};
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  std::unordered_map<uint32_t, Glyph> glyphs_;
};

}  // namespace engine
