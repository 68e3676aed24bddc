#include "engine/render/QuadBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SoftwareQuadGrid.h"

namespace engine {

namespace {
// Far below a pixel: enough to keep a quad from being exactly upright.
constexpr float kSkewNudge = 1.0f / 1024;
// Far below a texel, far above a float's rounding on the largest page.
constexpr double kTexelNudge = 1.0 / 256;

struct CellSpan {
  float from, to;  // texture coordinates
};

// The texture coordinates SDL's rasteriser needs to sample the texels from
// `from` to `to` (in texels) across one cell. It truncates u * size to a
// whole texel, so each gets a hair past its texel lest float rounding land
// on the one before; then it takes one off a triangle's larger texel on
// each axis, so that end gets one more. Never past 1: SDL would refuse the
// whole batch (see lastTexelCut).
CellSpan cellSpan(double from, double to, double size) {
  double a = std::floor(from + kTexelNudge), b = std::floor(to + kTexelNudge);
  if (b > a && b < size)
    ++b;
  else if (a > b && a < size)
    ++a;
  const auto coord = [size](double texel) {
    return static_cast<float>(std::min(1.0, (texel + kTexelNudge) / size));
  };
  return {coord(a), coord(b)};
}

// Where, as a share of the span from `from` to `to`, a cell reaching the
// page's far edge is cut before its last texel; 1 for no cut. That end can
// get no texel more, so it is drawn as a cell of its own, where the one
// taken off leaves the right one.
double lastTexelCut(double from, double to, double size) {
  const double lo = std::min(from, to), hi = std::max(from, to);
  if (std::floor(hi + kTexelNudge) < size || std::floor(lo + kTexelNudge) >= size - 1) return 1;
  const double cut = (size - 1 - from) / (to - from);
  return cut > 0 && cut < 1 ? cut : 1;
}
}  // namespace

QuadBatch::QuadBatch(SDL_Renderer* renderer, RenderStats& stats) : renderer_(renderer), stats_(stats) {
  // Room for more than the busiest screen draws (the results hold the most
  // text), so that no frame of play grows the buffers.
  constexpr size_t kQuads = 4096, kRuns = 64;
  vertices_.reserve(kQuads * 4);
  lastFrame_.reserve(kQuads * 4);
  indices_.reserve(kQuads * 6);
  runs_.reserve(kRuns);
  SDL_RendererInfo info;
  software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  if (!renderer) return;
  // SDL grows its own buffer of a frame's vertices when a frame needs more
  // than any before. As many empty textured quads, drawn once now, grow it
  // here.
  SDL_Texture* texel = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (!texel) return;
  const Point nowhere[4] = {};
  const float zero[4] = {};
  for (size_t i = 0; i < kQuads; ++i) push(nowhere, zero, zero, SDL_Color{});
  SDL_RenderGeometry(renderer_, texel, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
  SDL_RenderFlush(renderer_);
  SDL_DestroyTexture(texel);
  vertices_.clear();
}

void QuadBatch::use(SDL_Texture* texture) {
  if (texture == texture_) return;
  endRun();
  texture_ = texture;
  if (software_ && (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &textureW_, &textureH_) != 0))
    textureW_ = textureH_ = 1;
}

void QuadBatch::add(SDL_Texture* texture, const Matrix& m, const SDL_FRect& local, const SDL_FRect& uv,
                    SDL_Color color) {
  use(texture);
  ++stats_.quads;
  if (software_) {
    addSoftware(m, local, uv, color);
    return;
  }
  const float x0 = local.x, y0 = local.y, x1 = local.x + local.w, y1 = local.y + local.h;
  const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.w, v1 = uv.y + uv.h;
  const Point corners[4] = {m.apply(x0, y0), m.apply(x1, y0), m.apply(x1, y1), m.apply(x0, y1)};
  push(corners, {u0, u1, u1, u0}, {v0, v0, v1, v1}, color);
}

void QuadBatch::addSoftware(const Matrix& m, const SDL_FRect& local, const SDL_FRect& uv, SDL_Color color) {
  const Point o = m.apply(local.x, local.y);
  const Point x = m.apply(local.x + local.w, local.y), y = m.apply(local.x, local.y + local.h);
  const double w = textureW_, h = textureH_;
  const Rect texels{uv.x * w, uv.y * h, uv.w * w, uv.h * h};
  const SoftwareQuadGrid grid(o, {x.x - o.x, x.y - o.y}, {y.x - o.x, y.y - o.y}, texels, target());
  grid.forEachCell([&](double s0, double t0, double s1, double t1) {
    const double sCut =
        s0 + (s1 - s0) * lastTexelCut(texels.x + s0 * texels.width, texels.x + s1 * texels.width, w);
    const double tCut =
        t0 + (t1 - t0) * lastTexelCut(texels.y + t0 * texels.height, texels.y + t1 * texels.height, h);
    const double ss[3] = {s0, sCut, s1}, ts[3] = {t0, tCut, t1};
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i)
        if (ss[i + 1] > ss[i] && ts[j + 1] > ts[j])
          pushCell(grid, texels, ss[i], ts[j], ss[i + 1], ts[j + 1], color);
  });
}

void QuadBatch::pushCell(const SoftwareQuadGrid& grid, const Rect& texels, double s0, double t0, double s1,
                         double t1, SDL_Color color) {
  // SDL truncates positions to whole pixels; rounded here instead, a
  // picture lands within half a pixel of where the accelerated renderers
  // draw it.
  const Point exact[4] = {grid.at(s0, t0), grid.at(s1, t0), grid.at(s1, t1), grid.at(s0, t1)};
  Point corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = {std::floor(exact[i].x + 0.5), std::floor(exact[i].y + 0.5)};
  const CellSpan across = cellSpan(texels.x + s0 * texels.width, texels.x + s1 * texels.width, textureW_);
  const CellSpan down = cellSpan(texels.y + t0 * texels.height, texels.y + t1 * texels.height, textureH_);
  push(corners, {across.from, across.to, across.to, across.from}, {down.from, down.from, down.to, down.to},
       color);
  // Drawn as triangles, shared edges meet without gaps (the top-left rule).
  vertices_[vertices_.size() - 4].position.x += kSkewNudge;
}

void QuadBatch::beginFrame() {
  flush();
  std::swap(vertices_, lastFrame_);
  vertices_.clear();
  runStart_ = 0;
}

void QuadBatch::addFromLastFrame(SDL_Texture* texture, int first, int count, int quads) {
  use(texture);
  stats_.quads += quads;
  makeRoom(static_cast<size_t>(count));
  const auto from = lastFrame_.begin() + first;
  vertices_.insert(vertices_.end(), from, from + count);
  growIndices();
}

void QuadBatch::makeRoom(size_t more) {
  if (vertices_.size() + more <= vertices_.capacity()) return;
  // Both frames' buffers grow together, so that either takes a frame as
  // large as any before without allocating.
  const size_t room = std::max({2 * vertices_.capacity(), vertices_.size() + more, size_t{256}});
  vertices_.reserve(room);
  lastFrame_.reserve(room);
}

void QuadBatch::push(const Point (&corners)[4], const float (&us)[4], const float (&vs)[4], SDL_Color color) {
  makeRoom(4);
  for (int i = 0; i < 4; ++i)
    vertices_.push_back(
        {{static_cast<float>(corners[i].x), static_cast<float>(corners[i].y)}, color, {us[i], vs[i]}});
  growIndices();
}

void QuadBatch::growIndices() {
  const int quads = static_cast<int>(vertices_.size() / 4);
  while (static_cast<int>(indices_.size()) < quads * 6) {
    const int base = static_cast<int>(indices_.size() / 6) * 4;
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
  }
}

Rect QuadBatch::target() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  Rect out{0, 0, static_cast<double>(w), static_cast<double>(h)};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    const double x0 = std::max(0, clip.x), y0 = std::max(0, clip.y);
    const double x1 = std::min(w, clip.x + clip.w), y1 = std::min(h, clip.y + clip.h);
    out = {x0, y0, x1 - x0, y1 - y0};
  }
  return out;
}

void QuadBatch::endRun() {
  const int quads = static_cast<int>(vertices_.size() / 4);
  if (quads > runStart_) runs_.push_back({texture_, runStart_, quads - runStart_});
  runStart_ = quads;
}

void QuadBatch::flush() {
  endRun();
  // Every run's indices count from its own first vertex, so one pattern
  // serves them all.
  for (const Run& r : runs_) {
    SDL_RenderGeometry(renderer_, r.texture, vertices_.data() + static_cast<size_t>(r.first) * 4, r.count * 4,
                       indices_.data(), r.count * 6);
    ++stats_.geometryCalls;
  }
  runs_.clear();
  // A texture may be destroyed once flushed, and a new one made at its
  // address: the next quad looks its texture up afresh.
  texture_ = nullptr;
}

}  // namespace engine
