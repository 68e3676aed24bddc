/*
 * Runs callbacks after a delay on the queue's clock. Starting a timer lists its pointer in the
 * queue, stopping takes it out, and fireDue() fires those whose time has come, so a queue must
 * outlive its running timers.
 */
#include "engine/core/Timer.h"

#include <algorithm>

#include "engine/core/Clock.h"

namespace engine {

Timer::Timer(TimerQueue& queue, int64_t delayMs, int repeatCount)
    : queue_(queue), delay_(delayMs), repeatCount_(repeatCount) {}

Timer::~Timer() { stop(); }

void Timer::start() {
  if (running_) return;
  running_ = true;
  due_ = queue_.now() + delay_;
  queue_.add(this);
}

void Timer::stop() {
  if (!running_) return;
  running_ = false;
  queue_.remove(this);
}

void Timer::reset() {
  stop();
  count_ = 0;
}

void Timer::fire(int64_t now) {
  ++count_;
  // The last firing stops the timer before the callback runs, so the callback can start it again.
  if (repeatCount_ > 0 && count_ >= repeatCount_) {
    stop();
  } else {
    due_ += delay_;
    // Missed periods are dropped, not replayed: with delay 100, due 1000 and now 1250, 1100 has
    // already passed, so the next is 1350.
    if (due_ <= now) due_ = now + std::max<int64_t>(delay_, 1);
  }
  if (fn_) fn_();
}

int64_t TimerQueue::now() const { return clock_.now(); }

void TimerQueue::add(Timer* t) {
  // A restart takes a new serial, so a pass already under way skips it.
  t->serial_ = ++nextSerial_;
  timers_.push_back(t);
}

void TimerQueue::remove(Timer* t) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end());
}

void TimerQueue::fireDue() {
  const int64_t now = clock_.now();
  due_.clear();
  for (Timer* t : timers_)
    if (t->due_ <= now) due_.push_back({t->due_, t->serial_});
  std::sort(due_.begin(), due_.end());
  for (const auto& [when, serial] : due_) {
    (void)when;
    // A callback may have stopped or destroyed a timer due later in this gap.
    auto it =
        std::find_if(timers_.begin(), timers_.end(), [s = serial](Timer* t) { return t->serial_ == s; });
    if (it == timers_.end()) continue;
    (*it)->fire(now);
  }
}

}  // namespace engine
