#include "engine/render/QuadBatch.h"

namespace engine {

namespace {
// Far below a pixel: enough to keep a quad from being exactly upright.
constexpr float kSkewNudge = 1.0f / 1024;
}  // namespace

QuadBatch::QuadBatch(SDL_Renderer* renderer, RenderStats& stats) : renderer_(renderer), stats_(stats) {
  SDL_RendererInfo info;
  software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void QuadBatch::add(SDL_Texture* texture, const Matrix& m, const SDL_FRect& local, const SDL_FRect& uv,
                    SDL_Color color) {
  if (texture != texture_) {
    flush();
    texture_ = texture;
  }
  const float x0 = local.x, y0 = local.y, x1 = local.x + local.w, y1 = local.y + local.h;
  const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.w, v1 = uv.y + uv.h;
  const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    const Point p = m.apply(xs[i], ys[i]);
    vertices_.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, color, {us[i], vs[i]}});
  }
  // Drawn as triangles, shared edges meet without gaps (the top-left rule).
  if (software_) vertices_[vertices_.size() - 4].position.x += kSkewNudge;
  const int quads = static_cast<int>(vertices_.size() / 4);
  while (static_cast<int>(indices_.size()) < quads * 6) {
    const int base = static_cast<int>(indices_.size() / 6) * 4;
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
  }
  ++stats_.quads;
}

void QuadBatch::flush() {
  if (vertices_.empty()) return;
  const int n = static_cast<int>(vertices_.size());
  SDL_RenderGeometry(renderer_, texture_, vertices_.data(), n, indices_.data(), n / 4 * 6);
  ++stats_.geometryCalls;
  vertices_.clear();
}

}  // namespace engine
