#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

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
  for (const Case& c : {Case{0.05, -5, 0.05, 0, true}, Case{0.05, 0.05, -20, 0, true},
                        Case{0.1, 0.05, 0.05, 0, false}, Case{0.05, 0.1, 0.05, 0, false},
                        Case{0.05, 0.05, 0.05, 3, false}}) {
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
  for (size_t i = lines; i < h.traceLines().size(); ++i) EXPECT_TRUE(parseJson(h.traceLines()[i])["dt"].isNull());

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
    EXPECT_EQ(gm.getScale(), std::floor(std::min(std::max(c.py == 0 ? INFINITY : 205.13 / c.py, 20.0), 75.0) / 0.1) * 0.1);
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

// An independent model of the step for a flight on which nothing acts.
struct ModelFlight {
  double px = 0, py = 0.5, vx, vy, scale = 1;
  int rot = 0, mark = 0;
  bool ended = false;

  ModelFlight(double power, double angle) {
    const double a = std::min(angle, 89.0) * std::numbers::pi / 180;
    vx = 0.3 * power * std::cos(a);
    vy = 0.3 * power * std::sin(a);
  }

  double step() {
    double dt = 0.0333333333333;
    if (py < 0.1 && vx < 0.1 && vy < 0.1) {
      ended = true;
      vx = vy = 0;
    } else {
      const double factor = std::max(1.0, -8.2 / py + 2.8);
      dt = std::min(0.033333, 0.853333 * factor / std::max(vx, std::abs(vy) - -9.8 * 0.033333));
      px += vx * dt;
      py = py + (-9.8 * dt / 2 + vy) * dt;
      vy = vy + -9.8 * dt;
      if (py < 0) {
        vy = std::sqrt(std::max(vy * vy - 2 * -9.8 * py, 0.0)) * 0.8;
        vx *= 0.8;
        py = 0;
      }
    }
    const double up = py == 0 ? std::numeric_limits<double>::infinity() : 205.13 / py;
    scale = std::floor(std::min(std::max(up, 20.0), std::max(scale - 2, 75.0)) / 0.1) * 0.1;
    rot = static_cast<int>(std::trunc(rot + std::min(vx * dt * 30, 30.0)));
    if (px + 20 >= mark) mark += 10;
    return dt;
  }
};

uint64_t bits(double d) { return std::bit_cast<uint64_t>(d); }

TEST(FlightTrace, ReadsBackToTheVeryDoublesOfTheFlight) {
  Harness h("traceRoundTrip");
  GameManager& gm = h.launch(100, 45);
  const JsonValue launchFrame = lastFrame(h);
  const auto launches = eventsOf(launchFrame, "launch");
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_TRUE(launchFrame["dt"].isNull());
  ModelFlight model(launches[0]["power"].number, launches[0]["angle"].number);

  int steps = 0;
  bool results = false;
  for (int i = 0; i < 4000 && !results; ++i) {
    const bool stepping = !model.ended;
    h.frame();
    const JsonValue f = lastFrame(h);
    results = !eventsOf(f, "results").empty();
    if (!stepping) {
      EXPECT_TRUE(f["dt"].isNull());
      continue;
    }
    ++steps;
    const double dt = model.step();
    ASSERT_EQ(bits(f["dt"].number), bits(dt)) << "step " << steps;
    ASSERT_EQ(bits(f["px"].number), bits(model.px)) << "step " << steps;
    ASSERT_EQ(bits(f["py"].number), bits(model.py)) << "step " << steps;
    ASSERT_EQ(bits(f["vx"].number), bits(model.vx)) << "step " << steps;
    ASSERT_EQ(bits(f["vy"].number), bits(model.vy)) << "step " << steps;
    ASSERT_EQ(bits(f["scale"].number), bits(model.scale)) << "step " << steps;
    ASSERT_EQ(f["rot"].number, model.rot) << "step " << steps;
    // And what the game holds is what the trace says.
    ASSERT_EQ(bits(f["px"].number), bits(gm.getPX()));
    ASSERT_EQ(f["slowcount"].number, 0);
    ASSERT_EQ(gm.charPos(), model.mark);
    EXPECT_EQ(eventsOf(f, "gameOver").empty(), !model.ended) << "step " << steps;
  }
  ASSERT_TRUE(results);
  EXPECT_GT(steps, 100);
  EXPECT_GT(model.px, 100);
}

}  // namespace
}  // namespace skyhop::test
