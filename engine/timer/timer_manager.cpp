#include "engine/timer/timer_manager.h"

#include <algorithm>

namespace engine {

TimerId TimerManager::performWithDelay(double now, double delay, std::function<void()> fn, int iterations) {
  Timer t;
  t.id = nextId_++;
  t.delay = std::max(0.0, delay);
  t.due = now + t.delay;
  t.remaining = std::max(0, iterations);
  t.fn = std::make_shared<std::function<void()>>(std::move(fn));
  timers_.push_back(std::move(t));
  return nextId_ - 1;
}

void TimerManager::cancel(TimerId id) {
  for (auto& t : timers_) if (t.id == id) t.dead = true;
}

void TimerManager::cancelAll() {
  for (auto& t : timers_) t.dead = true;
}

bool TimerManager::active(TimerId id) const {
  for (const auto& t : timers_) if (t.id == id) return !t.dead;
  return false;
}

void TimerManager::update(double now) {
  // Fire due timers earliest first. Callbacks may add timers (appended, picked up by the next
  // round if already due) or cancel any timer; indices stay valid because nothing is erased
  // until the end.
  for (;;) {
    due_.clear();
    for (size_t i = 0; i < timers_.size(); ++i)
      if (!timers_[i].dead && timers_[i].due <= now) due_.push_back(i);
    if (due_.empty()) break;
    std::sort(due_.begin(), due_.end(), [this](size_t a, size_t b) {
      const Timer &x = timers_[a], &y = timers_[b];
      return x.due != y.due ? x.due < y.due : x.id < y.id;
    });
    for (size_t i : due_) {
      Timer& t = timers_[i];
      if (t.dead) continue;  // cancelled by an earlier callback of this round
      std::shared_ptr<std::function<void()>> fn;
      if (t.remaining == 1) {
        t.dead = true;
        fn = std::move(t.fn);
      } else {
        if (t.remaining > 1) --t.remaining;
        // a repeating timer with delay 0 would spin forever within one update
        t.due += std::max(t.delay, 1.0);
        fn = t.fn;
      }
      if (fn && *fn) (*fn)();  // may push_back: `t` is not used after this
    }
  }
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }), timers_.end());
}

int TimerManager::count() const {
  int n = 0;
  for (const auto& t : timers_) n += t.dead ? 0 : 1;
  return n;
}

}  // namespace engine
