// The desktop on the running app: Escape closes the topmost thing in turn, the shortcut keys,
// keys left alone while a text field has the keyboard, the wheel on sliders, saving when the
// menu closes and at every orderly end, the screensaver hack mode, and the layout after the
// window's size changes.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/desktop_input.h"
#include "glasswing/core/glasswing.h"
#include "glasswing/widgets/label.h"
#include "glasswing/widgets/slider.h"
#include "menu/menu.h"
#include "menu/settings_window.h"
#include "scene/anim.h"
#include "scene/planet_maker.h"
#include "scene/space.h"
#include "shell/crypt.h"
#include "tests/harness/app_harness.h"

using harness::AppHarness;
using harness::HarnessOptions;

namespace {

struct Desktop {
  explicit Desktop(HarnessOptions o = {}) : h(std::move(o)) {
    h.rt->system.toggleFullscreen = [this] { ++fullscreenToggles; };
    h.start();
    h.runFor(4000);  // past the splash; the scene stands
  }
  app::App& a() { return *h.app; }
  menu::Menu& m() { return *h.app->Menu; }
  bool settingsOpen() { return a().GUI->GetHandle(menu::kSettingsWindowName) != nullptr; }
  // A bar button's place once the menu is open (content units).
  void tapBar(const std::string& id) {
    auto b = m().button(id);
    ASSERT_TRUE(b);
    const auto* it = m().item(b.get());
    h.tap(it->ox, b->y);
    h.runFor(600);
  }
  void tapMenuButton() {
    h.tap(m().menuButton()->x, m().menuButton()->y);
    h.runFor(600);
  }
  nlohmann::json stored() { return nlohmann::json::parse(shell::crypt(h.read("settings_free"))); }
  engine::Point sliderKnob(const std::string& name) {
    auto s = std::dynamic_pointer_cast<glasswing::Slider>(a().GUI->GetHandle(name));
    EXPECT_TRUE(s);
    return s ? s->knob()->localToContent(0, 0) : engine::Point{};
  }
  AppHarness h;
  int fullscreenToggles = 0;
};

}  // namespace

TEST(DesktopKeys, EscapeClosesTheTopmostThingInTurn) {
  Desktop d;
  d.tapMenuButton();
  d.tapBar("ORBITS");
  ASSERT_TRUE(d.m().open && d.m().GrpOrbits->visible);
  d.h.key("back");  // the host's name for Escape
  EXPECT_FALSE(d.m().GrpOrbits->visible);
  EXPECT_TRUE(d.m().open);
  d.tapBar("OPTIONS");
  ASSERT_TRUE(d.settingsOpen());
  d.h.key("back");
  d.h.runFrames(2);
  EXPECT_FALSE(d.settingsOpen());
  EXPECT_TRUE(d.m().open);
  d.h.key("back");
  EXPECT_FALSE(d.m().open);
  // Nothing open: Escape does nothing (no exit dialog on the desktop).
  d.h.key("back");
  d.h.runFor(500);
  EXPECT_FALSE(d.a().GUI->confirmOpen);
  EXPECT_FALSE(d.h.rt->system.exitRequested);

  // A dialog is the topmost thing of all; Escape takes it down unanswered.
  d.a().notify("Hello");
  d.h.runFor(500);
  ASSERT_TRUE(d.a().GUI->confirmOpen);
  d.h.key("back");
  d.h.runFor(500);
  EXPECT_FALSE(d.a().GUI->confirmOpen);
  EXPECT_EQ(d.a().GUI->numModals, 0);
  d.a().exitApp();  // the exit dialog opens again after that
  EXPECT_TRUE(d.a().GUI->confirmOpen);
  d.h.key("back");
  d.h.runFor(1500);
  EXPECT_FALSE(d.h.rt->system.exitRequested);
}

TEST(DesktopKeys, FullscreenQuitAndStepping) {
  Desktop d;
  for (const char* k : {"f11", "alt+return"}) d.h.key(k);
  EXPECT_EQ(d.fullscreenToggles, 2);
  const int shown = d.a().PlanetMaker->planetNum;
  const int count = 15;
  d.h.key("right");
  EXPECT_EQ(d.a().PlanetMaker->next, shown % count + 1);
  d.h.runFor(5000);
  d.h.key("left");
  EXPECT_EQ(d.a().PlanetMaker->next, shown);
  EXPECT_FALSE(d.h.rt->system.exitRequested);
  d.h.key("ctrl+q");
  EXPECT_TRUE(d.h.rt->system.exitRequested);
  d.h.rt->system.exitRequested = false;
  d.h.key("q");
  EXPECT_TRUE(d.h.rt->system.exitRequested);
}

TEST(DesktopKeys, NoneFiresWhileATextFieldHasTheKeyboard) {
  Desktop d;
  d.tapMenuButton();
  ASSERT_TRUE(d.m().open);
  d.a().GUI->Input = d.a().GUI->NewLabel(glasswing::Table::make({{"theme", "theme_1"}, {"caption", "typing"}}));
  ASSERT_TRUE(d.a().textFieldHasKeyboard());
  const int next = d.a().PlanetMaker->next;
  for (const char* k : {"back", "f11", "ctrl+q", "q", "right"}) d.h.key(k);
  EXPECT_TRUE(d.m().open);
  EXPECT_EQ(d.fullscreenToggles, 0);
  EXPECT_FALSE(d.h.rt->system.exitRequested);
  EXPECT_EQ(d.a().PlanetMaker->next, next);
  d.a().GUI->Input = nullptr;
  d.h.key("back");
  EXPECT_FALSE(d.m().open);
}

TEST(DesktopKeys, AndroidKeepsEscapeAsItsBackKey) {
  HarnessOptions o;
  o.platform = "Android";
  Desktop d(o);
  d.h.key("f11");
  d.h.key("ctrl+q");
  EXPECT_EQ(d.fullscreenToggles, 0);
  EXPECT_FALSE(d.h.rt->system.exitRequested);
  d.h.key("back");
  EXPECT_TRUE(d.a().GUI->confirmOpen);  // the exit dialog
}

TEST(Saving, TheWheelMovesASliderAndClosingTheMenuStoresIt) {
  Desktop d;
  d.tapMenuButton();
  ASSERT_TRUE(d.m().open);
  const engine::Point knob = d.sliderKnob("SLD_1");
  d.h.rt->input.wheel(knob.x, knob.y, -1);
  EXPECT_DOUBLE_EQ(d.a().Options.shade(), 0.95);
  d.h.rt->input.wheel(knob.x, knob.y, 1);
  d.h.rt->input.wheel(knob.x, knob.y, 1);  // clamped at the top
  EXPECT_DOUBLE_EQ(d.a().Options.shade(), 1);
  d.h.rt->input.wheel(knob.x, knob.y, -1);
  d.h.rt->input.wheel(knob.x, knob.y, -1);
  EXPECT_DOUBLE_EQ(d.a().Options.shade(), 0.9);
  EXPECT_EQ(d.stored()["shade"], 1);  // not yet
  d.tapMenuButton();
  ASSERT_FALSE(d.m().open);
  EXPECT_DOUBLE_EQ(d.stored()["shade"].get<double>(), 0.9);
}

TEST(Saving, TheSettingsWindowsSlidersTakeTheWheelAndEveryOrderlyEndStores) {
  Desktop d;
  d.tapMenuButton();
  d.tapBar("OPTIONS");
  ASSERT_TRUE(d.settingsOpen());
  const engine::Point knob = d.sliderKnob("SLD_VOLUME2");
  d.h.rt->input.wheel(knob.x, knob.y, -1);
  EXPECT_DOUBLE_EQ(d.a().Options.musicVolume(), 0.8);  // from 0.85 to the mark below
  d.a().Options.setShowAsteroids(false);
  EXPECT_EQ(d.stored()["musicVolume"], 0.85);
  d.a().finish("signal 15");  // what the program does when the frame loop ends
  EXPECT_DOUBLE_EQ(d.stored()["musicVolume"].get<double>(), 0.8);
  EXPECT_EQ(d.stored()["showAsteroids"], false);
  EXPECT_NE(d.h.read("log.txt").find("end of run: signal 15"), std::string::npos);
}

TEST(HackMode, AScreensaverShowsTheSceneAtOnceAndWritesNothing) {
  HarnessOptions o;
  o.launch = [](app::LaunchSettings& ls) {
    ls.saver = true;
    ls.keepSettings = false;
    ls.keepLog = false;
    ls.asteroids = false;
    ls.overlays = false;
  };
  harness::TempDir docs;
  std::filesystem::remove_all(docs.path());
  {
    AppHarness h(o, docs.path());
    h.start();
    EXPECT_FALSE(h.app->splash);
    EXPECT_TRUE(h.app->directorAttached());
    h.runFor(3000);
    EXPECT_FALSE(h.app->Anim->justStarted);
    EXPECT_FALSE(h.app->GrpMenu->isVisible);  // no menu button to touch
    EXPECT_FALSE(h.app->Ad);
    EXPECT_FALSE(h.app->Options.showAsteroids());
    EXPECT_FALSE(h.app->Options.showOverlay());
    h.key("back");
    h.key("ctrl+q");
    h.app->exitApp();
    EXPECT_FALSE(h.app->GUI->confirmOpen);
    EXPECT_FALSE(h.rt->system.exitRequested);  // xscreensaver ends it, not keys
    h.app->finish("signal 15");
  }
  EXPECT_FALSE(std::filesystem::exists(docs.path())) << "a hack run wrote into its documents folder";
}

TEST(HackMode, ReadsTheStoredSettingsWithoutWritingThem) {
  harness::TempDir docs;
  {
    AppHarness first({}, docs.path());
    first.start();
    first.app->Options.setShade(0.6);
    first.app->saveOptions();
  }
  const auto stamp = std::filesystem::last_write_time(docs.path() / "settings_free");
  HarnessOptions o;
  o.launch = [](app::LaunchSettings& ls) {
    ls.saver = true;
    ls.keepSettings = false;
  };
  AppHarness h(o, docs.path());
  h.start();
  EXPECT_DOUBLE_EQ(h.app->Options.shade(), 0.6);
  h.app->Options.setShade(0.8);
  h.runFor(1000);
  h.app->finish("signal 15");
  EXPECT_EQ(std::filesystem::last_write_time(docs.path() / "settings_free"), stamp);
}

TEST(Relayout, ANewWindowSizeIsLaidOutAsAtStart) {
  Desktop d;
  struct Size { int w, h; };
  for (const Size s : {Size{1000, 700}, Size{500, 1000}, Size{360, 900}, Size{480, 860}}) {
    d.h.rt->setScreenPixels(s.w, s.h);
    d.h.runFrames(1);
    const float scale = std::min(s.w / 480.0f, s.h / 860.0f);
    auto& a = d.a();
    EXPECT_NEAR(a.deviceW, s.w / scale, 0.01) << s.w << "x" << s.h;
    EXPECT_NEAR(a.deviceH, s.h / scale, 0.01);
    auto button = d.m().menuButton();
    EXPECT_FLOAT_EQ(button->x, a.centerX);
    EXPECT_FLOAT_EQ(button->y, 92 * a.vh);
    // The backdrop covers the new screen: every picture stretched to it, centred.
    for (const auto& hd : a.Space->Objects) {
      auto o = hd.get();
      ASSERT_TRUE(o);
      EXPECT_FLOAT_EQ(o->x, a.centerX);
      auto layer = std::static_pointer_cast<engine::Group>(o->child(1));
      auto pic = layer->child(1);
      EXPECT_NEAR(std::abs(pic->xScale) * pic->width(), a.deviceW, 0.01);
      EXPECT_NEAR(pic->yScale * pic->height(), a.deviceH, 0.01);
    }
    EXPECT_FLOAT_EQ(a.GrpOverlay->x, a.centerX);
    // A touch on the button at its new place opens the menu, another closes it.
    d.tapMenuButton();
    EXPECT_TRUE(d.m().open);
    d.tapMenuButton();
    EXPECT_FALSE(d.m().open);
  }
  // The menu keeps its state across a resize.
  d.tapMenuButton();
  d.h.rt->setScreenPixels(900, 600);
  d.h.runFor(600);
  EXPECT_TRUE(d.m().open);
  auto next = d.m().button("NEXT");
  EXPECT_NEAR(next->x, d.m().item(next.get())->ox, 0.01);
  EXPECT_GT(next->x, 0.9f * d.a().deviceW);
}

TEST(Relayout, TheSettingsWindowOpensAgainForTheNewShape) {
  Desktop d;
  d.tapMenuButton();
  d.tapBar("OPTIONS");
  ASSERT_TRUE(d.settingsOpen());
  auto before = d.a().GUI->GetHandle(menu::kSettingsWindowName);
  const double narrowW = before->Props->get("Shape")["w"].num();
  d.h.rt->setScreenPixels(1100, 640);
  d.h.runFrames(2);
  ASSERT_TRUE(d.settingsOpen());
  auto after = d.a().GUI->GetHandle(menu::kSettingsWindowName);
  const auto shape = after->Props->get("Shape");
  // 60 % of the new width, centred, as when it opens in a window of that shape
  EXPECT_GT(shape["w"].num(), 1.5 * narrowW);
  const engine::Point mid = after->localToContent(static_cast<float>(shape["w"].num() / 2), 0);
  EXPECT_NEAR(mid.x, d.a().centerX, 2);
  EXPECT_TRUE(d.m().open);
}
