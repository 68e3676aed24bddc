/*
 * Plain value types for positions, boxes and affine transforms, with the bounds arithmetic that
 * the display tree builds on. Matrices carry points and rectangles between frames, and boxes stay
 * axis-aligned after any transform.
 */
#pragma once

#include <cmath>

namespace engine {

struct Point {
  double x = 0;
  double y = 0;
};

struct Size {
  double width = 0;
  double height = 0;
};

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  bool contains(double px, double py) const {
    // Half-open: {0, 0, 10, 10} contains (0, 0) but not (10, 10).
    return px >= x && py >= y && px < x + width && py < y + height;
  }
  bool empty() const { return width <= 0 || height <= 0; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
  Point apply(Point p) const { return apply(p.x, p.y); }

  // this * m: apply m first, then this.
  Matrix operator*(const Matrix& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
  }

  bool operator==(const Matrix&) const = default;

  bool invertible() const { return a * d - b * c != 0; }
  Matrix inverted() const {
    const double det = a * d - b * c;
    // A singular matrix yields the identity, not an error, so callers that care test invertible()
    // first.
    if (det == 0) return {};
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is undone after the linear part: scale 2 with tx 10 gives ia 0.5 and tx -5,
    // so 10 maps back to 0.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

// Bounds of a local rectangle after a transform.
inline Rect transformRect(const Matrix& m, const Rect& r) {
  const Point p[4] = {m.apply(r.x, r.y), m.apply(r.right(), r.y), m.apply(r.x, r.bottom()),
                      m.apply(r.right(), r.bottom())};
  // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
  double minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Point& q : p) {
    minX = std::fmin(minX, q.x);
    maxX = std::fmax(maxX, q.x);
    minY = std::fmin(minY, q.y);
    maxY = std::fmax(maxY, q.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

inline Rect unionRect(const Rect& a, const Rect& b) {
  // Only an all-zero `a` counts as nothing yet; an empty box elsewhere still stretches the union.
  if (a.empty() && a.x == 0 && a.y == 0 && a.width == 0 && a.height == 0) return b;
  const double x0 = std::fmin(a.x, b.x), y0 = std::fmin(a.y, b.y);
  const double x1 = std::fmax(a.right(), b.right()), y1 = std::fmax(a.bottom(), b.bottom());
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
