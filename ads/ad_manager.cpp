/*
 * Puts adverts on screen from one of two sources, chosen afresh at each show call: a picture drawn
 * and animated here, or the advert service. The service answers through adListener, whose "loaded"
 * event clears fetchFlag_; showInterstitialAd spends that readiness and otherwise asks for a new
 * fetch. The init steps hand the listener over, so they belong before the first load. Both sources
 * end an interstitial through the onInterstitialClose hook.
 */
#include "ads/ad_manager.h"

#include "app/app.h"
#include "app/config.h"

namespace ads {

using engine::ads::AdEvent;

Ad::Ad(app::App& app, std::unique_ptr<engine::ads::AdService> svc)
    : service(std::move(svc)), app_(app), targetStore_(app.rt.system.storeName) {
  lastInterstitial = app_.rt.now();
  // The language is read once, here, so app_.lang must be settled before construction; App::start
  // does that at its step 5.
  interstitialImg = app_.lang == "de" ? "gfx/interstitial_de.jpg" : "gfx/interstitial.jpg";
  adClickURL = app_.lang == "de" ? std::string(app::config::kMakerUrl) + "/de" : app::config::kMakerUrl;
}

Ad::~Ad() {
  // No hook from a destructor: the app is going away.
  onInterstitialClose = nullptr;
  // The touch handlers capture this, so a picture still held elsewhere must not keep one.
  for (auto* spr : {&SprBanner, &SprInterstitial})
    if (*spr) {
      (*spr)->onTouch = nullptr;
      app_.rt.remove(*spr);
    }
}

bool Ad::guard() const { return app_.asv && targetStore_ != "nook" && service; }

bool Ad::fallbackApplies() {
  // The probe runs on every decision, even when the answer is already known.
  const bool online = app_.wifiEnabled();
  return !online || forceCustomAds || app_.rt.system.isDesktopPreview();
}

bool Ad::initBannerAd() {
  if (!guard()) return false;
  return service->init("admob", app::config::kAdUnitBanner, [this](const AdEvent& e) { adListener(e); });
}

bool Ad::initInterstitialAd() {
  if (!guard()) return false;
  return service->init("admob", app::config::kAdUnitInterstitial, [this](const AdEvent& e) { adListener(e); });
}

bool Ad::loadInterstitialAd() {
  if (!guard()) return false;
  // The result true only says that guard() passed: with an advert already waiting, no fetch is
  // made.
  if (fetchFlag_ == 1) service->loadInterstitial(app::config::kAdUnitInterstitial);
  else app_.rt.console.print("Fetch Flag is 0 ... Ad must be ready to show");
  return true;
}

std::optional<bool> Ad::showInterstitialAd() {
  if (!guard()) return false;
  // The own picture wins even when a service advert is ready; fetchFlag_ stays untouched, so that
  // advert remains for a later call.
  if (fallbackApplies() && !interstitialImg.empty()) {
    customAdRemove();
    auto& a = app_;
    auto img = engine::Image::create(a.rt.resources, interstitialImg, a.deviceW, a.deviceH);
    img->name = "interstitial";
    img->x = a.centerX;
    img->y = a.centerY;
    img->xScale = img->yScale = 0.1f;
    img->onTouch = [this](const engine::TouchEvent& e) { return customAdTouched(e); };
    a.rt.display()->insert(img);
    engine::TweenSpec grow;
    grow.to.xScale = grow.to.yScale = 1;
    grow.time = 500;
    grow.easing = engine::Easing::OutSine;
    a.rt.tweenTo(img, grow);
    SprInterstitial = img;
    return std::nullopt;
  }
  if (fetchFlag_ == 0) {
    // Reset before the call, so that a "loaded" event arriving during it is not overwritten.
    fetchFlag_ = 1;
    service->showInterstitial(app::config::kAdUnitInterstitial);
    return true;
  }
  // fetchFlag_ is 1 here, so this does ask for a fetch; a later call can show the result.
  loadInterstitialAd();
  app_.rt.console.print("showInterstitialAd(): no interstitial loaded, so none can be shown");
  return false;
}

bool Ad::showBannerAd(const std::string& position) {
  if (!guard()) return false;
  const bool bottom = position == "bottom";
  if (fallbackApplies() && !bannerImg.empty()) {
    customAdRemove();
    auto& a = app_;
    auto img = engine::Image::create(a.rt.resources, bannerImg);
    img->name = "banner";
    img->anchorX = img->anchorY = 0;
    // On a 480 x 860 screen a 960 x 100 picture gets s = 0.5 and h = 50: at the bottom it slides
    // from y 860 to 810, at the top from -50 to 0.
    const float s = img->width() > 0 ? a.deviceW / img->width() : 1;
    img->xScale = img->yScale = s;
    const float h = img->height() * s;
    img->x = 0;
    img->y = bottom ? a.deviceH : -h;
    img->onTouch = [this](const engine::TouchEvent& e) { return customAdTouched(e); };
    a.rt.display()->insert(img);
    engine::TweenSpec slide;
    slide.to.y = bottom ? a.deviceH - h : 0;
    slide.time = 500;
    slide.easing = engine::Easing::OutSine;
    a.rt.tweenTo(img, slide);
    SprBanner = img;
    return true;
  }
  service->showBanner(app::config::kAdUnitBanner, 0, bottom ? 100000 : 0);
  return true;
}

bool Ad::hideBannerAd() {
  if (!guard()) return false;
  // This also closes an own interstitial, and so runs its hook.
  customAdRemove();
  service->hideBanner();
  return true;
}

void Ad::customAdRemove() {
  auto drop = [this](std::shared_ptr<engine::Image>& spr) {
    if (!spr) return false;
    // A picture may go during its 500 ms entrance, so the tween is cancelled while the pointer is
    // still held.
    app_.rt.tweens.cancel(spr.get());
    spr->onTouch = nullptr;  // safe mid-dispatch: the router calls a copy
    app_.rt.remove(spr);
    spr.reset();
    return true;
  };
  drop(SprBanner);
  if (drop(SprInterstitial) && onInterstitialClose) {
    // Calling a copy lets the hook replace onInterstitialClose; SprInterstitial is already null,
    // so a new interstitial may be started from it.
    auto hook = onInterstitialClose;
    hook();
  }
}

bool Ad::customAdTouched(const engine::TouchEvent& e) {
  if (e.phase != engine::TouchPhase::Began || adClickURL.empty()) return false;
  const auto target = e.target.lock();
  // Without the null test, an expired target would equal an empty SprBanner.
  if (target && target == SprBanner) {
    app_.rt.system.openUrl(adClickURL);
  } else if (target && target == SprInterstitial) {
    // The top right corner closes: on 480 x 860, x above 384 and y below 172.
    if (e.x > 0.8f * app_.deviceW && e.y < 0.2f * app_.deviceH) customAdRemove();
    else app_.rt.system.openUrl(adClickURL);
  }
  return false;  // what lies beneath gets the touch as well
}

void Ad::adListener(const AdEvent& e) {
  auto& console = app_.rt.console;
  console.print("Message from the ads library: " + e.response);
  if (e.type == "banner") {
    if (e.isError) {
      console.print("Error, no ad received " + e.response);
      bannerAdHeight = bannerAdHeightDefault;
    } else {
      console.print("Got an Ad!");
      const float h = service ? service->bannerHeight() : 0;
      bannerAdHeight = h > 0 ? h : bannerAdHeightDefault;
      // The app lays out no banner, so the height is only kept.
    }
  } else if (e.type == "interstitial") {
    // fetchFlag_ is left alone, so after a failed fetch the next showInterstitialAd asks again.
    if (e.isError) {
      console.print("Error while calling interstitialAdListener ... Try another Ad from another provider");
    } else if (e.phase == "loaded") {
      fetchFlag_ = 0;
      console.print("interstitial loaded and show can be called to show ad");
    } else if (e.phase == "shown") {
      console.print("interstitial-closed shown");
      if (onInterstitialClose) {
        auto hook = onInterstitialClose;
        hook();
      }
    }
  }
}

nlohmann::json Ad::state() const {
  return {{"lastInterstitial", lastInterstitial},
          {"interstitialFreq", interstitialFreq},
          {"fetchFlag", fetchFlag_},
          {"forceCustomAds", forceCustomAds},
          {"interstitialImg", interstitialImg},
          {"adClickURL", adClickURL},
          {"bannerAdHeight", bannerAdHeight},
          {"SprInterstitial", static_cast<bool>(SprInterstitial)},
          {"SprBanner", static_cast<bool>(SprBanner)}};
}

}  // namespace ads
