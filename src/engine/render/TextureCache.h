#pragma once

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderStats.h"
#include "engine/render/TexturePixels.h"

namespace engine {

struct Texture;
class TexturePage;

// Bytes an RGBA texture holds; 0 for none.
size_t textureBytes(SDL_Texture* t);

// Where a quad samples an opaque `block` (at least 2 texels a side) of a
// texture of that size to draw its plain colour.
SDL_FRect whiteUv(const SDL_Rect& block, int textureW, int textureH);

// The SDL textures of one renderer: atlas pages uploaded on first use, their
// half-size copies for zoomed-out smooth images, and a white pixel for
// rectangles. Everything can be dropped and is uploaded again on demand
// (after a lost device). A page's decoded pixels are let go once uploaded,
// with the half-size levels baked under them; a page baked without them
// has them made when first drawn at half size or less. A page file not
// decoded ahead goes to the GPU band by band, never whole on the CPU.
class TextureCache {
 public:
  static constexpr int kMaxLevel = 6;

  TextureCache(SDL_Renderer* renderer, AlphaMode mode, RenderStats& stats)
      : renderer_(renderer), mode_(mode), stats_(stats) {}
  ~TextureCache() { clear(); }
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  struct Source {
    SDL_Texture* texture = nullptr;
    SDL_FRect uv{};
    // Where the texture is opaque white, when it has such a block.
    std::optional<SDL_FRect> white;
  };

  // The texture and normalised region that draw `t`; `pixelsPerTexel` is the
  // image's on-screen scale, which picks the mip level when smoothing.
  Source lookup(const Texture& t, bool smoothing, double pixelsPerTexel);
  // The level lookup() draws a smooth picture from at `pixelsPerTexel`, when
  // the page has it.
  static int wantedLevel(double pixelsPerTexel);
  // Changes whenever a texture is made or dropped: until it does, lookup()
  // gives the same for the same texture, smoothing and wanted level.
  uint64_t generation() const { return generation_; }

  SDL_Texture* white();

  // Makes the empty textures of a page and of the levels baked under it,
  // to be filled when its pixels arrive: on a software driver making one
  // costs as much as filling it, and this can run while the page decodes.
  void makeRoom(const std::shared_ptr<TexturePage>& p);

  // Uploads an RGBA32 surface, already in this cache's alpha mode, as a
  // texture with the matching blend mode; the caller owns the texture.
  SDL_Texture* upload(const SDL_Surface* s, bool smoothing);
  // Copies a rectangle of `s` into `t` again.
  void update(SDL_Texture* t, const SDL_Surface* s, const SDL_Rect& r);

  AlphaMode alphaMode() const { return mode_; }

  // What the textures made so far hold on the GPU, in bytes.
  size_t bytes() const;

  // Drops the textures of pages that no longer exist.
  void dropGonePages();

  void clear();

 private:
  struct Level {
    SurfacePtr pixels;  // the smallest level above 0: kept so the next can be built
    int w = 0, h = 0;
    SDL_Texture* smooth = nullptr;
    SDL_Texture* sharp = nullptr;
  };
  struct Page {
    const TexturePage* page = nullptr;
    std::weak_ptr<TexturePage> alive;
    std::vector<Level> levels;
    // Smooth textures made ahead for levels 0, 1, ..., taken as each is
    // uploaded; null once taken.
    std::vector<SDL_Texture*> room;
  };

  Page& pageFor(const std::shared_ptr<TexturePage>& p);
  SDL_Texture* textureFor(Page& page, int level, bool smoothing);
  SDL_Texture* create(int w, int h, bool smoothing);
  // The room made ahead for level `level` of a page, if it has that size,
  // or a new texture.
  SDL_Texture* roomFor(Page& page, size_t level, int w, int h, bool smoothing);
  // Uploads level `level` of a page into its room, if made, or a new texture.
  SDL_Texture* uploadLevel(Page& page, size_t level, const SDL_Surface* s, bool smoothing);
  // Fills the textures of levels `firstLevel` on (level 0 alone when the
  // levels under it are in already) band by band from the page's file.
  void streamLevels(Page& page, TexturePage& source, int firstLevel, bool smoothing);
  int levelFor(Page& page, double pixelsPerTexel);
  void adoptBakedLevels(Page& page, TexturePage& source);
  void buildLevels(Page& page, int level);
  void addUploadedLevel(Page& page, SurfacePtr pixels);
  void destroy(Page& page);

  SDL_Renderer* renderer_;
  AlphaMode mode_;
  RenderStats& stats_;
  std::unordered_map<int, Page> pages_;
  SDL_Texture* white_ = nullptr;
  uint64_t generation_ = 0;
};

}  // namespace engine
