#pragma once
// The advert manager of the free edition: interstitials and banners of the advert service,
// and the app's own picture adverts in their place when the device is offline, on the
// desktop preview, or when forced. Every public operation answers false and does nothing in
// the premium edition or for the store "nook".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ads/ad_service.h"
#include "engine/display/events.h"
#include "engine/display/image.h"

namespace app { class App; }

namespace ads {

class Ad {
public:
  /// Loading draws nothing and asks the service nothing; the start-up calls the init steps.
  Ad(app::App& app, std::unique_ptr<engine::ads::AdService> service);
  ~Ad();
  Ad(const Ad&) = delete;
  Ad& operator=(const Ad&) = delete;

  /// ms between interstitial attempts of the director. Default 60000, > 0.
  double interstitialFreq = 60000;
  /// Clock time of the last interstitial attempt, ms. Default: the clock when loaded.
  double lastInterstitial = 0;
  /// true shows the app's own adverts even when online. Default false.
  bool forceCustomAds = false;
  /// Picture of the own banner (resource path); "" = no own banner. Default "".
  std::string bannerImg;
  /// Picture of the own interstitial: "gfx/interstitial_de.jpg" in German, else
  /// "gfx/interstitial.jpg"; "" = no own interstitial.
  std::string interstitialImg;
  /// Page a touch on an own advert opens, by language; "" = own adverts open nothing and
  /// cannot be closed by touch.
  std::string adClickURL;
  /// Height of the service's banner, content units; set by banner events only. Default 0.
  float bannerAdHeight = 0;
  /// Banner height taken when the service reports none, content units.
  static constexpr float bannerAdHeightDefault = 50;

  /// The own banner and interstitial while on screen, else null.
  std::shared_ptr<engine::Image> SprBanner, SprInterstitial;
  /// Called when an interstitial closes (service or own); the director sets it before each
  /// attempt. Default empty.
  std::function<void()> onInterstitialClose;

  /// The service, owned here (the simulated provider on desktop and in tests).
  std::unique_ptr<engine::ads::AdService> service;

  // --- operations ------------------------------------------------------------------------------
  bool initBannerAd();
  /// position "bottom" or anything else (= "top").
  bool showBannerAd(const std::string& position = "top");
  bool hideBannerAd();
  bool initInterstitialAd();
  bool loadInterstitialAd();
  /// true: the service's interstitial is being shown; false: none was ready (a fetch is
  /// asked for); nullopt: the own interstitial is shown.
  std::optional<bool> showInterstitialAd();
  /// Removes the own banner and interstitial, if shown; closing the interstitial calls
  /// onInterstitialClose.
  void customAdRemove();
  /// Touch handler of the own adverts; never claims the touch.
  bool customAdTouched(const engine::TouchEvent& e);
  /// The service's event handler.
  void adListener(const engine::ads::AdEvent& e);

  /// 1: an interstitial must be fetched before one can show; 0: one is ready.
  int fetchFlag() const { return fetchFlag_; }
  nlohmann::json state() const;

private:
  bool guard() const;
  bool fallbackApplies();
  app::App& app_;
  int fetchFlag_ = 1;
  std::string targetStore_;
};

}  // namespace ads
