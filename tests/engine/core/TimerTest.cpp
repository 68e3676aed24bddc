/*
 * Checks the virtual clock and the timer queue without any real time passing. A test sets the
 * clock by hand and then calls fireDue, which runs the handlers of the running timers that are
 * due.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Timer.h"

namespace engine {
namespace {

TEST(VirtualClock, FrameStartsInWholeMilliseconds) {
  // Thirty frames last exactly 1000 ms and fractions are dropped: frame 29 is 966.67, so 966.
  const std::pair<int64_t, int64_t> cases[] = {{0, 0},    {1, 33},    {2, 66},    {3, 100},
                                               {29, 966}, {30, 1000}, {31, 1033}, {45, 1500}};
  for (auto [frame, ms] : cases) EXPECT_EQ(Clock::virtualFrameTime(frame), ms) << frame;
}

TEST(TimerQueue, OneSecondTimerFiresThirtyFramesLaterWhateverTheStart) {
  // Rounding does not shift the result: a start before frame 7 is at 233 ms, due at 1233 ms, which
  // is exactly frame 37.
  for (int64_t k : {0, 1, 2, 7, 29, 100}) {
    Clock clock;
    TimerQueue q(clock);
    Timer t(q, 1000, 1);
    int64_t firedAt = -1;
    t.onTimer([&] { firedAt = clock.now(); });
    for (int64_t f = 0; f < k + 40; ++f) {
      clock.set(Clock::virtualFrameTime(f));
      if (f == k) t.start();  // started in the gap before frame k
      q.fireDue();
      if (firedAt >= 0) {
        EXPECT_EQ(f, k + 30) << "started before frame " << k;
        break;
      }
    }
    EXPECT_GE(firedAt, 0);
  }
}

TEST(TimerQueue, DueTimersFireOncePerGapInOrder) {
  Clock clock;
  TimerQueue q(clock);
  std::vector<std::string> log;
  // Due times are 100, 10 and 50 ms, so the firing order differs from the order of the starts
  // below.
  Timer slow(q, 100), fast(q, 10), once(q, 50, 1);
  slow.onTimer([&] { log.push_back("slow"); });
  fast.onTimer([&] { log.push_back("fast"); });
  once.onTimer([&] {
    log.push_back("once");
    slow.stop();  // stopped by an earlier timer of the same gap: does not fire
  });
  slow.start();
  fast.start();
  once.start();
  clock.set(1000);  // long pause: each fires at most once
  q.fireDue();
  EXPECT_EQ(log, (std::vector<std::string>{"fast", "once"}));
  // A count of 1 ends the timer after its first firing; without a count it keeps running.
  EXPECT_FALSE(once.running());
  EXPECT_TRUE(fast.running());
}

TEST(TimerQueue, DestroyedTimerIsForgotten) {
  Clock clock;
  TimerQueue q(clock);
  int fired = 0;
  {
    // The inner scope destroys the timer while it is running, so the queue must drop it before the
    // next fireDue.
    Timer t(q, 10);
    t.onTimer([&] { ++fired; });
    t.start();
  }
  clock.set(100);
  q.fireDue();
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(q.empty());
}

}  // namespace
}  // namespace engine
