/*
 * Drives a TimerManager with a clock that exists only as the numbers handed to it: each timer is
 * given the current time and a delay, and its callback runs inside a later update call. Callbacks
 * write to locals captured by reference, which the tests read once update has returned.
 */
#include "engine/timer/timer_manager.h"

#include <gtest/gtest.h>

#include <vector>

using engine::TimerManager;

TEST(Timer, FiresOnceAtDueTimeInOrder) {
  TimerManager tm;
  std::vector<int> order;
  tm.performWithDelay(0, 300, [&] { order.push_back(3); });
  tm.performWithDelay(0, 100, [&] { order.push_back(1); });
  tm.performWithDelay(0, 200, [&] { order.push_back(2); });
  tm.update(99);
  EXPECT_TRUE(order.empty());
  tm.update(1000);  // a late frame still fires them earliest first
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(tm.count(), 0);
}

TEST(Timer, RepeatsForIterationsOrForever) {
  TimerManager tm;
  int three = 0, forever = 0;
  tm.performWithDelay(0, 100, [&] { ++three; }, 3);
  auto id = tm.performWithDelay(0, 100, [&] { ++forever; }, 0);
  // Steps of 50 land on each due time: the endless timer fires at 100, 200 and so on up to 1000,
  // ten times, while the other stops after its third firing at 300.
  for (double t = 0; t <= 1000; t += 50) tm.update(t);
  EXPECT_EQ(three, 3);
  EXPECT_EQ(forever, 10);
  tm.cancel(id);
  tm.update(5000);
  EXPECT_EQ(forever, 10);
}

TEST(Timer, CallbackMayCancelItselfAndAddTimers) {
  TimerManager tm;
  int fired = 0, added = 0;
  engine::TimerId self = 0;
  // The callback captures self by reference because the id is only known once this call has
  // returned; a copy would still hold 0.
  self = tm.performWithDelay(0, 10, [&] {
    ++fired;
    tm.cancel(self);
    tm.performWithDelay(10, 5, [&] { ++added; });
  }, 0);
  tm.update(10);
  // The timer added at 10 with a delay of 5 is due at 15, so this update fires it, while the
  // cancelled one stays silent.
  tm.update(100);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(added, 1);
  EXPECT_FALSE(tm.active(self));
}
