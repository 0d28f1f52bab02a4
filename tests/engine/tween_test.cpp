/*
 * Moves shapes with a TweenManager whose clock is the number passed to update, so positions
 * halfway through a tween can be worked out exactly. A spec holds target values, timing and
 * callbacks; to() registers it for an object at a given time, and later updates write the object's
 * properties and run the callbacks. The tests also cover tweens that end early, through
 * cancelling, a removed or freed target, or calls made from inside a callback.
 */
#include "engine/tween/tween_manager.h"

#include <gtest/gtest.h>

#include "engine/display/group.h"
#include "engine/display/shapes.h"

using namespace engine;

namespace {
std::shared_ptr<RectShape> rect() { return RectShape::create(10, 10); }
}

TEST(Tween, StartsAfterDelayFromValuesAtThatMoment) {
  TweenManager tm;
  auto r = rect();
  TweenSpec s;
  s.to.x = 100;
  s.time = 1000;
  s.delay = 500;
  int started = 0;
  s.onStart = [&] { ++started; };
  tm.to(r, s, 0);
  r->x = 50;  // moved before the tween starts: that is where it starts from
  tm.update(400);
  EXPECT_EQ(started, 0);
  EXPECT_FLOAT_EQ(r->x, 50);
  tm.update(500);
  EXPECT_EQ(started, 1);
  tm.update(1000);
  // The tween runs from 500 to 1500, so 1000 is halfway: 50 + (100 - 50) * 0.5 = 75. Had it read x
  // when it was registered, the start would be 0 and the result 50.
  EXPECT_FLOAT_EQ(r->x, 75);
  tm.update(1500);
  EXPECT_FLOAT_EQ(r->x, 100);
  EXPECT_EQ(tm.count(), 0);
}

TEST(Tween, EasingShapesTheCurveAndEveryPropertyMoves) {
  TweenManager tm;
  auto r = rect();
  // maskX and maskY move the shape's own mask, so it has to have one before the tween runs.
  r->mask = Mask{};
  TweenSpec s;
  s.to = {.x = 10, .y = 20, .xScale = 3, .yScale = 5, .rotation = 90, .alpha = 0, .maskX = 8, .maskY = -8};
  s.time = 100;
  s.easing = Easing::InQuad;
  tm.to(r, s, 0);
  tm.update(0);
  tm.update(50);
  EXPECT_FLOAT_EQ(r->x, 2.5f);  // inQuad(0.5) = 0.25
  tm.update(100);
  EXPECT_FLOAT_EQ(r->y, 20);
  EXPECT_FLOAT_EQ(r->xScale, 3);
  EXPECT_FLOAT_EQ(r->yScale, 5);
  EXPECT_FLOAT_EQ(r->rotation, 90);
  EXPECT_FLOAT_EQ(r->alpha, 0);
  EXPECT_FLOAT_EQ(r->mask->x, 8);
  EXPECT_FLOAT_EQ(r->mask->y, -8);
}

TEST(Tween, CancelPerObjectLeavesOthersAndCallsNothing) {
  TweenManager tm;
  auto a = rect(), b = rect();
  int done = 0;
  TweenSpec s;
  s.to.x = 10;
  s.time = 100;
  s.onComplete = [&] { ++done; };
  tm.to(a, s, 0);
  tm.to(a, s, 0);
  tm.to(b, s, 0);
  tm.cancel(a.get());
  EXPECT_EQ(tm.countFor(a.get()), 0);
  tm.update(200);
  // Both tweens of a were cancelled without completing, so the single completion counted is b's.
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(a->x, 0);
  EXPECT_FLOAT_EQ(b->x, 10);
}

TEST(Tween, RemovedOrFreedTargetIsDroppedWithoutCallback) {
  TweenManager tm;
  auto g = Group::create();
  auto child = rect();
  g->insert(child);
  int done = 0;
  TweenSpec s;
  s.to.x = 10;
  s.onComplete = [&] { ++done; };
  tm.to(child, s, 0);
  {
    // The tween must not own its target: when this block ends the last reference the test holds is
    // gone, and the shape has to be freed with its tween still registered.
    auto loose = rect();
    tm.to(loose, s, 0);
  }  // freed
  // The test still holds child, so its tween has to be dropped because the object was removed from
  // its parent, not because the memory was released.
  g->removeSelf();  // the child dies with its parent
  tm.update(1000);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(tm.count(), 0);
}

TEST(Tween, CompletionMayStartAndCancelTweens) {
  TweenManager tm;
  auto r = rect();
  int cycles = 0;
  std::function<void()> again;
  again = [&] {
    // The first tween only passes time and its completion makes cycles 1, which starts a tween to
    // 10; that one's makes it 2 and starts a tween to 20; the third completion starts nothing, so
    // x rests at 20.
    if (++cycles < 3) {
      TweenSpec s;
      s.to.x = static_cast<float>(cycles * 10);
      s.time = 10;
      s.onComplete = again;
      tm.to(r, s, 0);
    }
  };
  TweenSpec first;
  first.time = 10;
  first.onComplete = again;
  tm.to(r, first, 0);
  for (double t = 0; t <= 100; t += 5) tm.update(t);
  EXPECT_EQ(cycles, 3);
  EXPECT_FLOAT_EQ(r->x, 20);

  // a start callback that cancels its own object's tweens ends that tween at once
  TweenSpec s;
  s.to.x = 500;
  s.time = 10;
  s.onStart = [&] { tm.cancel(r.get()); };
  tm.to(r, s, 200);
  // Without the cancel, x would be halfway from 20 to 500 here. The start callback runs inside
  // this update, so the manager has to cope with a tween disappearing while it is being processed.
  tm.update(205);
  tm.update(300);
  EXPECT_FLOAT_EQ(r->x, 20);
}

TEST(Tween, ZeroDurationJumpsAtFirstUpdate) {
  TweenManager tm;
  auto r = rect();
  TweenSpec s;
  s.to.alpha = 0.25f;
  s.time = 0;
  tm.to(r, s, 0);
  tm.update(0);
  EXPECT_FLOAT_EQ(r->alpha, 0.25f);
}
