// The info panel read back from the real renderer over a body at its brightest (a white
// ground): along every line, to its far end, the ground under the panel is dimmed and the
// glyphs stand out from it, in German too, where the lines run nearly across the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/render/gl_window.h"
#include "engine/render/renderer.h"
#include "engine/render/view.h"
#include "scene/planet_data.h"
#include "tests/scene/scene_fixture.h"

namespace {

constexpr int kW = 480, kH = 860;

TEST(InfoPanelRender, EveryLineReadsOverAWhiteBodyToItsEnd) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  harness::HarnessOptions o;
  o.lang = "de";
  harness::AppHarness h(o);
  scenetest::toFirstFrame(h);
  auto& a = *h.app;
  engine::GlWindow win(h.rt->console);
  engine::GlWindowOptions wo;
  wo.width = kW;
  wo.height = kH;
  ASSERT_TRUE(win.open(wo));

  int eris = 1;
  while (eris <= a.PlanetData->count() && a.PlanetData->get(eris)->name_en != "ERIS") ++eris;
  ASSERT_LE(eris, a.PlanetData->count());
  a.Anim->showPlanetInfo(eris);
  h.runFor(1000 + 10 * 350 + 500);  // every line has unfolded
  for (auto* g : {a.GrpSpace.get(), a.GrpPlanets.get(), a.GrpAsteroids.get(), a.GrpMenu.get(), a.GrpOverlay.get()})
    if (g) g->isVisible = false;
  auto white = engine::RectShape::create(4.0f * kW, 4.0f * kH);
  white->setFillColor(1, 1, 1);
  a.GrpInfo->insertAt(1, white);

  engine::Renderer r(h.rt->resources, h.rt->fonts);
  ASSERT_TRUE(r.init());
  engine::View v = engine::View::fit(kW, kH);
  v.scale = h.rt->pixelScale();
  r.render(h.rt->stage, v);
  const auto px = r.readPixels(0, 0, kW, kH);
  if (const char* shot = std::getenv("INFO_PANEL_SHOT")) r.capturePng(shot);
  ASSERT_EQ(px.size(), static_cast<size_t>(kW * kH * 4));
  auto luma = [&](int x, int y) {
    const unsigned char* p = &px[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
  };

  auto lines = scenetest::named(*a.GrpInfo, "infoLine");
  ASSERT_EQ(lines.size(), 9u);
  bool reachesFar = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& l = *lines[i];
    auto text = std::static_pointer_cast<engine::Text>(static_cast<const engine::Group&>(l).child(2));
    const float w = text->width() * text->xScale * l.xScale;
    reachesFar = reachesFar || l.x + w > 0.6f * kW;
    // The last quarter of the line, a band as high as its letters.
    const int x0 = static_cast<int>(l.x + 0.75f * w), x1 = std::min(kW, static_cast<int>(l.x + w));
    const int y0 = static_cast<int>(l.y - 2 * a.vh), y1 = static_cast<int>(l.y + 2 * a.vh);
    std::vector<double> band;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) band.push_back(luma(x, y));
    ASSERT_GT(band.size(), 100u) << "line " << i + 1;
    std::nth_element(band.begin(), band.begin() + band.size() / 2, band.end());
    const double ground = band[band.size() / 2];
    const auto ink = std::count_if(band.begin(), band.end(), [&](double v) { return v > ground + 40; });
    EXPECT_LT(ground, 130) << "line " << i + 1 << ": the white ground is not dimmed";
    EXPECT_GT(ink, static_cast<long>(band.size() / 40)) << "line " << i + 1 << ": no glyphs stand out";
  }
  EXPECT_TRUE(reachesFar);  // the case that matters: a line well past the first third
}

}  // namespace
