// The software rasteriser's threads: as few as the frames need, never more than the CPUs
// allow, and never against what the user asked for.
#include "engine/render/rasteriser_threads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace engine {
namespace {

TEST(RasteriserThreads, FollowTheFramesPixelsWithinTheCpus) {
  struct Case {
    double pixels;
    unsigned cpus;
    int threads;
  };
  const Case cases[] = {
      {480.0 * 860, 15, 1},     // the app's own window: one thread draws it in a third of the budget
      {1920.0 * 1080, 15, 3},   // a full HD screen
      {1920.0 * 1080, 2, 1},    // the app's thread keeps a CPU of its own
      {3840.0 * 2160, 8, 7},    // more than the CPUs give
      {1920.0 * 1080, 1, 1},
      {0, 4, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rasteriserThreads(c.pixels, c.cpus), c.threads) << c.pixels << " pixels, " << c.cpus << " CPUs";
}

TEST(RasteriserThreads, ASetCountIsKept) {
  const char* before = std::getenv("LP_NUM_THREADS");
  const std::string saved = before ? before : "";
  setenv("LP_NUM_THREADS", "3", 1);
  chooseRasteriserThreads(480.0 * 860);
  EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "3");
  unsetenv("LP_NUM_THREADS");
  chooseRasteriserThreads(480.0 * 860);
  ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
  EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "1");
  if (before) setenv("LP_NUM_THREADS", saved.c_str(), 1);
  else unsetenv("LP_NUM_THREADS");
}

}  // namespace
}  // namespace engine
