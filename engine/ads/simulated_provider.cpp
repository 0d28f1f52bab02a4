/*
 * Plays the part of an advert network on the runtime's timers: a request schedules a callback,
 * which settles the outcome, updates the state and calls the listener. An interstitial is loaded,
 * which sets ready_, then shown, which uses ready_ up and puts a panel on the display, then closed
 * by a lifted touch, which queues the closing event. A banner needs no separate load, as showing
 * it covers the fetch too. Until init has set a listener, events are dropped, though loads and
 * panels still work.
 */
#include "engine/ads/simulated_provider.h"

#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/runtime/runtime.h"

namespace engine::ads {

SimulatedAdProvider::SimulatedAdProvider(Runtime& rt) : rt_(rt) {}

SimulatedAdProvider::~SimulatedAdProvider() {
  // Pending answers hold alive_ weakly and are dropped with it; the panels leave the tree.
  for (auto* p : {&interstitial_, &banner_})
    if (*p) rt_.remove(*p);
}

// The listener is looked up when the timer fires, not when the event is queued, so an init in
// between redirects the event to the new listener.
void SimulatedAdProvider::deliver(AdEvent e, double delay) {
  std::weak_ptr<int> alive = alive_;
  rt_.after(delay, [this, alive, e = std::move(e)] {
    // The alive test has to come first: once the provider is destroyed, listener_ is gone as well.
    if (alive.expired() || !listener_) return;
    auto listener = listener_;  // the listener may init again and replace itself
    listener(e);
  });
}

bool SimulatedAdProvider::init(const std::string& provider, const std::string& unitId, AdListener listener) {
  // A refused provider leaves the listener and units of an earlier init in place.
  if (provider != "admob") {
    rt_.console.print("ads.init(): unknown provider " + provider);
    return false;
  }
  units_.push_back(unitId);
  listener_ = std::move(listener);
  return true;
}

void SimulatedAdProvider::loadInterstitial(const std::string& unitId) {
  ++fetches_;
  std::weak_ptr<int> alive = alive_;
  // The outcome is decided when the answer is due, as a network would.
  rt_.after(latencyMs, [this, alive, unitId] {
    if (alive.expired()) return;
    AdEvent e{"interstitial", !fill, "loaded", fill ? "simulated interstitial " + unitId : "no fill"};
    // Set before the listener runs, so a "loaded" handler can show the advert at once. A failed
    // fetch leaves an earlier ready advert usable.
    if (fill) ready_ = true;
    if (listener_) {
      auto listener = listener_;
      listener(e);
    }
  });
}

// Insertion order matters here, because the show methods attach their touch handler to child(1).
std::shared_ptr<Group> SimulatedAdProvider::panel(float w, float h, const std::string& title, const std::string& line) {
  auto g = Group::create();
  auto back = RectShape::create(w, h);
  back->anchorX = back->anchorY = 0;
  back->setFillColor(0.07f, 0.08f, 0.12f);
  back->setStrokeColor(0.55f, 0.6f, 0.75f);
  back->strokeWidth = 2;
  g->insert(back);
  const bool full = h > 200;  // the interstitial; else a banner strip
  const float titleSize = full ? 44.f : 0.36f * h;
  if (full) {
    auto frame = RoundedRect::create(0.8f * w, 0.3f * h, 16);
    frame->x = w / 2;
    frame->y = h / 2;
    frame->setFillColor(0.12f, 0.14f, 0.2f);
    frame->setStrokeColor(0.55f, 0.6f, 0.75f);
    frame->strokeWidth = 2;
    g->insert(frame);
  }
  auto t = Text::create(rt_.fonts, title, font, titleSize);
  t->x = w / 2;
  t->y = full ? h * 0.42f : h * 0.35f;
  t->color = {0.9f, 0.92f, 1, 1};
  g->insert(t);
  auto l = Text::create(rt_.fonts, line, font, full ? 14.f : titleSize * 0.45f, full ? 0.76f * w : 0, 0,
                        TextAlign::Center);
  l->x = w / 2;
  if (full) l->anchorY = 0;  // the lines hang below the title
  // With h = 480 the title sits at 201.6 and the lines start at 236.8; a strip of h = 50 puts them
  // at 17.5 and 37.5.
  l->y = full ? h * 0.42f + titleSize * 0.8f : h * 0.75f;
  l->color = {0.65f, 0.7f, 0.85f, 1};
  g->insert(l);
  return g;
}

void SimulatedAdProvider::showInterstitial(const std::string& unitId) {
  // A refusal leaves ready_ as it was, so an advert fetched while another shows can still be shown
  // later.
  if (!ready_ || interstitial_) {
    deliver({"interstitial", true, "shown", ready_ ? "an interstitial is showing already" : "no interstitial loaded"},
            0);
    return;
  }
  ready_ = false;
  const float w = rt_.stage.deviceW, h = rt_.stage.deviceH;
  interstitial_ = panel(w, h, "ADVERT", "simulated interstitial\n" + unitId + "\n\ntap to close");
  interstitial_->name = "simulatedInterstitial";
  // A real interstitial covers the app: it takes every touch and closes on a lift.
  interstitial_->child(1)->onTouch = [this](const TouchEvent& e) {
    if (e.phase == TouchPhase::Ended) closeInterstitial();
    return true;
  };
  rt_.display()->insert(interstitial_);
}

void SimulatedAdProvider::closeInterstitial() {
  // Without a panel nothing is reported, so each panel yields one closing event.
  if (!interstitial_) return;
  rt_.remove(interstitial_);
  interstitial_.reset();
  deliver({"interstitial", false, "shown", "interstitial closed"}, 0);
}

void SimulatedAdProvider::showBanner(const std::string& unitId, float x, float y) {
  // Has to run before bannerRequest_ is copied, since it bumps the number and an earlier copy
  // would never match.
  hideBanner();
  std::weak_ptr<int> alive = alive_;
  const int request = bannerRequest_;
  // The banner appears once its fetch is answered, only when filled and not hidden meanwhile.
  rt_.after(latencyMs, [this, alive, request, unitId, x, y] {
    if (alive.expired() || request != bannerRequest_) return;
    if (fill) {
      const float h = bannerPanelHeight;
      banner_ = panel(rt_.stage.deviceW, h, "ADVERT", "simulated banner " + unitId);
      banner_->name = "simulatedBanner";
      banner_->x = x;
      // On a screen 480 high with a banner of 50, y = 460 would end at 510 and is moved to 430; y
      // = 100 stays.
      banner_->y = y + h > rt_.stage.deviceH ? rt_.stage.deviceH - h : y;
      banner_->child(1)->onTouch = [](const TouchEvent&) { return true; };
      rt_.display()->insert(banner_);
    }
    AdEvent e{"banner", !fill, "loaded", fill ? "simulated banner " + unitId : "no fill"};
    if (listener_) {
      auto listener = listener_;
      listener(e);
    }
  });
}

void SimulatedAdProvider::hideBanner() {
  // Bumped even when no banner shows, to cancel a fetch still on its way; that fetch then sends no
  // event either.
  ++bannerRequest_;
  if (!banner_) return;
  rt_.remove(banner_);
  banner_.reset();
}

float SimulatedAdProvider::bannerHeight() const { return banner_ ? bannerPanelHeight : 0; }

}  // namespace engine::ads
