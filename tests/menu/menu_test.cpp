// The menu bar, its sliders and the orbit chart, driven by real touches on the running app.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "menu/settings_window.h"
#include "menu_fixture.h"
#include "scene/planet_data.h"

using menutest::MenuApp;

namespace {

int wrap(int n, int count) { return n < 1 ? count : (n > count ? 1 : n); }

/// A body other than `except` whose icon centre is on screen and drawn over by no other icon.
int uncoveredIcon(MenuApp& p, int except) {
  const auto& icons = p.m().GrpPlanetIcons->children();
  for (size_t k = 0; k < icons.size(); ++k) {
    const int num = p.m().item(icons[k].get())->num;
    if (num == except) continue;
    const engine::Bounds b = std::static_pointer_cast<engine::Group>(icons[k])->child(4)->contentBounds();
    const float cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    if (cx < 10 || cx > p.a().deviceW - 10 || cy < 10 || cy > 0.85f * p.a().deviceH) continue;
    bool covered = false;
    for (size_t j = k + 1; j < icons.size(); ++j) {
      const engine::Bounds o = icons[j]->contentBounds();
      covered = covered || (cx >= o.xMin && cx <= o.xMax && cy >= o.yMin && cy <= o.yMax);
    }
    if (!covered) return num;
  }
  return 0;
}

}  // namespace

TEST(Menu, ButtonOpensAndClosesTheBar) {
  MenuApp p;
  auto& m = p.m();
  const int body = p.a().PlanetMaker->planetNum;
  // Closed: the bar is transparent and takes no touches where its buttons will be.
  EXPECT_FALSE(m.open);
  EXPECT_EQ(m.GrpMenu->alpha, 0);
  p.h.tap(m.item(m.button("NEXT").get())->ox, m.button("NEXT")->y);
  p.h.runFor(3000);
  EXPECT_EQ(p.a().PlanetMaker->planetNum, body);

  p.openMenu();
  EXPECT_TRUE(m.open);
  EXPECT_FLOAT_EQ(m.GrpMenu->alpha, 1);
  EXPECT_FLOAT_EQ(m.GrpSliders->x, 0);
  for (const char* id : {"PREV", "ORBITS", "OPTIONS", "NEXT"}) {
    auto b = m.button(id);
    EXPECT_NEAR(b->x, m.item(b.get())->ox, 0.01) << id;
  }
  // Previous and next keep 2 vw from the screen's edges: half a shown icon plus the margin.
  const float halfIcon = 0.05f * p.a().deviceH;
  EXPECT_NEAR(m.button("PREV")->x, halfIcon + 2 * p.a().vw, 0.01);
  EXPECT_NEAR(m.button("NEXT")->x, p.a().deviceW - halfIcon - 2 * p.a().vw, 0.01);

  p.tapMenu();
  p.h.runFor(400);
  EXPECT_FALSE(m.open);
  EXPECT_FLOAT_EQ(m.GrpMenu->alpha, 0);
  EXPECT_FLOAT_EQ(m.GrpSliders->x, 0.5f * p.a().deviceW);
  for (const char* id : {"PREV", "ORBITS", "OPTIONS", "NEXT"}) EXPECT_NEAR(m.button(id)->x, p.a().centerX, 0.01) << id;
  // The press pulsed the menu button back to its scale and flashed at it.
  EXPECT_FLOAT_EQ(m.menuButton()->xScale, m.item(m.menuButton().get())->sc);
  EXPECT_NEAR(m.flash()->x, m.menuButton()->x, 0.01);
}

TEST(Menu, ArrowsStepThroughTheBodiesBothWays) {
  MenuApp p;
  const int count = p.a().PlanetData->count();
  p.openMenu();
  struct Step {
    const char* id;
    int delta;
  };
  for (const Step s : {Step{"NEXT", 1}, Step{"NEXT", 1}, Step{"PREV", -1}}) {
    const int before = p.a().PlanetMaker->planetNum;
    p.tapBar(s.id);
    EXPECT_NEAR(p.a().lastPlanetChange, p.a().rt.now(), 1) << s.id;
    p.h.runFor(3000);
    EXPECT_EQ(p.a().PlanetMaker->planetNum, wrap(before + s.delta, count)) << s.id;
  }
}

TEST(Menu, OrbitChartJumpsToTheTouchedBody) {
  MenuApp p;
  auto& m = p.m();
  p.openMenu();
  ASSERT_GT(p.infoLines(), 0);
  p.tapBar("ORBITS");
  p.h.runFor(600);
  EXPECT_TRUE(m.GrpOrbits->visible);
  EXPECT_FLOAT_EQ(m.GrpOrbits->alpha, 1);
  EXPECT_EQ(p.a().GrpInfo->numChildren(), 0);  // opening cleared the info panel

  // Every body but 5 has an icon; the Sun stays in the centre, the others circle.
  const int count = p.a().PlanetData->count();
  EXPECT_EQ(m.GrpPlanetIcons->numChildren(), count - 1);
  EXPECT_FALSE(m.planetIcon(5));
  EXPECT_FLOAT_EQ(m.planetIcon(1)->x, 0);
  const float x0 = m.planetIcon(3)->x, y0 = m.planetIcon(3)->y;
  p.h.runFor(1000);
  EXPECT_TRUE(m.planetIcon(3)->x != x0 || m.planetIcon(3)->y != y0);

  // Labels overlap neighbouring icons: pick a body whose icon lies on screen, uncovered.
  const int target = uncoveredIcon(p, p.a().PlanetMaker->planetNum);
  ASSERT_GT(target, 0);
  p.tapOn(*m.planetIcon(target)->child(4));  // the icon picture itself
  EXPECT_EQ(p.a().PlanetMaker->next, target);
  EXPECT_FALSE(m.GrpOrbits->visible);
  p.h.runFor(3000);
  EXPECT_EQ(p.a().PlanetMaker->planetNum, target);
  EXPECT_FLOAT_EQ(m.GrpOrbits->alpha, 0);
  EXPECT_GT(p.infoLines(), 0);  // the chart closed before the new body came
}

TEST(Menu, WhileTheChartIsOpenANewBodyTypesNoInfo) {
  MenuApp p;
  p.openMenu();
  p.tapBar("ORBITS");
  p.h.runFor(600);
  p.tapBar("NEXT");
  p.h.runFor(4000);
  EXPECT_EQ(p.infoLines(), 0);
  EXPECT_EQ(p.a().GrpInfo->numChildren(), 1);  // only the shade
}

TEST(Menu, MarkerFindsTheShownBodyAndBodyFiveSitsOnFour) {
  MenuApp p;
  auto& m = p.m();
  p.openMenu();
  p.tapBar("ORBITS");
  p.h.runFor(600);
  for (int body : {5, 1, 7}) {
    p.a().PlanetMaker->remove(body);
    p.h.runFor(3000);
    ASSERT_EQ(p.a().PlanetMaker->planetNum, body);
    auto icon = m.planetIcon(body == 5 ? 4 : body);
    // The icon moves on each frame and the marker chases it by a quarter, a few units behind.
    const auto dist = [&](const engine::DisplayObject& o) { return std::hypot(m.marker()->x - o.x, m.marker()->y - o.y); };
    EXPECT_LT(dist(*icon), 8.0f) << body;
    for (const auto& other : m.GrpPlanetIcons->children())
      if (other != icon) {
        EXPECT_GT(dist(*other), dist(*icon)) << body;
      }
  }
}

TEST(Menu, TouchingTheShownBodysIconComposesItAnew) {
  MenuApp p;
  auto& m = p.m();
  const int body = p.a().PlanetMaker->planetNum;
  auto before = p.a().PlanetMaker->Planet.get();
  p.openMenu();
  p.tapBar("ORBITS");
  p.h.runFor(600);
  p.tapOn(*m.planetIcon(body == 5 ? 4 : body)->child(4));
  p.h.runFor(3000);
  const int expected = body == 5 ? 4 : body;
  EXPECT_EQ(p.a().PlanetMaker->planetNum, expected);
  EXPECT_NE(p.a().PlanetMaker->Planet.get(), before);
  EXPECT_FALSE(m.GrpOrbits->visible);
}

TEST(Menu, SlidersSetShadeCloudsAndTheZoomTarget) {
  MenuApp p;
  if (p.a().flatMode) {  // the zoom slider only works over a sphere
    p.a().flatChoice = "never";
    p.a().PlanetMaker->removeNext();
    p.h.runFor(3000);
  }
  p.openMenu();
  auto& gui = *p.a().GUI;
  // Reversed vertical sliders: the top end is the maximum.
  p.drag(*gui.GetHandle("SLD_1"), 0.5f, 0.5f, 0.5f, 1.2f);
  EXPECT_DOUBLE_EQ(p.a().Options.shade(), 0.4);
  p.drag(*gui.GetHandle("SLD_2"), 0.5f, 0.5f, 0.5f, 0.25f);
  EXPECT_NEAR(p.a().Options.clouds(), 0.85, 1e-9);
  p.drag(*gui.GetHandle("SLD_3"), 0.5f, 0.5f, 0.5f, -0.2f);
  EXPECT_DOUBLE_EQ(p.a().currZoom, 2);
  // The director eases the zoom towards the target, a sixteenth of the gap a frame.
  const double z0 = p.a().Options.zoom();
  p.h.runFrames(1);
  EXPECT_NEAR(p.a().Options.zoom(), z0 + (2 - z0) / 16, 1e-9);
  p.h.runFor(5000);
  EXPECT_NEAR(p.a().Options.zoom(), 2, 1e-3);
  // Slider moves are not stored by themselves.
  EXPECT_EQ(p.h.read("settings_free").find("0.4,"), std::string::npos);
}

TEST(Menu, FlatViewDisablesOnlyTheZoomSlider) {
  MenuApp p;
  p.a().flatChoice = "always";
  p.openMenu();
  p.tapBar("NEXT");
  p.h.runFor(3000);
  ASSERT_TRUE(p.a().flatMode);
  auto& gui = *p.a().GUI;
  auto zoom = gui.GetHandle("SLD_3");
  EXPECT_FALSE(zoom->prop("enabled").truthy());
  EXPECT_DOUBLE_EQ(zoom->numProp("alpha"), 0.5);
  const double target = p.a().currZoom;
  p.drag(*zoom, 0.5f, 0.5f, 0.5f, -0.2f);
  EXPECT_DOUBLE_EQ(p.a().currZoom, target);
  p.drag(*gui.GetHandle("SLD_1"), 0.5f, 0.5f, 0.5f, 1.2f);
  EXPECT_DOUBLE_EQ(p.a().Options.shade(), 0.4);

  p.a().flatChoice = "never";
  p.tapBar("NEXT");
  p.h.runFor(3000);
  ASSERT_FALSE(p.a().flatMode);
  EXPECT_TRUE(zoom->prop("enabled").truthy());
  EXPECT_DOUBLE_EQ(zoom->numProp("alpha"), 1);
}

TEST(Menu, TimedChangeWaitsWhileTheMenuIsOpen) {
  MenuApp p;
  p.a().Options.setPlanetChange(1000);
  p.a().Options.setPlanetChangeDur(500);
  p.openMenu();
  const int body = p.a().PlanetMaker->planetNum;
  const double last = p.a().lastPlanetChange;
  p.h.runFor(6000);
  EXPECT_EQ(p.a().PlanetMaker->planetNum, body);
  EXPECT_EQ(p.a().lastPlanetChange, last);
  p.tapMenu();
  p.h.runFrames(2);
  EXPECT_NEAR(p.a().lastPlanetChange, p.a().rt.now(), 100);
  EXPECT_EQ(p.a().PlanetMaker->next, wrap(body + 1, p.a().PlanetData->count()));
}

// The bar fades for a moment after the menu closes and its buttons can still be hit there:
// no tap in that moment, however quick, may leave the chart or the settings open under a
// closed menu.
TEST(Menu, QuickTapsOnTheFadingBarLeaveNothingOpenUnderAClosedMenu) {
  for (const char* id : {"ORBITS", "OPTIONS"}) {
    for (double after : {0.0, 34.0, 100.0, 200.0}) {
      SCOPED_TRACE(std::string(id) + " " + std::to_string(after) + " ms after closing");
      MenuApp p;
      auto& m = p.m();
      p.openMenu();
      p.tapMenu();
      p.h.runFor(after);
      p.tapBar(id);
      p.h.runFor(600);
      EXPECT_FALSE(m.open);
      EXPECT_FALSE(m.GrpOrbits->visible);
      EXPECT_EQ(m.GrpOrbits->alpha, 0);
      EXPECT_FALSE(p.a().GUI->GetHandle(menu::kSettingsWindowName)) << "the settings window opened";
      EXPECT_EQ(m.state()["orbitsOpen"], m.state()["open"]);
    }
  }
}

TEST(Menu, ButtonsActOnBeganAndLetTheOtherPhasesReachTheScene) {
  MenuApp m;
  std::vector<engine::TouchPhase> seen;
  auto scene = m.a().GrpScene;
  auto guard = scene->onTouch;
  ASSERT_TRUE(guard);
  scene->onTouch = [&](const engine::TouchEvent& e) {
    seen.push_back(e.phase);
    return guard(e);
  };
  const engine::Bounds b = m.m().menuButton()->contentBounds();
  const float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
  m.h.touch(engine::TouchPhase::Began, x, y);
  m.h.runFrames(1);
  EXPECT_TRUE(m.m().open);
  EXPECT_TRUE(seen.empty());  // the beginning is the button's
  m.h.touch(engine::TouchPhase::Moved, x + 3, y);
  m.h.touch(engine::TouchPhase::Ended, x + 3, y);
  m.h.runFrames(1);
  EXPECT_EQ(seen, (std::vector<engine::TouchPhase>{engine::TouchPhase::Moved, engine::TouchPhase::Ended}));
  EXPECT_TRUE(m.m().open);  // only a beginning acts
}
