#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfxgen {

// A state-variable filter in the trapezoidal form, which stays stable and quiet
// while its cutoff is swept.
class Svf {
 public:
  struct Out {
    double low, band, high;
  };

  void tune(double cutoff, double q, double sampleRate) {
    const double fc = std::clamp(cutoff, 10.0, sampleRate * 0.45);
    const double g = std::tan(std::numbers::pi * fc / sampleRate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }

  Out process(double x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
  }

  // The band output scaled to unity gain at its centre.
  double peakBand(double x) { return k_ * process(x).band; }

 private:
  double k_ = 1.414, a1_ = 0, a2_ = 0, a3_ = 0;
  double ic1_ = 0, ic2_ = 0;
};

}  // namespace sfxgen
