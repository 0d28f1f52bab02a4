#pragma once
// One-shot and repeating timers on the clock. Callbacks may add or cancel timers,
// including their own; a cancelled timer never fires again.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using TimerId = std::uint64_t;

class TimerManager {
public:
  TimerManager() { timers_.reserve(64); due_.reserve(64); }

  /// Calls fn after delay ms (clock time now + delay), `iterations` times (0 = forever),
  /// each `delay` ms apart. Returns the timer's id.
  TimerId performWithDelay(double now, double delay, std::function<void()> fn, int iterations = 1);
  void cancel(TimerId id);
  void cancelAll();
  bool active(TimerId id) const;

  /// Fires every timer due at clock time `now`, earliest first.
  void update(double now);
  int count() const;

private:
  struct Timer {
    TimerId id = 0;
    double due = 0, delay = 0;
    int remaining = 1;  // 0 = forever
    bool dead = false;
    std::shared_ptr<std::function<void()>> fn;  // shared so firing never copies the callable
  };
  std::vector<Timer> timers_;
  std::vector<size_t> due_;  // reused each update
  TimerId nextId_ = 1;
};

}  // namespace engine
