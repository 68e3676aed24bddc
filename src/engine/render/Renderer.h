#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/DisplayList.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderStats.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

class Node;
class Stage;
class Image;
class Quad;
class TextField;

// Draws a stage's display tree with SDL_RenderGeometry: the viewport maps
// stage units to target pixels, transforms and opacity multiply down the
// tree, and hidden or fully transparent objects skip their subtree.
class Renderer {
 public:
  // Takes ownership of `renderer`.
  explicit Renderer(SDL_Renderer* renderer);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the whole target to black (the letterbox) and draws the stage.
  void render(const Stage& stage);
  // The same, then `overlay` (an ordinary display list in target pixels,
  // drawn above the stage) when given.
  void render(const Stage& stage, const Node* overlay);
  void present() { SDL_RenderPresent(sdl_.get()); }
  // Starts making the glyphs of the stage's text styles at its viewport's
  // scale while start-up goes on; the first render takes them in.
  void prepareText(const Stage& stage);

  // Uploads the page of `t` now, with the half-size levels baked under it,
  // rather than when it is first drawn.
  void upload(const Texture& t) { textures_.lookup(t, true, 1); }
  // Makes the textures that upload() will fill for this page, ahead.
  void makeRoom(const std::shared_ptr<TexturePage>& page) { textures_.makeRoom(page); }

  // A lost device or lost render targets drop every texture; they are made
  // again from the pages' pixels when next drawn.
  void handleEvent(const SDL_Event& e);

  const RenderStats& stats() const { return stats_; }
  // GPU memory of every texture made so far (atlas pages, their half-size
  // copies, glyph atlases).
  size_t textureBytes() const { return textures_.bytes() + text_.textureBytes(); }
  const std::string& driverName() const { return driverName_; }
  const TextRenderer& text() const { return text_; }
  AlphaMode alphaMode() const { return mode_; }
  SDL_Renderer* sdl() const { return sdl_.get(); }

 private:
  struct SdlRendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  };

  // What an image was drawn from, kept by its place in the display list: a
  // frame that draws the same texture at the same level again reads no
  // page, level or texture of the cache.
  struct PictureSource {
    const Texture* texture = nullptr;
    const TexturePage* page = nullptr;
    SDL_Rect region{};
    bool smoothing = false;
    int level = 0;
    uint64_t generation = 0;  // of the texture cache
    TextureCache::Source source;
  };

  // What a text field's quads came out of, and where they went in the
  // frame's vertices, kept by its place in the display list: drawn the next
  // frame with the same look, they are copied rather than placed again.
  struct TextLook {
    uint64_t revision = 0;  // of the text
    double fontSize = 0, boxWidth = 0, boxHeight = 0;
    uint32_t color = 0;
    int face = 0, hAlign = 0, vAlign = 0;
    bool underline = false;
    Matrix world;
    double alpha = 0;
    uint64_t styles = 0;      // the stage's text styles, which choose the caches
    uint64_t generation = 0;  // of the texture cache, which holds the glyph atlas
    bool operator==(const TextLook&) const = default;
  };
  struct KeptText {
    TextLook look;
    long frame = -1;  // the frame that drew them
    int first = 0, vertices = 0, quads = 0;
    TextureCache::Source source;
  };
  // One display list's entries' kept draws.
  struct Kept {
    std::vector<PictureSource> pictures;
    std::vector<KeptText> texts;
    uint64_t styles = 0;
  };

  void draw(DisplayList& list, Kept& kept, const Node& root, const Matrix& base);
  void drawText(KeptText& kept, const TextField& field, const Matrix& m, double alpha, uint64_t styles);
  void drawImage(PictureSource& cached, const Image& image, const Matrix& m, double alpha);
  void drawQuad(const Quad& quad, const Matrix& m, double alpha);

  // The texture drawn from last, when it holds a white block: rectangles
  // drawn next sample that and join its draw call.
  struct White {
    SDL_Texture* texture = nullptr;
    SDL_FRect uv{};
  };
  void drewFrom(const TextureCache::Source& s) { white_ = s.white ? White{s.texture, *s.white} : White{}; }

  std::unique_ptr<SDL_Renderer, SdlRendererDeleter> sdl_;
  std::string driverName_;
  AlphaMode mode_;
  RenderStats stats_;
  TextureCache textures_;
  TextRenderer text_;
  QuadBatch batch_;
  White white_;
  DisplayList stageList_, overlayList_;
  Kept stageKept_, overlayKept_;
  long frame_ = 0;
};

}  // namespace engine
