// The flat view's ground, read back from the real renderer: its mask goes with the picture
// through the corner mapping, so the lit outline widens towards the viewer (a trapezoid with
// soft edges), not a rectangle with hard corners.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/gl_window.h"
#include "engine/render/renderer.h"
#include "engine/render/view.h"
#include "scene/flat_planet.h"
#include "tests/scene/planet_fixture.h"

namespace {

constexpr int kW = 480, kH = 860;

TEST(FlatGround, TheDrawnOutlineWidensTowardsTheViewer) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  scenetest::PlanetRun run("always");
  engine::GlWindow win(run.h.rt->console);
  engine::GlWindowOptions wo;
  wo.width = kW;
  wo.height = kH;
  ASSERT_TRUE(win.open(wo));
  run.settle();
  run.h.runFor(1500);
  auto flat = std::dynamic_pointer_cast<scene::FlatPlanet>(run.planet());
  ASSERT_TRUE(flat);
  // Only the ground, upright and small enough that all of it lies on the screen.
  for (auto* g : {run.a->GrpSpace.get(), run.a->GrpInfo.get(), run.a->GrpMenu.get(), run.a->GrpOverlay.get()})
    if (g) g->isVisible = false;
  auto ground = std::static_pointer_cast<engine::Group>(flat->child(1));
  for (int i = 2; i <= std::static_pointer_cast<engine::Group>(ground->child(1))->numChildren(); ++i)
    std::static_pointer_cast<engine::Group>(ground->child(1))->child(i)->isVisible = false;  // shade, rim, atmosphere
  flat->child(2)->isVisible = false;  // the sun
  flat->rotation = 0;
  flat->xScale = flat->yScale = 0.15f * flat->sc;
  flat->x = kW / 2.0f;
  flat->y = 200;

  engine::Renderer r(run.h.rt->resources, run.h.rt->fonts);
  ASSERT_TRUE(r.init());
  engine::View v = engine::View::fit(kW, kH);
  v.scale = run.h.rt->pixelScale();
  r.render(run.h.rt->stage, v);
  const auto px = r.readPixels(0, 0, kW, kH);
  if (const char* shot = std::getenv("FLAT_GROUND_SHOT")) r.capturePng(shot);
  ASSERT_EQ(px.size(), static_cast<size_t>(kW * kH * 4));
  // Lit pixels in a row (the ground's surface is never near black), and where they start.
  auto row = [&](int y, int& first) {
    int n = 0;
    first = -1;
    for (int x = 0; x < kW; ++x) {
      const unsigned char* p = &px[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
      if (p[0] + p[1] + p[2] > 60) {
        ++n;
        if (first < 0) first = x;
      }
    }
    return n;
  };
  // The ground spans 350 units downwards from y 200 at this scale (0.15 × 1.3 × 480 / 512).
  const float scale = 0.15f * flat->sc;
  const int top = 200 + static_cast<int>(0.15f * 350 * scale), bottom = 200 + static_cast<int>(0.85f * 350 * scale);
  int firstTop = 0, firstBottom = 0, firstMid = 0;
  const int wTop = row(top, firstTop), wBottom = row(bottom, firstBottom);
  const int wMid = row((top + bottom) / 2, firstMid);
  EXPECT_GT(wTop, 40);
  EXPECT_GT(wMid, wTop + 20);
  EXPECT_GT(wBottom, wMid + 20);
  EXPECT_GT(wBottom, 2 * wTop);
  EXPECT_LT(firstBottom, firstMid);  // the left edge slants outwards
  EXPECT_LT(firstMid, firstTop);
}

}  // namespace
