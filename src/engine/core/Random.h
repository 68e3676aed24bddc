#pragma once

#include <cstdint>
#include <random>

namespace engine {

// Uniform numbers in [0, 1) from a seedable generator.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }
  double next() {
    // 53 random bits, so the result is never 1.
    return static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740992.0);
  }

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
