// The app's own interstitial: when it stands in for the service, its picture by language,
// its growth, and real touches on its close corner and elsewhere.
#include <gtest/gtest.h>

#include "app/config.h"
#include "scene/planet_object.h"
#include "tests/ads/ad_fixture.h"

using adtest::AdRun;

namespace {
// Runs the director's attempt at 5000 ms and then `after` ms more.
void attemptAt5s(AdRun& r, double after = 20) {
  r.ad().interstitialFreq = 5000;
  r.h.runFor(5000 - r.h.rt->now() + after);
}
}  // namespace

TEST(OwnInterstitial, StandsInOfflineOnTheDesktopPreviewOrWhenForced) {
  struct Case {
    const char* platform;
    bool online, forced, own;
  } cases[] = {
      {"Android", false, false, true}, {"Linux", true, false, true},
      {"Android", true, true, true},   {"Android", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + (c.online ? " online" : " offline") + (c.forced ? " forced" : ""));
    harness::HarnessOptions o = AdRun::phone();
    o.platform = c.platform;
    AdRun r(o, c.online);
    r.start();
    r.ad().forceCustomAds = c.forced;
    attemptAt5s(r);
    EXPECT_EQ(r.onScreen("interstitial"), c.own ? 1 : 0);
    EXPECT_EQ(r.onScreen("simulatedInterstitial"), c.own ? 0 : 1);
    EXPECT_EQ(r.count(c.online ? "wifiEnabled(): 1" : "wifiEnabled(): nil"), 1);
  }
}

TEST(OwnInterstitial, ShowsInTheRunsLanguageAndGrowsToFillTheScreen) {
  struct Case {
    const char* lang;
    const char* picture;
    std::string url;
  } cases[] = {{"en", "gfx/interstitial.jpg", app::config::kMakerUrl},
               {"de", "gfx/interstitial_de.jpg", std::string(app::config::kMakerUrl) + "/de"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    AdRun r(AdRun::phone(c.lang));
    r.start();
    EXPECT_EQ(r.ad().adClickURL, c.url);
    attemptAt5s(r, 1);
    auto pic = r.ad().SprInterstitial;
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->path(), c.picture);
    EXPECT_TRUE(pic->loaded());
    EXPECT_EQ(pic->parent(), r.h.rt->display().get());
    EXPECT_EQ(r.h.rt->display()->children().back(), pic);  // above every layer
    EXPECT_FLOAT_EQ(pic->x, r.h.app->centerX);
    EXPECT_FLOAT_EQ(pic->y, r.h.app->centerY);
    EXPECT_FLOAT_EQ(pic->width(), r.h.app->deviceW);
    EXPECT_FLOAT_EQ(pic->height(), r.h.app->deviceH);
    EXPECT_LT(pic->xScale, 0.2f);
    r.h.runFor(250);
    EXPECT_GT(pic->xScale, 0.5f);  // sine ease-out: most of the way at half time
    EXPECT_LT(pic->xScale, 1.f);
    r.h.runFor(300);
    EXPECT_FLOAT_EQ(pic->xScale, 1);
    EXPECT_FLOAT_EQ(pic->yScale, 1);
  }
}

TEST(OwnInterstitial, CloseCornerClosesItAndATouchElsewhereOpensTheMakersPage) {
  AdRun r(AdRun::phone());
  r.start();
  attemptAt5s(r, 600);
  auto pic = r.ad().SprInterstitial;
  ASSERT_TRUE(pic);
  int closed = 0;
  r.ad().onInterstitialClose = [&] { ++closed; };
  const float W = r.h.app->deviceW, H = r.h.app->deviceH;

  // The centre: the page opens, the advert stays, and the body beneath feels the finger.
  r.h.touch(engine::TouchPhase::Began, W / 2, H / 2);
  EXPECT_EQ(r.urls, std::vector<std::string>{app::config::kMakerUrl});
  auto planet = std::dynamic_pointer_cast<scene::PlanetObject>(r.h.app->GrpPlanets->child(1));
  ASSERT_TRUE(planet);
  EXPECT_TRUE(planet->touched);
  r.h.touch(engine::TouchPhase::Ended, W / 2, H / 2);
  EXPECT_EQ(r.urls.size(), 1u);  // only a touch's beginning counts
  EXPECT_EQ(r.ad().SprInterstitial, pic);

  // Just outside the corner area on either side: still the page.
  r.h.tap(0.79f * W, 0.1f * H);
  r.h.tap(0.9f * W, 0.21f * H);
  EXPECT_EQ(r.urls.size(), 3u);
  EXPECT_EQ(closed, 0);

  r.h.tap(0.9f * W, 0.1f * H);
  EXPECT_FALSE(r.ad().SprInterstitial);
  EXPECT_TRUE(pic->removed());
  EXPECT_EQ(r.onScreen("interstitial"), 0);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(r.urls.size(), 3u);
}

TEST(OwnInterstitial, WithoutAClickPageTouchesDoNothing) {
  AdRun r(AdRun::phone());
  r.start();
  r.ad().adClickURL = "";
  attemptAt5s(r, 600);
  const float W = r.h.app->deviceW, H = r.h.app->deviceH;
  r.h.tap(W / 2, H / 2);
  r.h.tap(0.9f * W, 0.1f * H);
  EXPECT_TRUE(r.urls.empty());
  EXPECT_EQ(r.onScreen("interstitial"), 1);
}
