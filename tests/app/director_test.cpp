/*
 * Runs the app to the director's first frame and then checks what later frames do to the scene.
 * The overlay's picture, mask and fades are followed through a whole cycle, and the zoom, frame
 * counter and backdrop changes are checked against the clock. Random choices are tested by their
 * limits, so the waits are set just inside the shortest or just past the longest possible cycle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/display/image.h"
#include "scene/anim.h"
#include "tests/harness/app_harness.h"

using harness::AppHarness;

namespace {
// Runs until the director's first frame has run.
void toFirstFrame(AppHarness& h) {
  // The loop asks for the attached director first, so Anim is not read before that. It then steps
  // until justStarted is cleared, which leaves the clock at the very frame the tests inspect.
  h.start();
  while (!h.app->directorAttached() || h.app->Anim->justStarted) h.rt->step();
}
}  // namespace

TEST(Director, FirstFrameBuildsTheOverlayWithItsRepeatingMask) {
  AppHarness h;
  toFirstFrame(h);
  auto& ov = *h.app->GrpOverlay;
  EXPECT_FLOAT_EQ(ov.x, h.app->centerX);
  EXPECT_FLOAT_EQ(ov.y, h.app->centerY);
  ASSERT_TRUE(ov.mask);
  EXPECT_EQ(ov.mask->path, "gfx/overlay_mask.png");
  EXPECT_EQ(ov.mask->wrapX, engine::WrapMode::Repeat);
  EXPECT_EQ(ov.mask->wrapY, engine::WrapMode::Repeat);
  EXPECT_FLOAT_EQ(ov.mask->xScale, h.app->deviceW / 256);
  EXPECT_FLOAT_EQ(ov.mask->yScale, h.app->deviceH / 256);
  ASSERT_EQ(ov.numChildren(), 1);
  auto pic = std::static_pointer_cast<engine::Image>(ov.child(1));
  EXPECT_EQ(pic->blend, engine::BlendMode::Add);
  EXPECT_FLOAT_EQ(pic->width(), h.app->deviceW);
  EXPECT_FLOAT_EQ(pic->height(), h.app->deviceH);
  EXPECT_EQ(pic->path().rfind("gfx/overlay", 0), 0u);
  // The tint is one of several, so a full match with any entry will do; red, green and blue must
  // come from the same entry.
  bool knownTint = false;
  for (const auto& t : scene::Anim::kOverlayTints)
    knownTint |= pic->tint.r == t[0] && pic->tint.g == t[1] && pic->tint.b == t[2];
  EXPECT_TRUE(knownTint);
  EXPECT_FLOAT_EQ(ov.alpha, 0);
  // Both tweens of the cycle are already queued while the overlay is still dark.
  EXPECT_EQ(h.rt->tweens.countFor(&ov), 2);
  EXPECT_EQ(h.app->Anim->lastBGChange, h.rt->now());
}

TEST(Director, MaskDriftsWithTheClock) {
  AppHarness h;
  toFirstFrame(h);
  h.runFor(5000);
  const double t = h.rt->now();
  // The position comes from the clock itself, not from adding up steps. At t = 5000, x is sin(2.5)
  // * 0.3, about 0.18 of the width, and the drift stays within 0.3 of the screen either way.
  EXPECT_NEAR(h.app->GrpOverlay->mask->x, std::sin(t / 2000) * 0.3 * h.app->deviceW, 1e-2);
  EXPECT_NEAR(h.app->GrpOverlay->mask->y, std::cos(t / 3300) * 0.3 * h.app->deviceH, 1e-2);
}

TEST(Director, OverlayCyclesDarkRisingFullFalling) {
  AppHarness h;
  toFirstFrame(h);
  // A cycle is d + D with d in [8000, 15000] and D in [10000, 20000]: dark for at least 8 s,
  // and a new picture no later than 35 s after the first.
  std::set<unsigned long long> pictures;  // ids: a freed picture's address may be reused
  double maxAlpha = 0;
  const double start = h.rt->now();
  // Stops 100 ms short of the shortest dark time, so any alpha above 0 in here is a fade that
  // began too early.
  while (h.rt->now() - start < 7900) {
    h.rt->step();
    EXPECT_FLOAT_EQ(h.app->GrpOverlay->alpha, 0);
  }
  while (h.rt->now() - start < 36000) {
    h.rt->step();
    // Sampled once a frame, so the peak may fall between two samples; hence the tolerance of 0.02
    // below.
    maxAlpha = std::max<double>(maxAlpha, h.app->GrpOverlay->alpha);
    ASSERT_EQ(h.app->GrpOverlay->numChildren(), 1);
    pictures.insert(h.app->GrpOverlay->child(1)->id());
  }
  EXPECT_NEAR(maxAlpha, 1, 0.02);
  EXPECT_GE(pictures.size(), 2u);
}

TEST(Director, OverlaysOffEndsTheCycleAndStopsTheMask) {
  AppHarness h;
  toFirstFrame(h);
  h.app->Options.setShowOverlay(false);
  h.runFor(100);
  // Read after 100 ms with the option off, so the mask has already stopped when its position is
  // noted.
  const float mx = h.app->GrpOverlay->mask->x;
  // Outlasts the longest cycle of 35 s, since switching the option off lets the running one
  // finish.
  h.runFor(36000);
  EXPECT_EQ(h.app->GrpOverlay->numChildren(), 0);  // the running cycle ended; none followed
  EXPECT_EQ(h.rt->tweens.countFor(h.app->GrpOverlay.get()), 0);
  EXPECT_FLOAT_EQ(h.app->GrpOverlay->mask->x, mx);
}

TEST(Director, ZoomEasesASixteenthOfTheWayEachFrame) {
  AppHarness h;
  toFirstFrame(h);
  h.app->currZoom = 2;
  const double before = h.app->Options.zoom();
  h.rt->step();
  // From a zoom of 1 the first step gives 1.0625. Each frame leaves 15/16 of the distance, so
  // after 200 more almost nothing remains.
  EXPECT_NEAR(h.app->Options.zoom(), before + (2 - before) / 16, 1e-9);
  h.runFrames(200);
  EXPECT_NEAR(h.app->Options.zoom(), 2, 1e-3);
}

TEST(Director, FrameCounterAndBackdropClock) {
  AppHarness h;
  toFirstFrame(h);
  const long long f = h.app->Anim->frame;
  h.runFrames(10);
  EXPECT_EQ(h.app->Anim->frame, f + 10);
  const double first = h.app->Anim->lastBGChange;
  h.runFor(15000 + 8000 + 100);  // bgChange + bgFadeDur with the defaults
  EXPECT_GT(h.app->Anim->lastBGChange, first);
  // An interval of 0 turns backdrop changes off; the 30 s wait is longer than the 23 s in which
  // one was due before.
  h.app->Options.setBgChange(0);
  const double last = h.app->Anim->lastBGChange;
  h.runFor(30000);
  EXPECT_EQ(h.app->Anim->lastBGChange, last);
}
