/*
 * Drives a Runtime by hand on a virtual clock, so that time moves only when a test calls step()
 * and results do not depend on the machine's speed. One step advances the clock by a thirtieth of
 * a second and then runs due timers, tweens and frame listeners in that order. Exceptions thrown
 * by callbacks end up at the handlers of the runtime's errors member, and the rest of the frame
 * goes on. Other tests cover the screen metrics, the cancelling of tweens on removal and the
 * status bar.
 */
#include "engine/runtime/runtime.h"

#include <gtest/gtest.h>

#include "engine/display/shapes.h"

using namespace engine;

TEST(Runtime, LetterboxMetricsFollowTheScreenShape) {
  VirtualClock clock;
  Runtime rt(clock, {});
  // The scale is the smaller of w / 480 and h / 860, and the device size is the pixel size divided
  // by it. For 1080 × 2400 that is 2.25, which gives 480 by 1066.67 units.
  struct Case { int w, h; float deviceW, deviceH, scale; } cases[] = {
      {480, 860, 480, 860, 1},
      {960, 1720, 480, 860, 2},
      {1080, 2400, 480, 1066.6667f, 2.25f},  // 9:20 phone: taller content, same width
      {1920, 1080, 1528.8889f, 860, 1.2558140f},   // landscape window: wider content
  };
  for (const Case& c : cases) {
    rt.setScreenPixels(c.w, c.h);
    EXPECT_NEAR(rt.stage.deviceW, c.deviceW, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(rt.stage.deviceH, c.deviceH, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(rt.pixelScale(), c.scale, 1e-5);
  }
}

TEST(Runtime, VirtualClockStepsOneFrameAndDrivesTimersTweensAndListeners) {
  VirtualClock clock;
  Runtime rt(clock, {});
  std::vector<std::string> order;
  // The timer and the tween both last 30 ms, less than one frame of 33.3 ms, so a single step
  // finishes both.
  rt.after(30, [&] { order.push_back("timer"); });
  auto r = RectShape::create(1, 1);
  rt.display()->insert(r);
  TweenSpec s;
  s.to.x = 10;
  s.time = 30;
  s.onComplete = [&] { order.push_back("tween"); };
  rt.tweenTo(r, s);
  rt.addEnterFrame([&] { order.push_back("frame"); });
  rt.step();
  EXPECT_DOUBLE_EQ(rt.now(), 1000.0 / 30.0);
  EXPECT_EQ(order, (std::vector<std::string>{"timer", "tween", "frame"}));
  EXPECT_EQ(rt.frameCount(), 1);
}

TEST(Runtime, AnExceptionInAFrameListenerIsReportedAndTheLoopGoesOn) {
  VirtualClock clock;
  Runtime rt(clock, {});
  std::string message;
  rt.errors.addHandler([&](const std::string& m, const std::string&) { message = m; });
  int after = 0;
  rt.addEnterFrame([] { throw std::runtime_error("frame failed"); });
  // Registered after the listener that throws, so it counts to 2 only if the exception neither
  // skips later listeners nor stops the next step.
  rt.addEnterFrame([&] { ++after; });
  // The echo is a static setting and not part of this runtime, so it is switched back on after the
  // steps that fail on purpose.
  Console::setEcho(false);
  rt.step();
  rt.step();
  Console::setEcho(true);
  EXPECT_EQ(after, 2);
  EXPECT_NE(message.find("frame failed"), std::string::npos);
}

TEST(Runtime, RemoveCancelsTweensOfTheWholeSubtree) {
  VirtualClock clock;
  Runtime rt(clock, {});
  auto g = Group::create();
  auto c = RectShape::create(1, 1);
  g->insert(c);
  rt.display()->insert(g);
  TweenSpec s;
  s.to.x = 5;
  rt.tweenTo(c, s);
  rt.tweenTo(g, s);
  EXPECT_EQ(rt.tweens.count(), 2);
  // Only the group is passed, yet the child's tween must go too. No step has run, so neither tween
  // can have ended by itself.
  rt.remove(g);
  EXPECT_EQ(rt.tweens.count(), 0);
}

TEST(Runtime, StatusBarIsAStripAboveTheContent) {
  VirtualClock clock;
  Runtime rt(clock, {});
  auto root = rt.stage.root();
  // Children are counted from 1, so this is the root's second child. Its place matters, as the
  // test finds it by index and casts it to Group.
  EXPECT_EQ(root->child(2)->name, "statusBar");
  EXPECT_FALSE(root->child(2)->isVisible);
  rt.setStatusBar(true);
  EXPECT_TRUE(root->child(2)->isVisible);
  EXPECT_GT(static_cast<Group&>(*root->child(2)).numChildren(), 0);
  EXPECT_TRUE(rt.system.statusBarVisible);
}

TEST(Runtime, AFailingTweenCallbackLeavesTheOtherTweensOfTheFrame) {
  VirtualClock clock;
  Runtime rt(clock, {});
  int reported = 0, completed = 0;
  rt.errors.addHandler([&](const std::string&, const std::string&) { ++reported; });
  for (int i = 0; i < 3; ++i) {
    auto r = RectShape::create(1, 1);
    rt.display()->insert(r);
    TweenSpec s;
    s.to.x = 1;
    // All three tweens end within the first step. The one that throws was started first, so the
    // other two still have their callbacks ahead of them.
    s.time = 10;
    if (i == 0) s.onComplete = [] { throw std::runtime_error("tween failed"); };
    else s.onComplete = [&] { ++completed; };
    rt.tweenTo(r, s);
  }
  Console::setEcho(false);
  rt.step();
  Console::setEcho(true);
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(completed, 2);
}
