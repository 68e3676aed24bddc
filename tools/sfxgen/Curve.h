#pragma once

#include <vector>

namespace sfxgen {

// A parameter that changes over the life of a voice: a constant, a sweep over
// the voice's gate ("a>b>c", evenly spaced) or breakpoints in seconds from the
// voice's start ("v@t,v@t"). Pitches and cutoffs glide in the log domain,
// which is how a sweep sounds even.
class Curve {
 public:
  enum class Glide { Linear, Exponential };
  struct Point {
    double time;  // seconds, or a fraction of the gate for a sweep
    double value;
  };

  Curve(double value = 0.0) : points_{{0.0, value}} {}  // NOLINT: a number is a constant curve
  Curve(std::vector<Point> points, bool overGate, Glide glide);

  double at(double seconds, double gate) const;
  bool isConstant() const { return points_.size() == 1; }
  double first() const { return points_.front().value; }

  // Every value scaled, e.g. a note's pitch applied to an instrument's curve.
  Curve scaled(double factor) const;

 private:
  std::vector<Point> points_;
  bool overGate_ = false;
  Glide glide_ = Glide::Linear;
};

}  // namespace sfxgen
