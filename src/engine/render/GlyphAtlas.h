#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/render/TexturePixels.h"

namespace engine {

class TextureCache;

// One texture for the glyphs of every font and size, so that all the text of
// a frame can share draw calls. Glyphs go on shelves; the atlas doubles its
// height when full, and once at its largest it starts again empty, under a
// new generation: glyphs placed before are then placed again.
class GlyphAtlas {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kMaxHeight = 2048;

  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Room for a w x h bitmap, whose pixels are then written with row() and
  // marked with written(). False when it cannot fit even an empty atlas.
  bool place(int w, int h, SDL_Rect& out);
  uint8_t* row(int x, int y) { return static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4; }
  void written(const SDL_Rect& r);
  uint64_t generation() const { return generation_; }

  SDL_FRect uv(const SDL_Rect& r) const;
  // An opaque white block, for underlines and rectangles drawn after text.
  SDL_FRect whiteUv() const;

  // True when the next texture() call replaces the SDL texture (or changes
  // where the glyphs lie in it), so draws still queued with the old one must
  // be flushed first.
  bool textureStale() const { return texture_ == nullptr || stale_; }
  SDL_Texture* texture(TextureCache& textures);
  SDL_Texture* currentTexture() const { return texture_; }
  void dropTexture();

 private:
  void startEmpty();
  void grow();

  SurfacePtr surface_;
  SDL_Texture* texture_ = nullptr;
  bool stale_ = false;
  SDL_Rect dirty_{};
  SDL_Rect white_{};
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace engine
