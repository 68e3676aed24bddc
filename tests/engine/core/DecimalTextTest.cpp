// The decimal texts agree with the standard library's to_chars and
// from_chars to the character, on edge cases and on the kinds of values the
// game writes into its trace and its record.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/DecimalText.h"

namespace {

// to_chars writes no terminating zero, so the string is built from the start and the returned end.
std::string stdShortest(double v) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
// The buffer has exactly the size the writer states as its maximum, so a longer text would overrun
// it and not pass unnoticed in spare room.
std::string ourShortest(double v) {
  char buf[engine::decimal::kShortestMax];
  return std::string(buf, engine::decimal::writeShortest(buf, v));
}
// Fixed notation gets long at both ends of the range: 309 digits for the largest double and 326
// characters for 5e-324. Both fit in 400.
std::string stdFixed(double v) {
  char buf[400];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed).ptr);
}
std::string ourFixed(double v) {
  char buf[400];
  char* end = engine::decimal::writeShortestFixed(buf, buf + sizeof buf, v);
  return end ? std::string(buf, end) : "<no room>";
}

// Compares both notations. A failed ASSERT leaves only this function, so a caller's loop goes on
// to the next value; the hexfloat output identifies the exact double.
void expectSameText(double v) {
  ASSERT_EQ(ourShortest(v), stdShortest(v)) << std::hexfloat << v;
  ASSERT_EQ(ourFixed(v), stdFixed(v)) << std::hexfloat << v;
}

// Copies the bytes, because reading the integer through a double pointer would break the aliasing
// rules.
double fromBits(uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Both zeros, values around the switch to exponents, the limits of the normal and subnormal range,
// and the integers around 2^53, where doubles stop holding every whole number: 9007199254740993 is
// stored as 9007199254740992.
const double kEdges[] = {0.0,
                         -0.0,
                         1.0,
                         -1.0,
                         0.1,
                         0.2,
                         0.3,
                         1.0 / 3,
                         2.0 / 3,
                         100.0,
                         1e15,
                         1e16,
                         1e17,
                         1e20,
                         1e21,
                         1e22,
                         1e23,
                         123456789012345680.0,
                         9007199254740991.0,
                         9007199254740992.0,
                         9007199254740993.0,
                         1e-5,
                         1e-6,
                         1e-7,
                         1.5e-7,
                         5e-324,
                         2.2250738585072014e-308,
                         1.7976931348623157e308,
                         -9.8,
                         9.8 / 30,
                         0.5,
                         0.25,
                         1234.5,
                         12345678.9,
                         std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()};

TEST(DecimalText, EdgeCasesMatchTheStandardLibrary) {
  for (double v : kEdges) expectSameText(v);
  // Covers each power of two a double can hold, from the smallest subnormal up. At most of them
  // the gap to the next lower double is half the gap above, a special case when looking for the
  // shortest digits.
  for (int e = -1074; e <= 1023; ++e) expectSameText(std::ldexp(1.0, e));
  // Takes each power of ten with its nearest doubles on either side, where a short text turns into
  // a long one: 1 lies between 0.9999999999999999 and 1.0000000000000002.
  for (int e = -30; e <= 30; ++e) {
    expectSameText(std::pow(10.0, e));
    expectSameText(std::nextafter(std::pow(10.0, e), 0.0));
    expectSameText(std::nextafter(std::pow(10.0, e), 1e300));
  }
  char buf[8];
  // 1e20 needs 21 characters in fixed notation, so 8 must give null and not a cut-off text.
  EXPECT_EQ(engine::decimal::writeShortestFixed(buf, buf + sizeof buf, 1e20), nullptr);
}

// Flight states, time steps, zooms, volumes and distances: sums and products
// of the kind the flight step makes, and whole random bit patterns.
TEST(DecimalText, GameLikeAndRandomValuesMatchTheStandardLibrary) {
  // A fixed seed gives the same bit patterns on each run, so a failure can be repeated.
  std::mt19937_64 rng(20261224);
  std::uniform_real_distribution<double> metres(-50, 5000), unit(0, 1);
  double px = 0, vx = 31.7, py = 0, vy = 22.4;
  for (int i = 0; i < 20000; ++i) {
    // The step varies between 1/30 and 2/30 of a second, which keeps the sums from falling on
    // round values.
    const double dt = 1.0 / 30 * (1 + unit(rng));
    vy += -9.8 * dt;
    px += vx * dt;
    py += vy * dt;
    // At the ground the height is set to 0 and the speed turned upward, with both speeds cut to
    // 80%.
    if (py < 0) {
      py = 0;
      vy = -vy * 0.8;
      vx *= 0.8;
    }
    // Bounces wear the speed down; a new random one keeps the values from settling near zero.
    if (vx < 1) vx = 40 * unit(rng);
    for (double v :
         {px, py, vx, vy, dt, px * 150 / 100, std::floor(px * 100 + 0.5) / 100, unit(rng), metres(rng)})
      expectSameText(v);
  }
  // Random bits reach exponents the flight values do not, including subnormals. NaN is left out.
  for (int i = 0; i < 100000; ++i) {
    const double v = fromBits(rng());
    if (!std::isnan(v)) expectSameText(v);
  }
}

// Every text here is read by both; the value, the end and the error agree.
TEST(DecimalText, ReadsLikeTheStandardLibrary) {
  // Besides plain numbers, these stop early or fail: "1e" reads as 1 and ends before the e, "0x10"
  // reads as 0 and ends before the x, while "+1" and leading spaces are invalid. "1e400" and
  // "1e-400" are out of range, and 2.4703282292062327e-324 lies next to the halfway point between
  // 0 and the smallest double.
  const char* texts[] = {"0",
                         "-0",
                         "12",
                         "12.5",
                         "12.",
                         ".5",
                         "-.5",
                         "1e5",
                         "1e",
                         "1e+",
                         "1e-3x",
                         "1.5E+07",
                         "  1",
                         "+1",
                         "0x10",
                         "-",
                         ".",
                         "",
                         "abc",
                         "inf",
                         "-INF",
                         "infinity",
                         "infin",
                         "nan",
                         "NaN(1)",
                         "nan(",
                         "1e400",
                         "-1e400",
                         "1e-400",
                         "4e-320",
                         "007.50",
                         "1.2.3",
                         "123abc",
                         "5e-324",
                         "2.4703282292062327e-324",
                         "1.7976931348623157e308",
                         "0.1000000000000000055511151231257827"};
  for (const char* t : texts) {
    const char* end = t + std::strlen(t);
    // Both start from a value that none of the texts contain, so a reader that reports success
    // without storing a result is caught.
    double a = -7, b = -7;
    const auto ra = std::from_chars(t, end, a);
    const auto rb = engine::decimal::read(t, end, b);
    EXPECT_EQ(rb.ec, ra.ec) << '"' << t << '"';
    EXPECT_EQ(rb.ptr - t, ra.ptr - t) << '"' << t << '"';
    // The values are compared only after a successful read; on an error, just the code and the end
    // position must agree.
    if (ra.ec == std::errc()) {
      // NaN is unequal even to itself and its bits may vary, so being NaN is enough. Other values
      // are compared by their bytes, which also tells -0 from 0.
      if (std::isnan(a))
        EXPECT_TRUE(std::isnan(b)) << t;
      else
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << t;
    }
  }
}

// Shortening must lose nothing: the writer's text, read by the matching reader, has to give back
// the same 64 bits.
TEST(DecimalText, ShortestTextReadsBackToTheSameBits) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 50000; ++i) {
    const double v = fromBits(rng());
    // Skips infinities and NaN, about one random pattern in 2048.
    if (!std::isfinite(v)) continue;
    const std::string text = ourShortest(v);
    double back = 0;
    const auto r = engine::decimal::read(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(r.ec, std::errc()) << text;
    // The reader must use up the whole text; stopping early could hide a misread tail.
    ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
    ASSERT_EQ(std::memcmp(&v, &back, sizeof v), 0) << text;
  }
}

}  // namespace
