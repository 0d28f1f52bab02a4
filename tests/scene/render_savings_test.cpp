// The renderer's savings (skipping what later opaque pictures hide, clipping pictures to the
// part that can change the screen, composing a stack of layers in one pass) must leave the
// app's picture as it was: every scene is drawn with and without them from the same tree, and
// the frames are compared pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/gl_window.h"
#include "engine/render/renderer.h"
#include "engine/render/view.h"
#include "menu/menu.h"
#include "scene/anim.h"
#include "scene/planet_data.h"
#include "scene/planet_maker.h"
#include "tests/harness/app_harness.h"

namespace {

constexpr int kW = 480, kH = 860;

struct Case {
  const char* name;
  const char* body;  // English name, upper case
  bool flat = false, menu = false, settings = false, asteroids = false;
  double runMs = 0;  // > 0: a run left to itself from the start (cross-fade, overlay, info panel)
  int w = kW, h = kH;  // the screen, pixels (a landscape one shows more of the scene)
};

int bodyNumber(app::App& a, const std::string& name) {
  for (int n = 1; n <= a.PlanetData->count(); ++n)
    if (a.PlanetData->get(n)->name_en == name) return n;
  return 0;
}

void stepUntil(harness::AppHarness& h, const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames && !done(); ++i) h.rt->step();
}

struct Difference {
  int maxLevel = 0;       // largest difference of one channel, 0..255
  double beyond = 0;      // share of pixels differing by more than 2 levels
  double beyond4 = 0;     // share of pixels differing by more than 4 levels
};

Difference compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  Difference d;
  long off = 0, far = 0;
  for (size_t i = 0; i + 3 < a.size(); i += 4) {
    int m = 0;
    for (int c = 0; c < 3; ++c) m = std::max(m, std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c])));
    d.maxLevel = std::max(d.maxLevel, m);
    off += m > 2;
    far += m > 4;
  }
  d.beyond = static_cast<double>(off) / static_cast<double>(a.size() / 4);
  d.beyond4 = static_cast<double>(far) / static_cast<double>(a.size() / 4);
  return d;
}

/// Brings the app to the case's settled scene: its body in its view, windows open.
void settle(harness::AppHarness& h, const Case& c) {
  app::App& a = *h.app;
  a.flatChoice = c.flat ? "always" : "never";
  a.Options.setPlanetChange(0);
  a.Options.setShowAsteroids(false);
  stepUntil(h, [&] { return a.directorAttached() && !a.Anim->justStarted; }, 600);
  const int body = bodyNumber(a, c.body);
  ASSERT_GT(body, 0);
  stepUntil(h, [&] { return !a.PlanetMaker->moving; }, 300);
  a.PlanetMaker->remove(body);
  stepUntil(h, [&] { return !a.PlanetMaker->moving && a.PlanetMaker->planetNum == body; }, 300);
  h.runFor(1500);
  if (c.asteroids)
    for (int i = 0; i < 3; ++i) {
      a.Anim->createAsteroids();
      h.runFor(500);
    }
  if (c.menu || c.settings) {
    a.Menu->openMenu();
    h.runFor(600);
  }
  if (c.settings) {
    a.Menu->toggleSettings(true);
    h.runFor(800);
  }
}

class RenderSavings : public ::testing::TestWithParam<Case> {};

TEST_P(RenderSavings, LeaveThePictureAsItWas) {
  const Case& c = GetParam();
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  harness::HarnessOptions ho;
  ho.screenW = c.w;
  ho.screenH = c.h;
  harness::AppHarness h(ho);
  engine::GlWindow win(h.rt->console);
  engine::GlWindowOptions wo;
  wo.width = c.w;
  wo.height = c.h;
  ASSERT_TRUE(win.open(wo));
  h.start();
  if (c.runMs > 0) {
    h.runFor(c.runMs);
  } else {
    settle(h, c);
    if (::testing::Test::HasFatalFailure()) return;
  }
  // The reference draws every layer whole, one by one, by llvmpipe's slow path alone (its
  // pictures in RGBA, no batches for the fast one); the other renderer saves what it can.
  engine::Renderer ref(h.rt->resources, h.rt->fonts), r(h.rt->resources, h.rt->fonts);
  ASSERT_TRUE(ref.init());
  ASSERT_TRUE(r.init());
  ref.setOcclusion(false);
  ref.setTrimming(false);
  ref.setUnmasking(false);
  ref.setFusion(false);
  ref.setBinBatches(false);
  ref.setDrawAtPixels(false);
  engine::View v = engine::View::fit(c.w, c.h);
  v.scale = h.rt->pixelScale();
  for (int frame = 0; frame < 3; ++frame) {  // a few frames apart: the body turns, the glow pulses
    h.runFor(700);
    ref.render(h.rt->stage, v);
    const auto reference = ref.readPixels(0, 0, c.w, c.h);
    const double referenceCover = ref.stats().coveredPixels;
    // Once to fill what the savings keep between frames (a multiplied run's product is
    // rendered again only when it changes), then the frame as it is drawn from then on.
    r.render(h.rt->stage, v);
    r.render(h.rt->stage, v);
    const auto saved = r.readPixels(0, 0, c.w, c.h);
    ASSERT_EQ(reference.size(), saved.size());
    const Difference d = compare(reference, saved);
    SCOPED_TRACE(std::string(c.name) + " frame " + std::to_string(frame));
    // A stack of layers composed in one pass keeps full precision between its layers, where
    // the reference rounds to 8 bits after each, and the rasteriser's fast path for upright
    // pictures filters with 8-bit weights: scattered pixels may differ by a few levels.
    EXPECT_LE(d.maxLevel, 8);
    EXPECT_LE(d.beyond, 0.02);
    EXPECT_LE(d.beyond4, 0.001);
    EXPECT_LE(r.stats().coveredPixels, referenceCover);
    // Every body's clouds share a fetch with their shadow (on the sphere, its shine with the
    // shading too): the savings have not silently stopped.
    if (c.runMs == 0) {
      EXPECT_GE(r.stats().sharedFetches, c.flat ? 1 : 2);
    }
    std::printf("%s frame %d: max %d levels, %.4f%% beyond 2; cover %.2f -> %.2f screens; %d drawn at their pixels\n",
                c.name, frame, d.maxLevel, 100 * d.beyond, referenceCover / (c.w * c.h),
                r.stats().coveredPixels / (c.w * c.h), r.stats().drawnAtPixels);
  }
}

TEST(RenderSavingsWithLatency, LeaveTheFlatGroundAsItWas) {
  // Under snapshot latency the quad shows last frame's texture, and what hides the backdrop
  // must come from that texture too: two renderers see the same frames, one saving, one not.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  harness::AppHarness h;
  engine::GlWindow win(h.rt->console);
  engine::GlWindowOptions wo;
  wo.width = kW;
  wo.height = kH;
  ASSERT_TRUE(win.open(wo));
  h.start();
  app::App& a = *h.app;
  a.flatChoice = "always";
  a.Options.setPlanetChange(0);
  a.Options.setShowAsteroids(false);
  stepUntil(h, [&] { return a.directorAttached() && !a.Anim->justStarted; }, 600);
  stepUntil(h, [&] { return !a.PlanetMaker->moving; }, 300);
  h.runFor(1500);
  engine::Renderer reference(h.rt->resources, h.rt->fonts), saving(h.rt->resources, h.rt->fonts);
  ASSERT_TRUE(reference.init());
  ASSERT_TRUE(saving.init());
  reference.setOcclusion(false);
  reference.setTrimming(false);
  reference.setUnmasking(false);
  reference.setFusion(false);
  reference.setBinBatches(false);
  reference.setDrawAtPixels(false);
  reference.setSnapshotLatency(true);
  saving.setSnapshotLatency(true);
  engine::View v = engine::View::fit(kW, kH);
  v.scale = h.rt->pixelScale();
  double covered = 0, referenceCovered = 0;
  for (int frame = 0; frame < 6; ++frame) {
    h.rt->step();
    reference.render(h.rt->stage, v);
    const auto want = reference.readPixels(0, 0, kW, kH);
    saving.render(h.rt->stage, v);
    const auto got = saving.readPixels(0, 0, kW, kH);
    const Difference d = compare(want, got);
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_LE(d.maxLevel, 8);
    EXPECT_LE(d.beyond, 0.002);  // the fast path's 8-bit filter, as above
    covered = saving.stats().coveredPixels;
    referenceCovered = reference.stats().coveredPixels;
  }
  EXPECT_LT(covered, referenceCovered);  // the ground hides part of the backdrop
}

INSTANTIATE_TEST_SUITE_P(Scenes, RenderSavings,
                         ::testing::Values(Case{"EarthSphere", "EARTH"}, Case{"SaturnSphere", "SATURN"},
                                           Case{"SunSphere", "THE SUN"}, Case{"EarthFlat", "EARTH", true},
                                           Case{"SaturnFlat", "SATURN", true},
                                           Case{"EarthWithMenu", "EARTH", false, true},
                                           Case{"EarthWithSettings", "EARTH", false, false, true},
                                           Case{"MarsWithAsteroids", "MARS", false, false, false, true},
                                           Case{"RunAt10s", "", false, false, false, false, 10000},
                                           Case{"RunAt40s", "", false, false, false, false, 40000},
                                           Case{"RunLandscape", "", false, false, false, false, 12000, 1280, 1024},
                                           Case{"SaturnSphereLandscape", "SATURN", false, false, false, false, 0, 1280, 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
