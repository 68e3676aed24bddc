#pragma once

#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine {

// SDL 2.26's software rasteriser multiplies a vertex's texel coordinate by
// eight times the triangle's area in 32-bit ints. On our large atlas pages an
// ordinary quad overflows that: the sampled row and column wrap and the
// blitter reads outside the page. This cuts a quad (the parallelogram
// origin + s * alongX + t * alongY, s and t in 0..1, in target pixels) into a
// grid of cells small enough for the texel coordinates it samples, and keeps
// only the cells that can reach the target. The map is affine, so the cells
// draw exactly the picture of the whole quad. SDL also truncates each
// vertex's texel coordinate, so inner cell edges are put on whole texels
// where cells span at least one: otherwise every cell would shift its part
// of a magnified picture by up to a texel.
class SoftwareQuadGrid {
 public:
  // The most one cell's triangles may give for that product: an eighth of
  // what 32 bits hold.
  static constexpr double kProductLimit = 1 << 28;

  // `texels`: the quad's rectangle in the texture, in texels, its origin at
  // s = t = 0 (a negative size mirrors).
  SoftwareQuadGrid(Point origin, Point alongX, Point alongY, const Rect& texels, const Rect& target);

  int64_t columns() const { return columns_; }
  int64_t rows() const { return rows_; }
  // The point at grid parameters (s, t); the same parameters give the same
  // point, so neighbouring cells share their edges exactly.
  Point at(double s, double t) const {
    return {origin_.x + s * alongX_.x + t * alongY_.x, origin_.y + s * alongX_.y + t * alongY_.y};
  }

  // Calls emit(s0, t0, s1, t1) for every cell that can reach the target.
  template <typename Emit>
  void forEachCell(Emit&& emit) const {
    for (int64_t j = firstRow_; j <= lastRow_; ++j) {
      int64_t first = 0, last = -1;
      if (!columnSpan(j, first, last)) continue;
      const double t0 = rowEdge(j), t1 = rowEdge(j + 1);
      for (int64_t i = first; i <= last; ++i) {
        const double s0 = columnEdge(i), s1 = columnEdge(i + 1);
        const Point corners[4] = {at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)};
        if (s1 > s0 && t1 > t0 && reachesTarget(corners)) emit(s0, t0, s1, t1);
      }
    }
  }

 private:
  // The s of the left edge of column `i`, the t of the top edge of row `j`.
  double columnEdge(int64_t i) const { return edge(i, columns_, texels_.x, texels_.width, snapColumns_); }
  double rowEdge(int64_t j) const { return edge(j, rows_, texels_.y, texels_.height, snapRows_); }
  static double edge(int64_t k, int64_t n, double texel0, double texels, bool snap);
  // The columns of row `j` whose cells can reach the target.
  bool columnSpan(int64_t j, int64_t& first, int64_t& last) const;
  bool reachesTarget(const Point (&corners)[4]) const;

  Point origin_, alongX_, alongY_;
  Rect texels_, target_;
  int64_t columns_ = 0, rows_ = 0;
  bool snapColumns_ = false, snapRows_ = false;
  int64_t firstRow_ = 0, lastRow_ = -1;
};

}  // namespace engine
