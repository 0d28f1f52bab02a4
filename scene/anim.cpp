#include "scene/anim.h"

#include <cmath>

#include "ads/ad_manager.h"
#include "app/app.h"
#include "menu/menu.h"
#include "scene/asteroid_object.h"
#include "scene/planet_data.h"
#include "scene/planet_maker.h"
#include "scene/space.h"

namespace scene {

using engine::TweenSpec;

void Anim::buildScene(double t) {
  justStarted = false;
  lastBGChange = t;
  auto& a = app_;
  a.Menu->create();
  a.Space->createStars();
  a.Space->createBG();
  a.PlanetMaker->create(a.random(1, a.PlanetData->count()));
  a.GrpOverlay->x = a.centerX;
  a.GrpOverlay->y = a.centerY;
  setOverlay();
  // the mask tiles as it drifts
  engine::Mask m = a.rt.resources.makeMask("gfx/overlay_mask.png", engine::WrapMode::Repeat, engine::WrapMode::Repeat);
  m.xScale = a.deviceW / 256;
  m.yScale = a.deviceH / 256;
  a.GrpOverlay->mask = m;
}

void Anim::onEnterFrame() {
  auto& a = app_;
  const double t = a.rt.now();
  ++frame;
  if (justStarted) buildScene(t);

  a.Menu->animate();

  a.Options.setZoom(a.Options.zoom() + (a.currZoom - a.Options.zoom()) / 16);

  if (a.Options.showOverlay() && a.GrpOverlay->mask) {
    a.GrpOverlay->mask->x = static_cast<float>(std::sin(t / 2000) * 0.3 * a.deviceW);
    a.GrpOverlay->mask->y = static_cast<float>(std::cos(t / 3300) * 0.3 * a.deviceH);
  }

  a.Space->animate();

  if (auto planet = std::dynamic_pointer_cast<PlanetObject>(a.GrpPlanets->child(1))) planet->animate();

  // A random asteroid only into an empty sky: about one every 25 s at 30 frames a second.
  if (a.Options.showAsteroids() && a.GrpAsteroids->numChildren() == 0 && a.random(0, 750) == 20) createAsteroids();

  // Smoke behind every asteroid each third frame; puffs laid now are not visited.
  if (frame % 3 == 0) {
    const auto children = a.GrpAsteroids->children();
    for (size_t i = 0; i < children.size(); ++i)
      if (auto ast = std::dynamic_pointer_cast<AsteroidObject>(children[i]); ast && !ast->removed())
        smokeTrail(ast, static_cast<int>(i) + 1);
  }

  // Backdrop change: the clock is compared with the last change, so a late frame simply
  // makes the change later and never runs it twice for one period.
  if (a.Options.bgChange() > 0 && t - lastBGChange > a.Options.bgChange() + a.Options.bgFadeDur()) {
    lastBGChange = t;
    a.Space->nextBG();
  }

  // Interstitial, free edition only: an attempt that shows nothing closes at once.
  if (a.asv && a.Ad && t - a.Ad->lastInterstitial >= a.Ad->interstitialFreq) {
    // The attempt counts from the time it was due, not from the frame that noticed it, so a
    // late frame does not push every later attempt back; after a long stall the next one is
    // still a whole interval away.
    const double late = a.Ad->interstitialFreq > 0 ? std::fmod(t - a.Ad->lastInterstitial, a.Ad->interstitialFreq) : 0;
    a.Ad->lastInterstitial = t - late;
    a.Ad->onInterstitialClose = [] {};
    const std::optional<bool> shown = a.Ad->showInterstitialAd();
    if (shown == false && a.Ad->onInterstitialClose) a.Ad->onInterstitialClose();
  }

  // Next body: held back while the menu is open or a finger holds the body, so it comes on
  // the first frame after either ends once the interval is over.
  if (a.Options.planetChange() > 0 && t - a.lastPlanetChange > a.Options.planetChange() + a.Options.planetChangeDur()) {
    auto planet = std::dynamic_pointer_cast<PlanetObject>(a.GrpPlanets->child(1));
    if (!a.Menu->open && planet && !planet->touched) {
      a.lastPlanetChange = t;
      a.PlanetMaker->removeNext();
    }
  }
}

void Anim::setOverlay() {
  auto& a = app_;
  if (overlayPicture_) {
    overlayPicture_->removeSelf();
    overlayPicture_.reset();
  }
  if (!a.Options.showOverlay()) return;
  const int tint = a.random(1, 4) - 1;
  const int pic = a.random(1, 6);
  auto img = engine::Image::create(a.rt.resources, "gfx/overlay" + std::to_string(pic) + ".jpg", a.deviceW, a.deviceH);
  img->name = "overlay";
  img->blend = engine::BlendMode::Add;
  img->tint = {kOverlayTints[tint][0], kOverlayTints[tint][1], kOverlayTints[tint][2], 1};
  a.GrpOverlay->insert(img);
  overlayPicture_ = img;

  const double d = a.random(8000, 15000);
  const double D = a.random(10000, 20000);
  a.GrpOverlay->alpha = 0;
  a.rt.tweens.cancel(a.GrpOverlay.get());
  TweenSpec rise;
  rise.to.alpha = 1;
  rise.time = 0.3 * D;
  rise.delay = d;
  a.rt.tweenTo(a.GrpOverlay, rise);
  TweenSpec fall;
  fall.to.alpha = 0;
  fall.time = 0.6 * D;
  fall.delay = d + 0.4 * D;
  fall.onComplete = [this] { setOverlay(); };
  a.rt.tweenTo(a.GrpOverlay, fall);
}

nlohmann::json Anim::state() const {
  return {{"justStarted", justStarted}, {"lastBGChange", lastBGChange}, {"frame", frame}};
}

}  // namespace scene
