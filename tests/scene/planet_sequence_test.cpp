// Stepping from body to body, the ambience loops and the finger on the body, on the real
// app with real touches at content coordinates.
#include <gtest/gtest.h>

#include "engine/audio/play_options.h"
#include "scene/sphere_planet.h"
#include "tests/scene/planet_fixture.h"

using engine::TouchPhase;
using scenetest::PlanetRun;

namespace {

TEST(PlanetSequence, TheFirstBodyChangesOnceTheIntervalAndTheChangeTimeHavePassed) {
  PlanetRun r("never", /*timedChanges=*/true);
  auto& rt = *r.h.rt;
  const int first = r.maker().planetNum;
  ASSERT_GE(first, 1);
  EXPECT_EQ(r.a->lastPlanetChange, 0);  // counted from the app's start, splash included
  // With the last change still stamped 0, the first one falls due when the app's clock reaches the
  // interval plus the change time.
  const double due = r.a->Options.planetChange() + r.a->Options.planetChangeDur();
  while (rt.now() + engine::Runtime::kFrameMs <= due) rt.step();
  EXPECT_EQ(r.maker().planetNum, first);
  EXPECT_FALSE(r.maker().moving);

  // The loop stopped where one more frame would pass the due time, so these two steps cross it.
  rt.step();
  rt.step();
  EXPECT_TRUE(r.maker().moving);
  // The remainder wraps the last body to 1: with ten bodies, 3 gives 4 and 10 gives 1.
  EXPECT_EQ(r.maker().next, first % r.count() + 1);
  EXPECT_GT(r.a->lastPlanetChange, due);
  r.h.runFor(1100);  // the exit takes 1000 ms, then the next body is composed at once
  EXPECT_EQ(r.a->GrpPlanets->numChildren(), 1);
  EXPECT_EQ(r.planet()->num, first % r.count() + 1);
}

TEST(PlanetSequence, NextAndPreviousWrapAroundAndLeaveTowardsTheComingBody) {
  PlanetRun r;
  const int last = r.count();
  r.show(last);
  // The cast relies on this run's default of never for the flat view. The pointer keeps the
  // leaving body at hand while GrpPlanets moves on.
  auto leaving = std::static_pointer_cast<scene::SpherePlanet>(r.planet());
  r.maker().removeNext();
  // Half of the 1000 ms exit: the body is on its way but not yet replaced.
  r.h.runFor(500);
  EXPECT_GT(leaving->body()->x, 0) << "the wrap from the last body to body 1 leaves to the right";
  r.h.runFor(600);
  r.settle();
  EXPECT_EQ(r.maker().planetNum, 1);

  leaving = std::static_pointer_cast<scene::SpherePlanet>(r.planet());
  r.maker().removePrev();
  r.h.runFor(500);
  EXPECT_LT(leaving->body()->x, 0) << "the wrap from body 1 to the last body leaves to the left";
  r.h.runFor(600);
  r.settle();
  EXPECT_EQ(r.maker().planetNum, last);
  EXPECT_EQ(r.a->GrpPlanets->numChildren(), 1);
}

TEST(PlanetSequence, ARequestWhileTheBodyLeavesPicksTheLastAskedBody) {
  PlanetRun r;
  r.show(5);
  r.maker().removeNext();
  r.h.runFor(300);
  ASSERT_TRUE(r.maker().moving);
  r.maker().removePrev();  // the leaving body is still the one shown
  // Counted from planetNum, still 5, and so 4; counted from the pending 6 it would be 5 again.
  EXPECT_EQ(r.maker().next, 4);
  r.h.runFor(800);
  r.settle();
  EXPECT_EQ(r.maker().planetNum, 4);
  EXPECT_EQ(r.a->GrpPlanets->numChildren(), 1);
}

TEST(PlanetSequence, ARequestWhileTheBodyEntersOnlyChangesNextAndRestartsTheInterval) {
  PlanetRun r;
  r.show(3);
  r.maker().removeNext();
  // 100 ms past the exit: body 4 has been composed and is still coming in.
  r.h.runFor(1100);
  ASSERT_EQ(r.planet()->num, 4);
  ASSERT_TRUE(r.maker().moving);
  const auto entering = r.planet();
  r.maker().remove(7);
  EXPECT_EQ(r.maker().next, 7);
  EXPECT_DOUBLE_EQ(r.a->lastPlanetChange, r.h.rt->now());
  r.h.runFor(3000);
  // Comparing the object, not just its number, shows that it was not rebuilt. Timed changes are
  // off in this run, so nothing picks up the waiting 7.
  EXPECT_EQ(r.planet(), entering);
  EXPECT_EQ(r.maker().planetNum, 4);
  EXPECT_EQ(r.a->GrpPlanets->numChildren(), 1);
}

TEST(PlanetSequence, AHeldFingerDefersTheTimedChangeUntilRelease) {
  PlanetRun r("never", /*timedChanges=*/true);
  r.show(2);  // the change restarts the interval
  const float cx = r.a->centerX, cy = r.a->centerY;
  r.h.touch(TouchPhase::Began, cx, cy);
  ASSERT_TRUE(r.planet()->touched);
  // Two seconds beyond the time at which the change would have come without the finger.
  r.h.runFor(r.a->Options.planetChange() + r.a->Options.planetChangeDur() + 2000);
  EXPECT_EQ(r.maker().planetNum, 2);
  EXPECT_FALSE(r.maker().moving);
  EXPECT_EQ(r.planet()->rotSpeed, 0) << "a held body does not spin by itself";

  r.h.touch(TouchPhase::Ended, cx, cy);
  EXPECT_FALSE(r.planet()->touched);
  // The change is long overdue, so the first frame after the release starts it.
  r.h.rt->step();
  EXPECT_TRUE(r.maker().moving);
  EXPECT_EQ(r.maker().next, 3);
}

TEST(PlanetSequence, ATapLaunchesAnAsteroidAndADragSpinsTheBodyInstead) {
  PlanetRun r;
  r.show(4);
  auto& ast = *r.a->GrpAsteroids;
  const float cx = r.a->centerX, cy = r.a->centerY;

  r.h.tap(cx, cy);
  EXPECT_EQ(ast.numChildren(), 1);
  r.h.touch(TouchPhase::Began, cx, cy);
  r.h.touch(TouchPhase::Ended, cx + 19, cy - 19);  // still a tap: under 20 units on both axes
  EXPECT_EQ(ast.numChildren(), 2);

  auto planet = std::static_pointer_cast<scene::SpherePlanet>(r.planet());
  // Taken before the finger moves, as the base for the 50 units checked below.
  const float x0 = planet->surfaceStrip()->x;
  r.h.touch(TouchPhase::Began, cx, cy);
  r.h.touch(TouchPhase::Moved, cx + 60, cy);
  EXPECT_DOUBLE_EQ(planet->rotSpeed, -30);  // half the finger's way, against the strip's sense
  r.h.touch(TouchPhase::Moved, cx + 100, cy);
  // Measured from the previous move, not from where the finger began: 40 more units give -20, not
  // -50.
  EXPECT_DOUBLE_EQ(planet->rotSpeed, -20);
  // Both moves add up, 30 + 20 units, and the sum is wrapped into the strip's period before
  // comparing.
  EXPECT_NEAR(planet->surfaceStrip()->x, scene::wrapStrip(x0 + 50, planet->surfacePeriod), 1e-3);
  r.h.touch(TouchPhase::Ended, cx + 100, cy);  // the finger stops where it last moved
  EXPECT_EQ(ast.numChildren(), 2) << "a drag is no tap";
  EXPECT_FALSE(planet->touched);

  r.h.touch(TouchPhase::Began, cx, cy);
  r.h.touch(TouchPhase::Ended, cx, cy + 20);
  EXPECT_EQ(ast.numChildren(), 2) << "20 units down is no tap";

  // After a flick the spin dies away towards the steady 2/3 unit per frame.
  r.h.runFrames(120);
  EXPECT_NEAR(planet->rotSpeed, 2.0 / 3.0, 1e-3);
}

TEST(PlanetSequence, ABodyWithoutSoundTouchesNoChannel) {
  PlanetRun r;
  const int quiet = r.find([](const scene::PlanetRecord& p) { return p.sound.empty(); });
  ASSERT_GT(quiet, 0);
  r.show(quiet);
  auto& mx = r.h.rt->mixer;
  // Two unusual, different values, so that a volume written to either channel shows up in the
  // checks at the end.
  mx.setVolume(5, 0.123f);
  mx.setVolume(6, 0.321f);
  r.show(quiet);  // leaves and comes again: neither touches 5 or 6
  EXPECT_EQ(r.planet()->Snd, nullptr);
  EXPECT_EQ(r.planet()->chnNxt, 0);
  EXPECT_FALSE(mx.isChannelPlaying(5));
  EXPECT_FALSE(mx.isChannelPlaying(6));
  EXPECT_FLOAT_EQ(mx.getVolume(5), 0.123f);
  EXPECT_FLOAT_EQ(mx.getVolume(6), 0.321f);
}

TEST(PlanetSequence, AmbienceTakesChannelSixWhileFiveStillPlaysAndEndsWithItsBody) {
  PlanetRun r;
  const int quiet = r.find([](const scene::PlanetRecord& p) { return p.sound.empty(); });
  const int loud = r.find([](const scene::PlanetRecord& p) { return !p.sound.empty(); });
  ASSERT_GT(quiet, 0);
  ASSERT_GT(loud, 0);
  auto& mx = r.h.rt->mixer;
  r.a->Options.setFxVolume(0.6);

  r.show(quiet);
  r.show(loud);
  EXPECT_EQ(r.planet()->chnNxt, 5);
  EXPECT_TRUE(mx.isChannelPlaying(5));

  r.show(quiet);  // the loop fades while the body leaves and stops when it is deleted
  EXPECT_FALSE(mx.isChannelPlaying(5));

  auto other = mx.loadSound(r.h.rt->resources.path("snd/hum.ogg"));
  ASSERT_NE(other, nullptr);
  // A loop without end keeps 5 busy, which leaves 6 for the body's sound.
  ASSERT_EQ(mx.play(other, engine::audio::PlayOptions().setChannel(5).setLoops(-1)), 5);
  r.show(loud);
  // Held so that Snd can still be read after the body has been deleted.
  auto planet = r.planet();
  EXPECT_EQ(planet->chnNxt, 6);
  ASSERT_NE(planet->Snd, nullptr);
  EXPECT_TRUE(mx.isChannelPlaying(6));
  // By the time show returns the body is in place, and the volume equals the 0.6 set above.
  EXPECT_FLOAT_EQ(mx.getVolume(6), 0.6f);

  r.maker().remove(quiet);
  // Half way through the 1000 ms exit; the 600 ms further down lead past its end.
  r.h.runFor(500);
  EXPECT_TRUE(mx.isChannelPlaying(6)) << "still fading while the body leaves";
  r.h.runFor(600);
  EXPECT_FALSE(mx.isChannelPlaying(6));
  EXPECT_EQ(planet->Snd, nullptr);
  EXPECT_TRUE(mx.isChannelPlaying(5)) << "what else plays on 5 is left alone";
}

TEST(PlanetSequence, TheFinalRemovalDeletesTheBodyAndCancelsItsTweens) {
  PlanetRun r;
  r.show(2);
  // Keeps the object alive past its removal: the checks below read its state and use its address
  // to count tweens.
  auto leaving = r.planet();
  r.maker().removeNext();
  r.h.runFor(1100);
  EXPECT_TRUE(leaving->removed());
  EXPECT_EQ(leaving->numChildren(), 0);
  EXPECT_EQ(r.h.rt->tweens.countFor(leaving.get()), 0);
  EXPECT_EQ(r.a->GrpPlanets->numChildren(), 1);
  EXPECT_NE(r.planet(), leaving);
}

}  // namespace
