/*
 * Starts the whole app in a headless harness and checks what start() leaves behind: the stored
 * options, the order of the display layers, the screen metrics, the language and the splash. Each
 * test sets the platform, edition, screen or locale before it builds the harness, then calls
 * start(). Time moves only when a test asks for it with runFor(), so states between two steps can
 * be checked exactly. Files are read back through the harness, and shell::crypt turns the stored
 * settings into JSON again.
 */
#include <gtest/gtest.h>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "glasswing/core/glasswing.h"
#include "shell/crypt.h"
#include "tests/harness/app_harness.h"

using harness::AppHarness;
using harness::HarnessOptions;

namespace {
// Children come in drawing order, back to front, so comparing the whole list checks the stacking
// as well as the names.
std::vector<std::string> childNames(const engine::Group& g) {
  std::vector<std::string> out;
  for (const auto& c : g.children()) out.push_back(c->name);
  return out;
}
}  // namespace

TEST(Startup, FirstStartStoresTheDefaultsBeforeAnythingIsShown) {
  AppHarness h;
  h.start();
  // No frame has run yet, so the file read below was written inside start() itself.
  EXPECT_EQ(h.rt->frameCount(), 0);
  const std::string stored = h.read("settings_free");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(nlohmann::json::parse(shell::crypt(stored)), shell::Options::defaults().json());
  EXPECT_NE(h.read("log.txt").find("saveTable(): OK"), std::string::npos);
}

TEST(Startup, LayerGroupsStackBackToFront) {
  AppHarness h;
  h.start();
  EXPECT_EQ(childNames(*h.rt->display()),
            (std::vector<std::string>{"splash", "GrpScene", "GrpMenu", "GrpWindows", "glasswingTouchMarker"}));
  EXPECT_EQ(childNames(*h.app->GrpScene),
            (std::vector<std::string>{"GrpSpace", "GrpOverlay", "GrpPlanets", "GrpAsteroids", "GrpInfo"}));
  // The touch marker: 256 units wide (40-unit theme frames), in the interface colour.
  const auto& marker = h.app->GUI->Highlight;
  ASSERT_TRUE(marker);
  EXPECT_FLOAT_EQ(marker->xScale, 6.4f);
  const auto hud = h.app->Options.hudColor();
  EXPECT_FLOAT_EQ(marker->tint.r, hud[0]);
  EXPECT_FLOAT_EQ(marker->tint.g, hud[1]);
  EXPECT_FLOAT_EQ(marker->tint.b, hud[2]);
}

TEST(Startup, SplashLastsByPlatformThenFadesUnderTheScene) {
  struct Case { const char* platform; double delay; } cases[] = {{"Linux", 1000}, {"Win", 1000}, {"Android", 3000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    HarnessOptions o;
    o.platform = c.platform;
    AppHarness h(o);
    h.start();
    // The first check falls 50 ms before the delay ends and the next 50 ms after it. The third is
    // then 1050 ms into the fade, where a linear fade gives an alpha of 0.475, within the
    // tolerance. The last is at 2150 ms, when the splash must be gone.
    h.runFor(c.delay - 50);
    EXPECT_FALSE(h.app->directorAttached());
    EXPECT_FLOAT_EQ(h.app->splash->alpha, 1);
    h.runFor(100);
    EXPECT_TRUE(h.app->directorAttached());
    h.runFor(1000);  // half way through the 2000 ms fade
    ASSERT_TRUE(h.app->splash);
    EXPECT_NEAR(h.app->splash->alpha, 0.5, 0.05);
    h.runFor(1100);
    EXPECT_FALSE(h.app->splash);
    // child() counts from 1, so with the splash removed the scene is now the backmost layer.
    EXPECT_EQ(h.rt->display()->child(1)->name, "GrpScene");
  }
}

TEST(Startup, SplashFillsTheScreenAndThePremiumBadgeSitsBottomRight) {
  HarnessOptions o;
  o.freeEdition = false;
  o.screenW = 1080;
  o.screenH = 2400;  // 9:20
  AppHarness h(o);
  h.start();
  auto& splash = *h.app->splash;
  EXPECT_FLOAT_EQ(splash.x, h.app->centerX);
  EXPECT_FLOAT_EQ(splash.y, h.app->deviceH / 2);
  ASSERT_EQ(splash.numChildren(), 2);
  auto pic = splash.child(1);
  EXPECT_NEAR(pic->width() * pic->xScale, h.app->deviceW, 1e-3);
  EXPECT_NEAR(pic->height() * pic->yScale, h.app->deviceH, 1e-3);
  auto badge = splash.child(2);
  EXPECT_EQ(badge->blend, engine::BlendMode::Screen);
  // At a deviceW of 480 the badge is 72 units wide, whatever the size of its picture. Its edges
  // are checked through the content bounds, which include the scale and the parent's position.
  EXPECT_NEAR(badge->width() * badge->xScale, 0.15 * h.app->deviceW, 1e-3);
  const engine::Bounds b = badge->contentBounds();
  EXPECT_NEAR(b.xMax, h.app->centerX + 0.49 * h.app->deviceW, 1e-2);
  EXPECT_NEAR(b.yMax, h.app->centerY + 0.49 * h.app->deviceH, 1e-2);
  EXPECT_FALSE(h.read("settings_pro").empty());
  EXPECT_TRUE(h.read("settings_free").empty());
  EXPECT_EQ(h.app->appUrl, h.app->appUrlPremium);
}

TEST(Startup, MetricsOnATallScreen) {
  HarnessOptions o;
  o.screenW = 1080;
  o.screenH = 2400;
  AppHarness h(o);
  h.start();
  EXPECT_FLOAT_EQ(h.app->deviceW, 480);
  // The width is fixed at 480 units, so one unit is 1080 / 480 = 2.25 pixels and the height is
  // 2400 / 2.25 = 1066.667 units.
  EXPECT_NEAR(h.app->deviceH, 1066.667, 1e-2);
  EXPECT_NEAR(h.app->centerY, h.app->deviceH / 2, 1e-4);
  EXPECT_NEAR(h.app->vh, h.app->deviceH / 100, 1e-5);
  EXPECT_FLOAT_EQ(h.app->right, 480);
}

TEST(Startup, LanguageFromThePreferredLocale) {
  struct Case { const char* preferred; const char* lang; } cases[] = {
      {"de", "de"}, {"DE", "de"}, {"de_AT.UTF-8", "de"}, {"en_US", "en"}, {"fr", "en"}, {"", "en"}};
  // Case, region and encoding don't matter for a German locale; a language without texts of its
  // own, or no preference, gives English.
  for (const Case& c : cases) {
    HarnessOptions o;
    o.lang = c.preferred;
    AppHarness h(o);
    h.start();
    EXPECT_EQ(h.app->lang, c.lang) << c.preferred;
  }
}

TEST(Startup, StoredOptionsAreUsedAsTheyAreAndStoredAgain) {
  harness::TempDir docs;
  {
    // The inner scope ends the first app before the second one opens the same directory; docs
    // outlives both.
    AppHarness first({}, docs.path());
    first.start();
    first.app->Options.json().erase("showInfo");
    first.app->Options.json()["future"] = 7;
    first.app->Options.setStatusBar(true);
    ASSERT_TRUE(first.app->store->saveTable(first.app->Options));
  }
  AppHarness h({}, docs.path());
  h.start();
  // A missing key is not filled in from the defaults and an unknown one is not dropped.
  EXPECT_FALSE(h.app->Options.has("showInfo"));
  EXPECT_EQ(h.app->Options.json()["future"], 7);
  EXPECT_TRUE(h.rt->system.statusBarVisible);
  EXPECT_FALSE(h.rt->system.idleTimerEnabled);
}

TEST(Startup, BackKeySavesTheOptionsOnThePhoneOnly) {
  for (const char* platform : {"Android", "Linux"}) {
    SCOPED_TRACE(platform);
    HarnessOptions o;
    o.platform = platform;
    AppHarness h(o);
    h.start();
    // This changes only the options in memory; the file still holds the defaults from start(). The
    // Linux pass therefore needs a default shade other than 0.25.
    h.app->Options.setShade(0.25);
    h.key("back");
    const auto stored = nlohmann::json::parse(shell::crypt(h.read("settings_free")));
    EXPECT_EQ(stored["shade"] == 0.25, std::string(platform) == "Android");
  }
}

TEST(Startup, TheSceneClaimsEveryTouch) {
  AppHarness h;
  h.start();
  int below = 0;
  // a catcher beneath the scene would see touches only if the scene let them through
  auto catcher = engine::RectShape::create(h.app->deviceW, h.app->deviceH);
  catcher->anchorX = catcher->anchorY = 0;
  catcher->onTouch = [&](const engine::TouchEvent&) { ++below; return true; };
  // Index 1 is the very back, beneath the splash and the scene.
  h.rt->display()->insertAt(1, catcher);
  auto body = engine::RectShape::create(50, 50);
  body->x = body->y = 200;
  h.app->GrpPlanets->insert(body);
  h.tap(200, 200);
  EXPECT_EQ(below, 0);
}

TEST(Startup, NotifyPlaysItsSoundAndLogsTheMessage) {
  AppHarness h;
  h.start();
  h.app->notify("Saved.");
  const std::string log = h.read("log.txt");
  // The title is looked up in the app's own text table, so the check doesn't depend on the
  // language.
  EXPECT_NE(log.find("notify(): " + (*h.app->Texts)["NOTIFY"] + ": Saved."), std::string::npos);
  EXPECT_EQ(h.rt->mixer.freeChannelCount(), 32 - 6 - 1);  // the sound took one effect channel
}

