// Banners: the app's own picture sliding in at the top or the bottom, and the service's
// banner with the height events.
#include <gtest/gtest.h>

#include "app/config.h"
#include "tests/ads/ad_fixture.h"

using adtest::AdRun;

// Runs each position on a fresh desktop app and checks where the banner starts, where it rests,
// what a tap opens and that hiding removes it. The cases show that anything but "bottom" lands at
// the top.
TEST(Banner, OwnBannerSlidesInAtTheTopOrTheBottomAndOpensThePage) {
  struct Case {
    const char* position;
    bool bottom;
  } cases[] = {{"top", false}, {"middle", false}, {"", false}, {"bottom", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    AdRun r(AdRun::desktop());
    r.start();
    r.toDirector();
    auto& ad = r.ad();
    ad.bannerImg = "gfx/interstitial.jpg";
    ASSERT_TRUE(ad.showBannerAd(c.position));
    auto pic = ad.SprBanner;
    ASSERT_TRUE(pic);
    const float W = r.h.app->deviceW, H = r.h.app->deviceH;
    // The picture is scaled to the screen's width with its proportions kept: 1000 by 200 on a
    // screen 500 wide gives s = 0.5 and h = 100.
    const float s = W / pic->width(), h = pic->height() * s;
    EXPECT_FLOAT_EQ(pic->xScale, s);
    EXPECT_FLOAT_EQ(pic->yScale, s);
    EXPECT_FLOAT_EQ(pic->x, 0);
    // It starts just off the screen, and y is its top edge: H lies right below the screen, -h
    // right above it.
    EXPECT_FLOAT_EQ(pic->y, c.bottom ? H : -h);
    r.h.runFor(600);
    EXPECT_FLOAT_EQ(pic->y, c.bottom ? H - h : 0);
    EXPECT_EQ(r.onScreen("simulatedBanner"), 0);

    const float inside = c.bottom ? H - h / 2 : h / 2;
    r.h.tap(W / 2, inside);
    EXPECT_EQ(r.urls, std::vector<std::string>{app::config::kMakerUrl});
    EXPECT_TRUE(ad.SprBanner);  // a banner has no close corner

    EXPECT_TRUE(ad.hideBannerAd());
    EXPECT_FALSE(ad.SprBanner);
    EXPECT_TRUE(pic->removed());
  }
}

// Asks the simulated service for a banner twice, once with an advert to give and once without.
// Either way the app's own picture must stay away, and hiding must succeed even when nothing was
// filled.
TEST(Banner, ServiceBannerReportsItsHeightOrFallsBackToTheDefault) {
  for (bool fill : {true, false}) {
    SCOPED_TRACE(fill ? "filled" : "no fill");
    AdRun r(AdRun::phone(), /*online=*/true);
    r.start();
    r.provider().bannerPanelHeight = 64;
    r.provider().fill = fill;
    auto& ad = r.ad();
    ASSERT_TRUE(ad.showBannerAd("bottom"));
    r.h.runFor(400);
    EXPECT_FALSE(ad.SprBanner);
    if (fill) {
      EXPECT_EQ(r.count("Got an Ad!"), 1);
      EXPECT_FLOAT_EQ(ad.bannerAdHeight, 64);
      ASSERT_EQ(r.onScreen("simulatedBanner"), 1);
      // The panel's top edge sits its own 64 units above the screen's bottom.
      EXPECT_FLOAT_EQ(r.provider().bannerPanel()->y, r.h.app->deviceH - 64);
    } else {
      EXPECT_EQ(r.count("Error, no ad received no fill"), 1);
      EXPECT_FLOAT_EQ(ad.bannerAdHeight, ads::Ad::bannerAdHeightDefault);
      EXPECT_EQ(r.onScreen("simulatedBanner"), 0);
    }
    EXPECT_TRUE(ad.hideBannerAd());
    EXPECT_EQ(r.onScreen("simulatedBanner"), 0);
  }
}
