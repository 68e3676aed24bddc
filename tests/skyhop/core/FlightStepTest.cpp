#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "GameHarness.h"
#include "TraceReader.h"
#include "skyhop/screens/GameManager.h"

namespace skyhop::test {
namespace {

JsonValue lastFrame(const Harness& h) { return parseJson(h.traceLines().back()); }

std::vector<JsonValue> eventsOf(const JsonValue& frame, const std::string& type) {
  std::vector<JsonValue> out;
  for (const auto& e : frame["events"].array)
    if (e["type"].string == type) out.push_back(e);
  return out;
}

// A flight launched and then put into a given state; the next frame runs one
// flight step from it.
struct FlightStep : ::testing::Test {
  Harness h{::testing::UnitTest::GetInstance()->current_test_info()->name()};

  GameManager& from(double px, double py, double vx, double vy) {
    GameManager& gm = h.launch(100, 45);
    gm.setPX(px);
    gm.setPY(py);
    gm.setVX(vx);
    gm.setVY(vy);
    return gm;
  }
};

TEST_F(FlightStep, LaunchesAtFullPower) {
  struct Case {
    double angle, vx, vy, dt, px, py, vyAfter;
  };
  // vx and vy at the launch, then the first step.
  for (const Case& c : {Case{45, 21.2132, 21.2132, 0.033333, 0.7071, 1.20166, 20.88654},
                        Case{60, 15, 25.98076, 0.032437, 0.48655, 1.33758, 25.66288}}) {
    SCOPED_TRACE(c.angle);
    Harness h(std::string("launch") + std::to_string(static_cast<int>(c.angle)));
    GameManager& gm = h.launch(100, c.angle);
    EXPECT_NEAR(gm.getVX(), c.vx, 1e-4);
    EXPECT_NEAR(gm.getVY(), c.vy, 1e-5);
    h.frame();
    const JsonValue f = lastFrame(h);
    EXPECT_NEAR(f["dt"].number, c.dt, 1e-6);
    EXPECT_NEAR(gm.getPX(), c.px, 1e-4);
    EXPECT_NEAR(gm.getPY(), c.py, 1e-5);
    EXPECT_NEAR(gm.getVY(), c.vyAfter, 1e-5);
    EXPECT_EQ(gm.getScale(), 75);
    const auto placed = eventsOf(f, "place");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]["pos"].number, 10);
  }
  // The normal step is the cap exactly, not a third of a second rounded.
  Harness h("launchExact");
  h.launch(100, 45);
  h.frame();
  EXPECT_EQ(lastFrame(h)["dt"].number, 0.033333);
}

TEST_F(FlightStep, GroundContactBouncesUpAndClearsQuenna) {
  // Chosen so that after the motion py = -0.1 and vy = -10 at vx = 5 (the
  // full step, since max(5, 9.67 + 0.33) stays below 25.6).
  const double dt = 0.033333;
  const double vy0 = -10 + 9.8 * dt;
  const double py0 = -0.1 - (-9.8 * dt / 2 + vy0) * dt;
  GameManager& gm = from(3, py0, 5, vy0);
  gm.Quenna = true;
  h.frame();
  EXPECT_NEAR(gm.getVY(), std::sqrt(98.04) * 0.8, 1e-9);
  EXPECT_NEAR(gm.getVY(), 7.92121, 1e-5);
  EXPECT_EQ(gm.getVX(), 5 * 0.8);
  EXPECT_EQ(gm.getPY(), 0);
  EXPECT_FALSE(gm.Quenna);
  EXPECT_EQ(eventsOf(lastFrame(h), "sound").at(0)["name"].string, "playBounce");
}

TEST_F(FlightStep, StandstillEndsTheFlightBeforeTheGround) {
  GameManager& gm = from(7, 0.05, 0.05, -3);
  h.frame();
  const JsonValue f = lastFrame(h);
  EXPECT_EQ(eventsOf(f, "gameOver").size(), 1u);
  EXPECT_FALSE(gm.ticking());
  EXPECT_EQ(gm.getPY(), 0.05);  // no motion in the ending step
  EXPECT_EQ(gm.getVX(), 0);
  EXPECT_EQ(gm.getVY(), 0);
  EXPECT_EQ(f["dt"].number, 0.0333333333333);
  EXPECT_EQ(gm.getScale(), 75);  // zoom and the rest still run
  EXPECT_TRUE(eventsOf(f, "place").size() == 1u);
}

TEST_F(FlightStep, StandstillTestsAreSignedAndWaitForSlowMotion) {
  struct Case {
    double py, vx, vy;
    int slow;
    bool ends;
  };
  for (const Case& c :
       {Case{0.05, -5, 0.05, 0, true}, Case{0.05, 0.05, -20, 0, true}, Case{0.1, 0.05, 0.05, 0, false},
        Case{0.05, 0.1, 0.05, 0, false}, Case{0.05, 0.05, 0.05, 3, false}}) {
    Harness h(std::string("standstill") + std::to_string(c.py) + std::to_string(c.vx) + std::to_string(c.vy) +
              std::to_string(c.slow));
    GameManager& gm = h.launch(100, 45);
    gm.setPY(c.py);
    gm.setVX(c.vx);
    gm.setVY(c.vy);
    if (c.slow) gm.slowDown(c.slow, 0.01);
    h.frame();
    EXPECT_EQ(!gm.ticking(), c.ends) << c.py << ' ' << c.vx << ' ' << c.vy << ' ' << c.slow;
  }
}

TEST_F(FlightStep, PauseFreezesEverythingAndResumeCountsPauseDelay) {
  GameManager& gm = h.launch(100, 45);
  h.frames(3);
  EXPECT_TRUE(gm.togglePause());
  const double px = gm.getPX(), py = gm.getPY(), vx = gm.getVX(), vy = gm.getVY(), scale = gm.getScale();
  const int rot = gm.rot, pos = gm.charPos();
  const size_t lines = h.traceLines().size();
  h.frames(5);
  EXPECT_EQ(gm.getPX(), px);
  EXPECT_EQ(gm.getPY(), py);
  EXPECT_EQ(gm.getVX(), vx);
  EXPECT_EQ(gm.getVY(), vy);
  EXPECT_EQ(gm.getScale(), scale);
  EXPECT_EQ(gm.rot, rot);
  EXPECT_EQ(gm.charPos(), pos);
  EXPECT_EQ(gm.pauseDelay, 0);
  for (size_t i = lines; i < h.traceLines().size(); ++i)
    EXPECT_TRUE(parseJson(h.traceLines()[i])["dt"].isNull());

  EXPECT_FALSE(gm.togglePause());
  EXPECT_EQ(gm.pauseDelay, 4);
  std::vector<int> delays;
  for (int i = 0; i < 5; ++i) {
    h.frame();
    delays.push_back(gm.pauseDelay);
  }
  EXPECT_EQ(delays, (std::vector<int>{3, 2, 1, 0, 0}));
  EXPECT_GT(gm.getPX(), px);
}

TEST_F(FlightStep, ZoomFollowsTheHeight) {
  struct Case {
    double py, scale;
  };
  // Gravity off holds the height through the step.
  for (const Case& c : {Case{12, 20}, Case{5, 41}, Case{0, 75}, Case{2, 75}, Case{-3, 20}}) {
    Harness h("zoom" + std::to_string(c.py));
    GameManager& gm = h.launch(100, 45);
    gm.nogravity = true;
    gm.setPY(c.py);
    gm.setVX(1);
    gm.setVY(0);
    h.frame();
    EXPECT_EQ(gm.getPY(), c.py);
    EXPECT_DOUBLE_EQ(gm.getScale(), c.scale) << c.py;
    EXPECT_EQ(gm.getScale(),
              std::floor(std::min(std::max(c.py == 0 ? INFINITY : 205.13 / c.py, 20.0), 75.0) / 0.1) * 0.1);
  }
}

TEST_F(FlightStep, RotationIsCutTowardZero) {
  struct Case {
    double vx;
    int rot;
  };
  // 0.9 m/s turns by 0.89999 degrees, which adds nothing; -2 gives -1.99998.
  for (const Case& c : {Case{0.9, 0}, Case{2, 1}, Case{-2, -1}, Case{25, 24}}) {
    Harness h("rot" + std::to_string(c.vx));
    GameManager& gm = h.launch(100, 45);
    gm.setPY(3);
    gm.setVX(c.vx);
    gm.setVY(0);
    h.frame();
    EXPECT_EQ(gm.rot, c.rot) << c.vx;
  }
  // The cap of 30 degrees a step: high up a step may cover 2.3 m.
  Harness fast("rotFast");
  GameManager& gm = fast.launch(100, 45);
  gm.setPY(100);
  gm.setVX(2000);
  gm.setVY(0);
  fast.frame();
  EXPECT_EQ(gm.rot, 30);
}

TEST_F(FlightStep, PlacesACharacterEveryTenMetres) {
  GameManager& gm = h.launch(100, 45);
  std::vector<double> placed;
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    h.frame();
    for (const auto& e : eventsOf(lastFrame(h), "place")) {
      placed.push_back(e["pos"].number);
      names.push_back(e["name"].string);
    }
  }
  EXPECT_EQ(placed, (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(gm.lastchara, names.back());
  EXPECT_EQ(gm.poolSize(), 4u);
  // Later the farthest one stays 20 to 30 m ahead, one a step at most.
  for (int i = 0; i < 120; ++i) {
    h.frame();
    const auto placedNow = eventsOf(lastFrame(h), "place");
    ASSERT_LE(placedNow.size(), 1u);
    EXPECT_GE(gm.charPos(), gm.getPX() + 20);
    EXPECT_LE(gm.charPos(), gm.getPX() + 30);
  }
}

// The time step, worked out from the rules: the normal step or the slow
// motion cap, unless the flier would move more than 0.853333 m along its
// faster component (more high up: times max(1, -8.2 / py + 2.8)).
TEST(FlightTimeStep, CapsTheDisplacement) {
  struct Case {
    const char* what;
    double py, vx, vy;
    std::optional<double> slowCap;
    double dt;
  };
  const Case cases[] = {
      {"slow enough for the full step", 1, 10, 0, {}, 0.033333},
      {"fast: 0.853333 / 40", 1, 40, 0, {}, 0.021333325},
      {"falling fast: 0.853333 / (30 + 9.8 x 0.033333)", 3, 5, -30, {}, 0.0281380444},
      {"at 10 m the cap is 1.98 times: 0.853333 x 1.98 / 60", 10, 60, 0, {}, 0.028159989},
      {"at 20 m 2.39 times, which leaves the full step", 20, 60, 0, {}, 0.033333},
      {"at 100 m 2.718 times: 0.853333 x 2.718 / 80", 100, 80, 0, {}, 0.0289919887},
      {"slow motion under its cap: 0.853333 / 100", 1, 100, 0, 0.01, 0.00853333},
      {"slow motion at its cap", 1, 10, 0, 0.01, 0.01},
      {"slow falling: 0.853333 / (90 + 9.8 x 0.01)", 1, 5, -90, 0.01, 0.0094711647},
      {"a zero cap at no speed: the divisor is 0, the step the cap", 1, 0, 0, 0.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h(harnessName(std::to_string(&c - cases)));
    GameManager& gm = h.launch(100, 45);
    gm.setPY(c.py);
    gm.setVX(c.vx);
    gm.setVY(c.vy);
    if (c.slowCap) gm.slowDown(10, *c.slowCap);
    const double px = gm.getPX();
    h.frame();
    const double dt = lastFrame(h)["dt"].number;
    EXPECT_NEAR(dt, c.dt, 1e-10);
    EXPECT_EQ(lastFrame(h)["slowcount"].number, c.slowCap ? 9 : 0);
    EXPECT_NEAR(gm.getPX(), px + c.vx * c.dt, 1e-8);
  }
}

uint64_t bits(double d) { return std::bit_cast<uint64_t>(d); }

// A whole flight at full power and 45 degrees: its first steps as worked out
// by hand, and every line of the trace holding the very doubles of the game.
TEST(FlightTrace, ReadsBackToTheVeryDoublesOfTheFlight) {
  Harness h("traceRoundTrip");
  GameManager& gm = h.launch(100, 45);
  EXPECT_TRUE(lastFrame(h)["dt"].isNull());

  struct Step {
    double px, py, vy;
  };
  // 21.2132 m/s each way, full steps of 0.033333 s: px grows by 0.7071 a
  // step, vy falls by 9.8 x 0.033333, py by the mean of vy over the step.
  const Step early[] = {
      {0.7071, 1.2016554, 20.8865400}, {1.4142, 1.8924221, 20.5598766}, {2.1213, 2.5723001, 20.2332132}};

  int steps = 0;
  bool ended = false, results = false;
  for (int i = 0; i < 4000 && !results; ++i) {
    h.frame();
    const JsonValue f = lastFrame(h);
    results = !eventsOf(f, "results").empty();
    if (ended) {
      EXPECT_TRUE(f["dt"].isNull());
      continue;
    }
    ended = !eventsOf(f, "gameOver").empty();
    if (steps < 3) {
      const Step& s = early[steps];
      EXPECT_EQ(f["dt"].number, 0.033333) << "step " << steps + 1;
      EXPECT_NEAR(gm.getPX(), s.px, 1e-4) << "step " << steps + 1;
      EXPECT_NEAR(gm.getPY(), s.py, 1e-7) << "step " << steps + 1;
      EXPECT_NEAR(gm.getVY(), s.vy, 1e-7) << "step " << steps + 1;
    }
    ++steps;
    ASSERT_EQ(bits(f["px"].number), bits(gm.getPX())) << "step " << steps;
    ASSERT_EQ(bits(f["py"].number), bits(gm.getPY())) << "step " << steps;
    ASSERT_EQ(bits(f["vx"].number), bits(gm.getVX())) << "step " << steps;
    ASSERT_EQ(bits(f["vy"].number), bits(gm.getVY())) << "step " << steps;
    ASSERT_EQ(bits(f["scale"].number), bits(gm.getScale())) << "step " << steps;
    ASSERT_EQ(f["rot"].number, gm.rot) << "step " << steps;
    ASSERT_EQ(f["slowcount"].number, 0);
  }
  ASSERT_TRUE(results);
  EXPECT_GT(steps, 100);
  EXPECT_GT(gm.getPX(), 100);
  EXPECT_EQ(gm.getVX(), 0);
}

}  // namespace
}  // namespace skyhop::test
