// Interstitials on the running app: the director's cadence by edition, the service's
// fetch-and-show cycle with the simulated provider, failed fetches and the store guard.
#include <gtest/gtest.h>

#include <vector>

#include "app/config.h"
#include "tests/ads/ad_fixture.h"

using adtest::AdRun;

namespace {
// These are the log lines the tests count, so a change to the service's wording must be made here
// too.
const std::string kLoaded = "interstitial loaded and show can be called to show ad";
const std::string kNoneReady = "showInterstitialAd(): no interstitial loaded, so none can be shown";
const std::string kClosed = "interstitial-closed shown";
}  // namespace

TEST(Interstitial, DirectorTriesEveryMinuteAndEachOwnAdvertReplacesTheLast) {
  AdRun r(AdRun::desktop());
  r.start();
  // The run stops 100 ms short of the first minute, and the next 200 ms carry it across, so the
  // two calls pin the attempt to that boundary.
  r.h.runFor(59900);
  EXPECT_EQ(r.onScreen("interstitial"), 0);
  EXPECT_EQ(r.count("wifiEnabled(): nil"), 0);
  r.h.runFor(200);
  ASSERT_EQ(r.onScreen("interstitial"), 1);
  auto first = r.ad().SprInterstitial;
  const double firstAttempt = r.ad().lastInterstitial;
  // Attempts happen in frames, so the time may pass the minute by up to one frame, with 1 ms of
  // slack.
  EXPECT_GE(firstAttempt, 60000);
  EXPECT_LT(firstAttempt, 60000 + engine::Runtime::kFrameMs + 1);
  EXPECT_EQ(r.count("wifiEnabled(): nil"), 1);  // the probe runs on the desktop preview too

  // runFor takes a duration, so the target time has the present time taken off. With a first
  // attempt at 60000 this stops at 119900, and the next 200 ms cross 120000.
  r.h.runFor(firstAttempt + 59900 - r.h.rt->now());
  EXPECT_EQ(r.ad().SprInterstitial, first);
  r.h.runFor(200);
  EXPECT_EQ(r.onScreen("interstitial"), 1);
  EXPECT_NE(r.ad().SprInterstitial, first);
  EXPECT_TRUE(first->removed());
  EXPECT_GE(r.ad().lastInterstitial, firstAttempt + 60000);
  EXPECT_EQ(r.count("wifiEnabled(): nil"), 2);
}

TEST(Interstitial, EachAttemptComesAtItsOwnScheduledTime) {
  AdRun r(AdRun::desktop());
  r.start();
  std::vector<double> attempts;
  double last = r.ad().lastInterstitial;
  // Steps one frame at a time and treats a changed lastInterstitial as an attempt. It records the
  // clock of that frame, not the changed value, so the real time and the scheduled time can be
  // compared below.
  auto runUntil = [&](double until) {
    while (r.h.rt->now() < until) {
      r.h.runFrames(1);
      if (r.ad().lastInterstitial != last) {
        last = r.ad().lastInterstitial;
        attempts.push_back(r.h.rt->now());
      }
    }
  };
  runUntil(170000);
  // The clock jumps from about 170000 to 172500 without reaching the attempt due at 180000. Frames
  // after it need not fall on a whole minute, which is why the later checks allow a range one
  // frame wide where the first two are exact.
  r.h.clock.advance(2500);  // a frame held up (the probe may block for seconds)
  runUntil(250000);
  ASSERT_EQ(attempts.size(), 4u);
  EXPECT_DOUBLE_EQ(attempts[0], 60000);
  EXPECT_DOUBLE_EQ(attempts[1], 120000);
  EXPECT_GE(attempts[2], 180000);  // the first frame after the stall that is due
  EXPECT_LT(attempts[2], 180000 + engine::Runtime::kFrameMs);
  // Had the next time been counted from the late third attempt, this would be 240000 plus that
  // delay.
  EXPECT_DOUBLE_EQ(r.ad().lastInterstitial, 240000);  // the schedule did not slip
  EXPECT_GE(attempts[3], 240000);
  EXPECT_LT(attempts[3], 240000 + engine::Runtime::kFrameMs);
}

TEST(Interstitial, PremiumEditionLoadsNoAdvertsAndNeverTries) {
  harness::HarnessOptions o = AdRun::desktop();
  o.freeEdition = false;
  AdRun r(o);
  r.start();
  // Ad is null in this edition, so the test must not go through r.ad() and looks at the screen and
  // the log instead.
  EXPECT_FALSE(r.h.app->Ad);
  // Long enough to pass two due times, 60000 and 120000.
  r.h.runFor(125000);
  EXPECT_EQ(r.onScreen("interstitial"), 0);
  EXPECT_EQ(r.onScreen("simulatedInterstitial"), 0);
  for (const auto& l : r.lines) EXPECT_EQ(l.find("wifiEnabled()"), std::string::npos) << l;
}

TEST(Interstitial, OnlineTheServiceShowsEverySecondAttempt) {
  AdRun r(AdRun::phone(), /*online=*/true);
  r.start();
  // Shortened before the first attempt, so that attempts fall at 5000, 10000 and 15000.
  r.ad().interstitialFreq = 5000;
  r.h.runFor(400);  // the start-up's fetch is answered
  EXPECT_EQ(r.count("Message from the ads library: simulated interstitial " +
                    std::string(app::config::kAdUnitInterstitial)),
            1);
  EXPECT_EQ(r.count(kLoaded), 1);
  // Flag 0 means an advert is loaded and waiting; 1 means a fetch is still needed.
  EXPECT_EQ(r.ad().fetchFlag(), 0);
  r.ad().loadInterstitialAd();  // one is ready: nothing more is fetched
  EXPECT_EQ(r.count("Fetch Flag is 0 ... Ad must be ready to show"), 1);
  EXPECT_EQ(r.provider().fetches(), 1);

  // With the clock at 400 this runs 4620 ms. The extra 20 ms leave room for the frame that makes
  // the attempt.
  r.h.runFor(5000 - r.h.rt->now() + 20);  // first attempt: online, one ready
  EXPECT_EQ(r.count("wifiEnabled(): 1"), 1);
  EXPECT_EQ(r.onScreen("interstitial"), 0);
  ASSERT_EQ(r.onScreen("simulatedInterstitial"), 1);
  // Showing uses up the loaded advert, so the flag goes back to 1, but no new fetch starts yet.
  EXPECT_EQ(r.ad().fetchFlag(), 1);

  int closed = 0;
  r.ad().onInterstitialClose = [&] { ++closed; };
  // The tap in the middle of the screen closes the simulated advert, and the service then calls
  // onInterstitialClose once.
  r.h.tap(r.h.app->centerX, r.h.app->centerY);
  r.h.runFrames(1);
  EXPECT_EQ(r.onScreen("simulatedInterstitial"), 0);
  EXPECT_EQ(r.count(kClosed), 1);
  EXPECT_EQ(closed, 1);

  // This attempt finds nothing to show and starts the fetch that the third attempt uses. That is
  // how every second attempt comes to show an advert.
  r.h.runFor(10000 - r.h.rt->now() + 20);  // second attempt: none ready, a fetch is asked
  EXPECT_EQ(r.count(kNoneReady), 1);
  EXPECT_EQ(r.provider().fetches(), 2);
  EXPECT_EQ(r.onScreen("simulatedInterstitial"), 0);
  r.h.runFor(400);
  EXPECT_EQ(r.count(kLoaded), 2);

  r.h.runFor(15000 - r.h.rt->now() + 20);  // third attempt shows again
  EXPECT_EQ(r.onScreen("simulatedInterstitial"), 1);
  EXPECT_EQ(r.count(kNoneReady), 1);
}

TEST(Interstitial, FailedFetchKeepsTheFlagSoTheNextAttemptAsksAgain) {
  AdRun r(AdRun::phone(), /*online=*/true);
  r.start();
  // Set after start() but before any frame runs, which is early enough for the start-up fetch to
  // come back empty.
  r.provider().fill = false;
  r.ad().interstitialFreq = 5000;
  r.h.runFor(400);
  EXPECT_EQ(r.count("Message from the ads library: no fill"), 1);
  EXPECT_EQ(r.count("Error while calling interstitialAdListener ... Try another Ad from another provider"), 1);
  EXPECT_EQ(r.count(kLoaded), 0);
  // The flag stays 1 after a failure. The attempt at 5000 therefore asks again, which makes the
  // second fetch below.
  EXPECT_EQ(r.ad().fetchFlag(), 1);
  r.h.runFor(5000 - r.h.rt->now() + 20);
  EXPECT_EQ(r.count(kNoneReady), 1);
  EXPECT_EQ(r.provider().fetches(), 2);
  EXPECT_EQ(r.onScreen("simulatedInterstitial"), 0);
  EXPECT_EQ(r.onScreen("interstitial"), 0);
}

TEST(Interstitial, StoreNookTurnsEveryOperationOff) {
  AdRun r(AdRun::desktop());
  // Named before start(), so the guard covers the start-up calls as well: no ad units are set up
  // and no fetch is made.
  r.h.rt->system.storeName = "nook";
  r.start();
  auto& ad = r.ad();
  // With a picture set, a refused banner cannot be put down to a missing image.
  ad.bannerImg = "gfx/interstitial.jpg";
  EXPECT_FALSE(ad.initBannerAd());
  EXPECT_FALSE(ad.initInterstitialAd());
  EXPECT_FALSE(ad.loadInterstitialAd());
  // The result must hold a value, and that value must be false; an empty optional would fail here.
  EXPECT_EQ(ad.showInterstitialAd(), std::optional<bool>(false));
  EXPECT_FALSE(ad.showBannerAd("bottom"));
  EXPECT_FALSE(ad.hideBannerAd());
  EXPECT_TRUE(r.provider().units().empty());
  EXPECT_EQ(r.provider().fetches(), 0);
  r.h.runFor(500);
  EXPECT_EQ(r.onScreen("interstitial"), 0);
  EXPECT_EQ(r.onScreen("banner"), 0);
  EXPECT_EQ(r.count("wifiEnabled(): nil"), 0);
}
