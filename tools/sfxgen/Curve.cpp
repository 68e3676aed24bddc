/*
 * Reads a value off a list of breakpoints ordered by time, holding the first value before them and
 * the last one after them.
 */
#include "Curve.h"

#include <cmath>

namespace sfxgen {

Curve::Curve(std::vector<Point> points, bool overGate, Glide glide)
    : points_(std::move(points)), overGate_(overGate), glide_(glide) {}

double Curve::at(double seconds, double gate) const {
  // A gate of zero length counts as over, giving a sweep's end value.
  const double t = overGate_ ? (gate > 0.0 ? seconds / gate : 1.0) : seconds;
  if (t <= points_.front().time) return points_.front().value;
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const Point& b = points_[i];
    if (t < b.time) {
      const Point& a = points_[i - 1];
      const double x = (t - a.time) / (b.time - a.time);
      // Halfway from 100 to 400 this gives 200, where the linear glide gives 250. Neither value
      // may be zero.
      if (glide_ == Glide::Exponential) return a.value * std::pow(b.value / a.value, x);
      return a.value + (b.value - a.value) * x;
    }
  }
  return points_.back().value;
}

Curve Curve::scaled(double factor) const {
  Curve c = *this;
  for (Point& p : c.points_) p.value *= factor;
  return c;
}

}  // namespace sfxgen
