// An hour of the app left running as a screensaver, every timer live and random asteroids
// on: nothing piles up. bench/soak runs the same for 24 hours.
#include <gtest/gtest.h>

#include "tests/scene/scene_fixture.h"
#include "tests/scene/soak_probe.h"

TEST(Soak, AnHourOfRunningKeepsEveryCountBounded) {
  harness::AppHarness h;
  scenetest::toFirstFrame(h);
  ASSERT_TRUE(h.app->Options.showAsteroids());
  const int filesAtStart = soak::openFileCount();
  const double changeAt = h.app->lastPlanetChange;
  const auto windows = soak::run(h, 60 * 60 * 1000.0, 10 * 60 * 1000.0);
  ASSERT_EQ(windows.size(), 6u);
  soak::Counts all;
  for (const auto& w : windows) all.max(w);
  std::printf("soak, 1 h: highest %s\n", all.text().c_str());
  for (size_t i = 0; i < windows.size(); ++i) {
    const auto& w = windows[i];
    SCOPED_TRACE("window " + std::to_string(i + 1) + ": " + w.text());
    EXPECT_GT(w.asteroidLayer, 0) << "asteroids came";
    EXPECT_LE(w.objects, 400);
    EXPECT_LE(w.tweens, 400);
    EXPECT_LE(w.timers, 16);
    EXPECT_LE(w.openFiles, filesAtStart + 8);
    EXPECT_LE(w.busyChannels, 12);
    // The scene without the coming-and-going layers peaks the same in every window.
    EXPECT_LE(w.sceneObjects, windows[0].sceneObjects + 5);
  }
  EXPECT_GT(h.app->lastPlanetChange, changeAt);
}
