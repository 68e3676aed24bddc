/*
 * Each test puts a launched flight into a chosen velocity, calls one of the game's velocity or
 * slow motion methods, and reads the result back through the getters. Most results are checked
 * straight after the call, without running a frame. The slow motion tests also run frames, because
 * the step's cap shows only in how far the flier moves or in the trace.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GameHarness.h"
#include "TraceReader.h"
#include "skyhop/screens/GameManager.h"

namespace skyhop::test {
namespace {

struct FlightModifiers : ::testing::Test {
  // Built anew for each test and named after it, before SetUp launches the flight.
  Harness h{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  GameManager* gm = nullptr;

  void SetUp() override { gm = &h.launch(100, 45); }
  void velocity(double vx, double vy) {
    gm->setVX(vx);
    gm->setVY(vy);
  }
};

TEST_F(FlightModifiers, BoostTurnsAFallingFlierUpwards) {
  velocity(10, -4);
  gm->boost(35, 45);
  EXPECT_NEAR(gm->getVX(), 34.74874, 1e-5);
  EXPECT_NEAR(gm->getVY(), 28.74874, 1e-5);
  // The angle goes through 3.141593, not the full pi.
  EXPECT_EQ(gm->getVX(), 10 + 35 * std::cos(45 * 3.141593 / 180));
  EXPECT_EQ(gm->getVY(), 4 + 35 * std::sin(45 * 3.141593 / 180));
}

// Equal to the last bit: 24.9 at 45.7 degrees acts as 24 at 45.
TEST_F(FlightModifiers, BoostCutsFractionsOfItsArguments) {
  velocity(10, -4);
  gm->boost(24.9, 45.7);
  const double vx = gm->getVX(), vy = gm->getVY();
  // A boost adds to the current velocity, so the second call must start from the same one.
  velocity(10, -4);
  gm->boost(24, 45);
  EXPECT_EQ(vx, gm->getVX());
  EXPECT_EQ(vy, gm->getVY());
}

// The cap is distance / speed / count, at most 0.033333: 18 and -24 give speed 30, so 1 / 30 / 25,
// while 1 / 0.5 / 30 = 0.0667 is cut. No speed gives the maximum.
TEST_F(FlightModifiers, SlowDown2CapsTheStep) {
  struct Case {
    int count;
    double distance, vx, vy, cap;
  };
  for (const Case& c :
       {Case{25, 1, 30, 0, 1.0 / 30 / 25}, Case{25, 1, 18, -24, 1.0 / 30 / 25}, Case{30, 1, 0.5, 0, 0.033333},
        Case{20, 0.5, 10, 0, 0.0025}, Case{20, 1, 0, 0, 0.033333}}) {
    velocity(c.vx, c.vy);
    gm->slowDown2(c.count, c.distance);
    EXPECT_NEAR(gm->slowInterval(), c.cap, 1e-12) << c.count << ' ' << c.distance << ' ' << c.vx;
  }
  velocity(30, 0);
  gm->slowDown2(25, 1);
  EXPECT_NEAR(gm->slowInterval(), 0.0013333, 1e-7);
  // A count of 0, as at the end of a flight, only ends the slow motion.
  velocity(0, 0);
  // The cap of the call before stays in place; just the count drops to 0.
  gm->slowDown2(0, 0);
  EXPECT_EQ(gm->slowInterval(), 1.0 / 30 / 25);
  h.frame();
  EXPECT_EQ(parseJson(h.traceLines().back())["slowcount"].number, 0);
}

TEST_F(FlightModifiers, SlowMotionCapsTheStepAndCountsDown) {
  // High enough to stay clear of the ground. px is still 0 after the launch, so one step at vx 5
  // leaves it at 0.05.
  gm->setPY(2);
  velocity(5, 0);
  gm->slowDown(50, 0.01);
  h.frame();
  EXPECT_EQ(gm->getPX(), 5 * 0.01);
  // A zero cap freezes the flight, also with no speed at all.
  gm->slowDown(1000, 0);
  velocity(0, 0);
  const double px = gm->getPX(), py = gm->getPY();
  h.frames(3);
  EXPECT_EQ(gm->getPX(), px);
  EXPECT_EQ(gm->getPY(), py);
  EXPECT_TRUE(gm->ticking());
}

TEST_F(FlightModifiers, AerialBoostBendsTowardsTheHorizontalAndReverses) {
  gm->hitenabled = false;
  velocity(20, 0);
  gm->aerialboost();
  EXPECT_TRUE(gm->hitenabled);
  EXPECT_EQ(gm->getVX(), 30);
  EXPECT_EQ(gm->getVY(), 0);
  // Adds 7.60406 and 6.49448 to 10 and 10, a push of length 10 at 40.5 degrees, flatter than the
  // flier's 45; the fall becomes a climb.
  velocity(10, -10);
  gm->aerialboost();
  EXPECT_NEAR(gm->getVX(), 17.60406, 1e-5);
  EXPECT_NEAR(gm->getVY(), 16.49448, 1e-5);
}

TEST_F(FlightModifiers, VelocityHoldAndDirectChanges) {
  velocity(12, -3);
  gm->vpush();
  velocity(1, 1);
  gm->vpop();
  EXPECT_EQ(gm->getVX(), 12);
  EXPECT_EQ(gm->getVY(), -3);
  // Scales both parts but makes vy positive, so -3 becomes 2.1; changeVector2 below keeps the sign
  // it is given.
  gm->changeVector(0.7);
  EXPECT_EQ(gm->getVX(), 12 * 0.7);
  EXPECT_EQ(gm->getVY(), 3 * 0.7);
  gm->changeVector2(4, -5);
  EXPECT_EQ(gm->getVX(), 4);
  EXPECT_EQ(gm->getVY(), -5);
  gm->setPX(33);
  gm->setPY(4);
  EXPECT_EQ(gm->getPX(), 33);
  EXPECT_EQ(gm->getPY(), 4);
}

}  // namespace
}  // namespace skyhop::test
