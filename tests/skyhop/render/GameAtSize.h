#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"

namespace skyhop::test {

struct ScreenSize {
  int w, h;
};
inline void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.w << "x" << s.h; }

// The window sizes the render tests run at: the half set's and the full set's.
inline auto windowSizes() { return testing::Values(ScreenSize{1280, 720}, ScreenSize{2560, 1440}); }
inline std::string sizeName(const testing::TestParamInfo<ScreenSize>& info) {
  return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

inline engine::InputEvent touch(engine::InputEvent::Kind kind, double x, double y) {
  engine::InputEvent e;
  e.kind = kind;
  e.x = x, e.y = y;
  return e;
}

// The game at a window's size on the baked art.
class Game {
 public:
  explicit Game(ScreenSize size) : h(harnessName("render_"), 1, false, 160, SKYHOP_TEST_DATA_DIR) {
    h.host.width = size.w;
    h.host.height = size.h;
    h.boot();
    h.host.onResize();
  }
  void frame(std::vector<engine::InputEvent> input = {}) {
    for (auto& e : input) e.frame = h.next;
    h.frame(input);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void tap(double x, double y, int hold = 1) {
    frame({touch(engine::InputEvent::Kind::Down, x, y)});
    frames(hold - 1);
    frame({touch(engine::InputEvent::Kind::Up, x, y)});
  }
  // Runs until the trace reports an event of that type; false if it never does.
  bool until(const std::string& type, int limit) {
    const std::string needle = "\"type\":\"" + type + "\"";
    for (int i = 0; i < limit; ++i) {
      frame();
      if (h.traceLines().back().find(needle) != std::string::npos) return true;
    }
    return false;
  }
  // Plays from the first title through the gauge and a flight to the
  // results, calling check(name) on each screen; with `cutin`, on the first
  // hit's cut-in too.
  template <typename Check>
  void throughTheScreens(Check&& check, bool cutin = false) {
    frames(10);
    check("title");
    tap(350, 372);
    frames(10);
    check("gauge");
    tap(500, 200, 4);
    frames(70);
    check("flight");
    if (cutin) {
      ASSERT_TRUE(until("hit", 3000));
      frames(8);
      check("cutin");
    }
    ASSERT_TRUE(until("results", 30000));
    frames(30);
    check("results");
  }
  Harness h;
};

}  // namespace skyhop::test
