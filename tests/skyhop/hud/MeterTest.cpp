/*
 * Checks how numbers become meter text and how the meters look. Two number formats are pinned
 * first, one with exactly two decimals and one as short as possible; the meters are then judged by
 * the text, position, size and colour of their parts. A part is a front copy plus a shadow copy,
 * each with its own colour.
 */
#include <gtest/gtest.h>

#include <memory>

#include "skyhop/screens/parts/meters/MeterBest.h"
#include "skyhop/screens/parts/meters/MeterNow.h"
#include "skyhop/screens/parts/meters/MeterSpeed.h"
#include "skyhop/screens/parts/meters/NumberText.h"

namespace skyhop {
namespace {

struct TextCase {
  double x;
  const char* text;
};

// Extra digits are dropped, not rounded: 56.994 gives 56.99. 0.13 comes out as 0.12 because the
// cut falls on a double result just under the decimal figure. Negative zero loses its sign.
TEST(NumberText, TwoDecimalsCutsAndWorksInDoubles) {
  const TextCase cases[] = {
      {0, "0.00"},       {12.345, "12.34"},         {7.5, "7.50"},
      {0.13, "0.12"},    {56.994, "56.99"},         {57.01, "57.01"},
      {14.001, "14.00"}, {123456.789, "123456.78"}, {-0.0, "0.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(numbertext::twoDecimals(c.x), c.text) << c.x;
}

TEST(NumberText, ShortestHasNoPaddingAndNoExponent) {
  const TextCase cases[] = {{0, "0"},           {57, "57"},        {123.4, "123.4"}, {123.45, "123.45"},
                            {500000, "500000"}, {1e7, "10000000"}, {0.05, "0.05"},   {-0.0, "0"}};
  for (const auto& c : cases) EXPECT_EQ(numbertext::shortest(c.x), c.text) << c.x;
}

// Only vx counts: vx 0 with vy -25 reads 0. Trailing zeros go after rounding to two decimals, so
// 12.499 becomes 12.50 and shows as 12.5.
TEST(MeterSpeed, ShowsHorizontalSpeedRoundedHalfUp) {
  struct Case {
    double vx, vy;
    const char* text;
  } const cases[] = {
      {12.499, -80, "12.5"}, {7, 30, "7"}, {0.049, -9.8, "0.05"}, {0.044, 0, "0.04"}, {0, -25, "0"}};
  MeterSpeed meter;
  for (const auto& c : cases) {
    meter.updateSpeed(c.vx, c.vy);
    EXPECT_EQ(meter.value().text(), c.text) << c.vx;
  }
  EXPECT_EQ(meter.unit().text(), "m/s");
}

// Label, size and where the value's box ends, for both meters in both sizes;
// every text is a black copy one unit right and down under the white one.
TEST(DistanceMeter, SmallAndLargeVariants) {
  struct Case {
    std::unique_ptr<DistanceMeter> meter;
    const char* label;
    double size, valueRight, unitX;
  };
  Case cases[] = {
      {std::make_unique<MeterNow>(), "SCORE:", 18, -30, -30},
      {std::make_unique<MeterNow>(true), "SCORE:", 36, -70, -50},
      {std::make_unique<MeterBest>(), "TOP SCORE:", 18, -30, -30},
      {std::make_unique<MeterBest>(true), "TOP SCORE:", 36, -70, -50},
  };
  for (const auto& c : cases) {
    const DistanceMeter& m = *c.meter;
    EXPECT_EQ(m.label().text(), c.label);
    EXPECT_EQ(m.value().text(), "0.00");
    EXPECT_EQ(m.unit().text(), "m");
    // The box's x plus its width gives its right end. In the large meters that is 20 units before
    // the unit's x, -70 against -50; in the small ones both are -30.
    EXPECT_EQ(m.value().x + m.value().front().boxWidth, c.valueRight) << c.label << c.size;
    EXPECT_EQ(m.unit().x, c.unitX) << c.label << c.size;
    for (const ShadowText* t : {&m.label(), &m.value(), &m.unit()}) {
      EXPECT_EQ(t->front().fontSize, c.size);
      EXPECT_TRUE(t->front().bold && t->shadow().bold);
      EXPECT_EQ(t->front().font, "Arial Black");
      EXPECT_EQ(t->color(), 0xffffffu);
      EXPECT_EQ(t->shadow().color, 0x000000u);
      EXPECT_EQ(t->shadow().x - t->front().x, 1);
      EXPECT_EQ(t->shadow().y - t->front().y, 1);
    }
  }
}

TEST(MeterNow, BrokenTurnsEveryFrontCopyOrangeAndKeepsShadowsBlack) {
  for (bool large : {false, true}) {
    MeterNow meter(large);
    // The score is set first, so finding 57.01 in the shadow afterwards shows that broken() leaves
    // the value's text alone.
    meter.updateScore("57.01");
    meter.broken();
    EXPECT_EQ(meter.label().text(), "NEW RECORD");
    EXPECT_EQ(meter.label().shadow().text(), "NEW RECORD");
    for (const ShadowText* t : {&meter.label(), &meter.value(), &meter.unit()}) {
      EXPECT_EQ(t->color(), 0xff6600u) << t->text();
      EXPECT_EQ(t->shadow().color, 0x000000u) << t->text();
    }
    EXPECT_EQ(meter.value().shadow().text(), "57.01");
    EXPECT_EQ(meter.value().shadow().fontSize, large ? 36 : 18);
  }
}

}  // namespace
}  // namespace skyhop
