#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class TimerQueue;

// A one-shot or repeating timer on the app's clock. It fires between frames,
// at most once per gap. Destroying a timer unregisters it.
class Timer {
 public:
  // repeatCount 0 repeats forever.
  Timer(TimerQueue& queue, int64_t delayMs, int repeatCount = 0);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void onTimer(std::function<void()> fn) { fn_ = std::move(fn); }
  void start();
  void stop();
  void reset();  // stop and clear the count
  bool running() const { return running_; }
  int currentCount() const { return count_; }
  int64_t delay() const { return delay_; }
  void setDelay(int64_t ms) { delay_ = ms; }

 private:
  friend class TimerQueue;
  void fire(int64_t now);

  TimerQueue& queue_;
  int64_t delay_;
  int repeatCount_;
  int count_ = 0;
  bool running_ = false;
  int64_t due_ = 0;
  uint64_t serial_ = 0;
  std::function<void()> fn_;
};

class TimerQueue {
 public:
  explicit TimerQueue(const class Clock& clock) : clock_(clock) { due_.reserve(16); }
  // Fires every timer due at the clock's current time, each at most once,
  // in order of due time, then of starting.
  void fireDue();
  int64_t now() const;
  bool empty() const { return timers_.empty(); }

 private:
  friend class Timer;
  void add(Timer* t);
  void remove(Timer* t);

  const Clock& clock_;
  std::vector<Timer*> timers_;
  std::vector<std::pair<int64_t, uint64_t>> due_;
  uint64_t nextSerial_ = 0;
};

}  // namespace engine
