/*
 * Draws a stage, and an overlay above it, as batched quads on one SDL renderer. Each frame resets
 * the counters, readies the stage's glyphs, then walks a display list whose shown entries go to a
 * draw method by kind, all feeding one batch. What an entry was drawn from is kept at its index in
 * the list and taken again while its key matches; a changed list throws all of it away. The
 * texture cache's generation is part of those keys.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Texture.h"
#include "engine/core/Stage.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "engine/render/RenderError.h"

namespace engine {

namespace {

SDL_Renderer* checked(SDL_Renderer* r) {
  if (!r) throw RenderError(std::string("cannot create a renderer: ") + SDL_GetError());
  return r;
}

std::string nameOf(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(r, &info) == 0 && info.name ? info.name : "unknown";
}

// Premultiplied alpha needs a custom blend mode, which the software
// renderer lacks.
AlphaMode detectAlphaMode(SDL_Renderer* r) {
  SDL_Texture* probe = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (!probe) throw RenderError(std::string("cannot create a texture: ") + SDL_GetError());
  const bool premultiplied = SDL_SetTextureBlendMode(probe, blendModeFor(AlphaMode::Premultiplied)) == 0;
  SDL_DestroyTexture(probe);
  return premultiplied ? AlphaMode::Premultiplied : AlphaMode::Straight;
}

Matrix stageToWindow(const Stage& stage) {
  const Rect& v = stage.viewport();
  return {v.width / stage.width(), 0, 0, v.height / stage.height(), v.x, v.y};
}

// Pixels per stage unit, which the text styles' sizes are made at.
double textScale(const Matrix& toWindow) { return std::sqrt(toWindow.a * toWindow.d); }

double longerAxis(const Matrix& m) { return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d)); }

}  // namespace

// The initialisers run in the order the members are declared: mode_ must be known before textures_
// and text_ take it. sdl_ comes first and so is destroyed last, after the caches and the batch
// that use it.
Renderer::Renderer(SDL_Renderer* renderer)
    : sdl_(checked(renderer)),
      driverName_(nameOf(renderer)),
      mode_(detectAlphaMode(renderer)),
      textures_(renderer, mode_, stats_),
      text_(mode_),
      batch_(renderer, stats_) {}

Renderer::~Renderer() = default;

void Renderer::handleEvent(const SDL_Event& e) {
  if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
    textures_.clear();
    text_.dropTextures();
  }
}

// Uses the same scale as render(), since glyphs made ahead are taken only for an equal revision
// and scale; a viewport whose scale changes in between wastes them.
void Renderer::prepareText(const Stage& stage) {
  text_.prepareAhead(stage.textStyles(), stage.textStylesRevision(), textScale(stageToWindow(stage)));
}

void Renderer::render(const Stage& stage) {
  stats_ = {};
  white_ = {};
  textures_.dropGonePages();
  text_.beginFrame();
  batch_.beginFrame();
  ++frame_;
  SDL_SetRenderDrawColor(sdl_.get(), 0, 0, 0, 255);
  SDL_RenderClear(sdl_.get());
  const Rect& v = stage.viewport();
  const Matrix toWindow = stageToWindow(stage);
  text_.prepare(stage.textStyles(), stage.textStylesRevision(), textScale(toWindow));
  text_.drawFromRungs(true);
  // Nothing of the stage spills into the letterbox or the banner strip. The
  // edges are rounded, not the size: with a fractional origin, a rounded size
  // would let a column of whatever lies past the stage show.
  const int left = static_cast<int>(std::lround(v.x)), top = static_cast<int>(std::lround(v.y));
  // From x = 10.6 and width 100.6 the edges are 11 and 111, so 100 wide; the rounded size, 101,
  // would end at 112.
  const SDL_Rect clip{left, top, static_cast<int>(std::lround(v.x + v.width)) - left,
                      static_cast<int>(std::lround(v.y + v.height)) - top};
  SDL_RenderSetClipRect(sdl_.get(), &clip);
  stageKept_.styles = stage.textStylesRevision();
  draw(stageList_, stageKept_, stage, toWindow);
  // Flushed while the clip still holds: quads left in the batch would be drawn without it.
  batch_.flush();
  SDL_RenderSetClipRect(sdl_.get(), nullptr);
}

void Renderer::render(const Stage& stage, const Node* overlay) {
  render(stage);
  if (!overlay) return;
  // The overlay's text is sized in window pixels, apart from the stage's.
  text_.drawFromRungs(false);
  draw(overlayList_, overlayKept_, *overlay, Matrix{});
  batch_.flush();
}

void Renderer::draw(DisplayList& list, Kept& kept, const Node& root, const Matrix& base) {
  std::vector<PictureSource>& pictures = kept.pictures;
  if (list.update(root)) {
    // An index may now stand for another node. The null texture and frame -1 of fresh entries
    // match no draw, so each is made anew.
    pictures.reserve(list.room());
    pictures.assign(list.entries().size(), PictureSource{});
    kept.texts.reserve(list.room());
    kept.texts.assign(list.entries().size(), KeptText{});
  }
  // A picture's texture and what it was drawn from last are two more reads
  // that wait on the node: asked for once the node has come.
  const auto soon = [&pictures](size_t i, const DisplayList::Entry& e) {
    if (e.kind != Node::Kind::Image) return;
    __builtin_prefetch(static_cast<const Image*>(e.node)->texture().get());
    __builtin_prefetch(&pictures[i]);
  };
  list.forEachShown(base, soon, [&](size_t i, const DisplayList::Entry& e, const Matrix& m, double alpha) {
    const Node& n = *e.node;
    switch (e.kind) {
      case Node::Kind::Image:
        drawImage(pictures[i], static_cast<const Image&>(n), m, alpha);
        break;
      case Node::Kind::Quad:
        drawQuad(static_cast<const Quad&>(n), m, alpha);
        break;
      case Node::Kind::Text:
        drawText(kept.texts[i], static_cast<const TextField&>(n), m, alpha, kept.styles);
        break;
      case Node::Kind::Container:
        break;
    }
  });
}

void Renderer::drawText(KeptText& kept, const TextField& field, const Matrix& m, double alpha,
                        uint64_t styles) {
  TextLook look{field.textRevision(),
                field.fontSize,
                field.boxWidth,
                field.boxHeight,
                field.color,
                text_.fonts().faceFor(field.font, field.bold),
                static_cast<int>(field.hAlign),
                static_cast<int>(field.vAlign),
                field.underline,
                m,
                alpha,
                styles,
                textures_.generation()};
  // Only last frame's vertices can be copied, so a text hidden for even one frame is drawn in full
  // again. The look is compared exactly: the least move or fade also counts as a change.
  if (kept.frame == frame_ - 1 && kept.look == look) {
    // Earlier entries may have drawn more or less than before: with 44 vertices in the batch now,
    // a text kept at 40 is copied from 40 and remembered at 44.
    const int first = batch_.vertexCount();
    batch_.addFromLastFrame(kept.source.texture, kept.first, kept.vertices, kept.quads);
    kept.first = first;
    kept.frame = frame_;
    drewFrom(kept.source);
    return;
  }
  const int first = batch_.vertexCount(), quads = stats_.quads;
  const auto drawn = text_.draw(field, m, alpha, batch_, textures_);
  if (!drawn) {
    kept.frame = -1;
    return;
  }
  drewFrom(*drawn);
  // Drawing may have made the glyph atlas's texture again.
  look.generation = textures_.generation();
  kept = {look, frame_, first, batch_.vertexCount() - first, stats_.quads - quads, *drawn};
}

void Renderer::drawImage(PictureSource& cached, const Image& image, const Matrix& m, double alpha) {
  const Texture* t = image.texture().get();
  if (!t || !t->page || t->region.w <= 0 || t->region.h <= 0) return;
  // A texture 100 units wide held in 200 texels, drawn at scale 2, gives 2 * 100 / 200 = 1 pixel
  // per texel. The test above keeps the divisor from being zero.
  const double pixelsPerTexel = longerAxis(m) * t->width / t->region.w;
  const int level = image.smoothing ? TextureCache::wantedLevel(pixelsPerTexel) : 0;
  // A texture's page and region change in place when a denser set loads.
  const SDL_Rect& r = t->region;
  // The exact scale is not compared, only the level it leads to, so zooming within one level keeps
  // the source.
  if (cached.texture != t || cached.page != t->page.get() || cached.region.x != r.x ||
      cached.region.y != r.y || cached.region.w != r.w || cached.region.h != r.h ||
      cached.smoothing != image.smoothing || cached.level != level ||
      cached.generation != textures_.generation()) {
    cached.source = textures_.lookup(*t, image.smoothing, pixelsPerTexel);
    // The generation is read after the lookup, so that a change made by the lookup itself does not
    // make the entry stale at once.
    cached = {t, t->page.get(), r, image.smoothing, level, textures_.generation(), cached.source};
  }
  const TextureCache::Source& src = cached.source;
  const SDL_FRect local{0, 0, static_cast<float>(image.textureWidth()),
                        static_cast<float>(image.textureHeight())};
  batch_.add(src.texture, m, local, src.uv, vertexColor(image.color, alpha, mode_));
  drewFrom(src);
}

void Renderer::drawQuad(const Quad& quad, const Matrix& m, double alpha) {
  const SDL_FRect local{0, 0, static_cast<float>(quad.w), static_cast<float>(quad.h)};
  const SDL_Color color = vertexColor(quad.color, alpha, mode_);
  // The white block helps only while its texture is the batch's current one. Otherwise a plain
  // white texture is used, and rectangles that follow directly share that.
  if (white_.texture && white_.texture == batch_.current())
    batch_.add(white_.texture, m, local, white_.uv, color);
  else
    batch_.add(textures_.white(), m, local, SDL_FRect{0, 0, 1, 1}, color);
}

}  // namespace engine
