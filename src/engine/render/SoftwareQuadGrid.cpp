#include "engine/render/SoftwareQuadGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Beyond this a quad's edge is no drawable length: floats no longer hold a
// pixel there, and the grid's counts would not fit.
constexpr double kFar = 1LL << 50;

// Narrows [r0, r1] to the r for which base + r * k + c lies in [lo, hi] for
// some c in [cLo, cHi]; leaves r0 > r1 when there is none.
void narrow(double base, double k, double cLo, double cHi, double lo, double hi, double& r0, double& r1) {
  const double a = lo - base - cHi, b = hi - base - cLo;  // r * k must lie in [a, b]
  if (k == 0) {
    if (a > 0 || b < 0) r0 = 1, r1 = 0;
    return;
  }
  double q0 = a / k, q1 = b / k;
  if (k < 0) std::swap(q0, q1);
  r0 = std::max(r0, q0);
  r1 = std::min(r1, q1);
}

int64_t cellOf(double r, int64_t n) {
  return std::clamp(static_cast<int64_t>(std::floor(r * static_cast<double>(n))), int64_t{0}, n - 1);
}

}  // namespace

SoftwareQuadGrid::SoftwareQuadGrid(Point origin, Point alongX, Point alongY, const Rect& texels,
                                   const Rect& target)
    : origin_(origin),
      alongX_(alongX),
      alongY_(alongY),
      texels_(texels),
      // A pixel of slack, so that rounding never drops a cell at the edge.
      target_{target.x - 1, target.y - 1, target.width + 2, target.height + 2} {
  const double area = std::fabs(alongX.x * alongY.y - alongX.y * alongY.x);
  const double lx = std::hypot(alongX.x, alongX.y), ly = std::hypot(alongY.x, alongY.y);
  if (target.empty() || !(area > 0) || !(lx < kFar && ly < kFar) || !std::isfinite(origin.x) ||
      !std::isfinite(origin.y))
    return;  // nothing to draw, or nothing a pixel could show
  const double maxTexel = std::max(std::max(std::fabs(texels.x), std::fabs(texels.right())),
                                   std::max(std::fabs(texels.y), std::fabs(texels.bottom())));
  // A cell's triangle is half the cell and the product takes eight times
  // that; edges moved onto whole texels may double a cell each way.
  const double maxCellArea = kProductLimit / (16 * std::max(maxTexel, 1.0));
  // Cells as square as the quad's shape allows: side² · sin(angle) = maxCellArea.
  const double side = std::sqrt(maxCellArea * lx * ly / area);
  columns_ = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(lx / side)));
  rows_ = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(ly / side)));
  snapColumns_ = std::fabs(texels.width) >= static_cast<double>(columns_);
  snapRows_ = std::fabs(texels.height) >= static_cast<double>(rows_);

  double t0 = 0, t1 = 1;
  narrow(origin.x, alongY.x, std::fmin(0, alongX.x), std::fmax(0, alongX.x), target_.x, target_.right(), t0,
         t1);
  narrow(origin.y, alongY.y, std::fmin(0, alongX.y), std::fmax(0, alongX.y), target_.y, target_.bottom(), t0,
         t1);
  if (t0 > t1) return;
  // One more each way: an edge on a whole texel may have moved into the next cell.
  firstRow_ = std::max<int64_t>(0, cellOf(t0, rows_) - 1);
  lastRow_ = std::min(rows_ - 1, cellOf(t1, rows_) + 1);
}

double SoftwareQuadGrid::edge(int64_t k, int64_t n, double texel0, double texels, bool snap) {
  if (k <= 0) return 0;
  if (k >= n) return 1;
  const double s = static_cast<double>(k) / static_cast<double>(n);
  if (!snap) return s;
  // Moved by at most half a texel, so a cell grows to at most twice its size.
  return std::clamp((std::round(texel0 + s * texels) - texel0) / texels, 0.0, 1.0);
}

bool SoftwareQuadGrid::columnSpan(int64_t j, int64_t& first, int64_t& last) const {
  const double t0 = rowEdge(j), t1 = rowEdge(j + 1);
  double s0 = 0, s1 = 1;
  narrow(origin_.x, alongX_.x, std::fmin(t0 * alongY_.x, t1 * alongY_.x),
         std::fmax(t0 * alongY_.x, t1 * alongY_.x), target_.x, target_.right(), s0, s1);
  narrow(origin_.y, alongX_.y, std::fmin(t0 * alongY_.y, t1 * alongY_.y),
         std::fmax(t0 * alongY_.y, t1 * alongY_.y), target_.y, target_.bottom(), s0, s1);
  if (s0 > s1) return false;
  first = std::max<int64_t>(0, cellOf(s0, columns_) - 1);
  last = std::min(columns_ - 1, cellOf(s1, columns_) + 1);
  return true;
}

bool SoftwareQuadGrid::reachesTarget(const Point (&corners)[4]) const {
  double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Point& p : corners) {
    x0 = std::fmin(x0, p.x), x1 = std::fmax(x1, p.x);
    y0 = std::fmin(y0, p.y), y1 = std::fmax(y1, p.y);
  }
  return x1 >= target_.x && x0 <= target_.right() && y1 >= target_.y && y0 <= target_.bottom();
}

}  // namespace engine
