/*
 * Draws a planet as a stack of flat pictures and keeps it alive frame by frame. create places the
 * object and has build assemble the layer tree, keeping handles to the layers that move or change
 * later. moveIn and moveOut run tweens on the body group, and while PlanetMaker::moving is set,
 * animate leaves the body's scale to them. Otherwise animate breathes the zoom, and in both cases
 * it tilts the body, scrolls the strips and pulses the light. Every access goes through a handle
 * that is tested first, since the tree owns the layers.
 */
#include "scene/sphere_planet.h"

#include <cmath>

#include "app/app.h"
#include "scene/planet_layers.h"
#include "scene/planet_maker.h"

namespace scene {

using engine::BlendMode;
using engine::Group;
using engine::Image;
using engine::TweenSpec;

namespace {
/// cos(45) with 45 taken in radians: how far below the glow the flares sit, per flare width.
constexpr float kFlareDrop = 0.525322f;
}  // namespace

// Scrolling past one period jumps back by exactly that period, where the second copy shows the
// same picture. With period 1024, -1024.2 becomes -0.2, and 0.2, reached when spinning the other
// way, becomes -1023.8.
float wrapStrip(float x, float period) {
  if (!(period > 0)) return x;
  float v = std::fmod(x, period);
  if (v > 0) v -= period;
  if (v <= -period) v = 0;  // x was a whole number of periods left of 0, or v - period rounded
  return v;
}

SpherePlanet::SpherePlanet(app::App& app, int num) : PlanetObject(app, num, 0.3) {}

std::shared_ptr<SpherePlanet> SpherePlanet::create(app::App& app, int num, const PlanetRecord& rec) {
  std::shared_ptr<SpherePlanet> p(new SpherePlanet(app, num));
  p->x = app.centerX;
  p->y = app.centerY;
  p->startAmbience(rec);
  p->build(rec);
  return p;
}

// The order of the inserts is both the drawing order and the child numbering, so a new layer
// changes what it covers and the positions of those after it.
void SpherePlanet::build(const PlanetRecord& rec) {
  auto& a = app_;
  auto& res = a.rt.resources;
  const float H = a.deviceH, W = a.deviceW;
  // animate has no access to the record, so the values it needs are copied here.
  glowing_ = rec.glowing;
  shadowAlpha_ = rec.shadowAlpha.value_or(1.0f);
  cloudAlpha_ = rec.cloudAlphaOr();
  coronaAlpha_ = rec.coronaAlpha.value_or(0.0f);

  auto group = [](const char* role) {
    auto g = Group::create();
    g->name = role;
    return g;
  };

  auto body = group("body");
  // The starting size from which moveIn grows the body.
  body->xScale = body->yScale = 0.1f;
  insert(body);
  body_ = body;

  // The disc's circular mask is clamped, or the disc would tile; every other texture keeps
  // the default of repeating.
  auto disc = group("disc");
  engine::Mask m = res.makeMask("gfx/planet_mask.png", engine::WrapMode::Clamp, engine::WrapMode::Clamp);
  // The mask picture is 512 pixels high, so this makes it one screen height: 0.625 for H = 320,
  // where the globe radius below becomes 156.25.
  m.xScale = m.yScale = H / 512;
  disc->mask = m;
  // The globe look projects the strips onto a sphere as big as the mask's disc (250 of its 512 px).
  if (a.globeView) disc->globeRadius = 250.0f / 512.0f * H;
  body->insert(disc);

  // 1.1 surface: two copies one period apart; each showing starts at another longitude.
  auto surface = group("surface");
  for (int i = 0; i < 2; ++i) {
    auto img = layers::picture(res, rec.surfaceTex, i == 0 ? "surface1" : "surface2");
    layers::scaleToHeight(*img, H);
    img->globeStrip = true;
    // The period must be the scaled width, because the strip's x and both copies' positions are in
    // content units.
    surfacePeriod = img->width() * img->xScale;
    img->x = i * surfacePeriod;
    surface->insert(img);
  }
  surface->x = wrapStrip(static_cast<float>(-a.random() * surfacePeriod), surfacePeriod);
  disc->insert(surface);
  surface_ = surface;

  // 1.2 shine
  auto shine = layers::picture(res, "gfx/planet_shine.png", "shine");
  layers::scaleToHeight(*shine, 1.2f * H);
  shine->tint = layers::tint(rec.shineColor);
  shine->alpha = 0.9f;
  disc->insert(shine);

  // 1.3 clouds: shadows first, multiplied 8 units below and right of the clouds.
  auto clouds = group("clouds");
  for (int i = 0; i < 2; ++i) {
    auto img = layers::picture(res, rec.cloudShadowTex, i == 0 ? "cloudShadow1" : "cloudShadow2");
    layers::scaleToHeight(*img, H);
    // The whole group wraps by cloudPeriod, taken from the cloud copies below. The shadow texture
    // therefore has to scale to the same width as the cloud texture, or the shadows would jump at
    // each wrap.
    img->x = 8 + i * img->width() * img->xScale;
    img->y = 8;
    img->blend = BlendMode::Multiply;
    img->globeStrip = true;
    img->alpha = layers::opacity(rec.cloudShadowAlphaOr());
    clouds->insert(img);
  }
  for (int i = 0; i < 2; ++i) {
    auto img = layers::picture(res, rec.cloudTex, i == 0 ? "cloud1" : "cloud2");
    layers::scaleToHeight(*img, H);
    cloudPeriod = img->width() * img->xScale;
    img->globeStrip = true;
    img->x = i * cloudPeriod;
    img->alpha = layers::opacity(rec.cloudAlphaOr());
    img->blend = rec.cloudBlendOr();
    img->tint = layers::tint(rec.cloudColor);
    clouds->insert(img);
  }
  disc->insert(clouds);
  clouds_ = clouds;

  // 1.4 rim shade, 1.5 night shadow
  auto rim = layers::picture(res, "gfx/planet_rimshade.png", "rimShade");
  layers::scaleToHeight(*rim, 1.05f * H);
  rim->alpha = layers::opacity(rec.sphereRimAlpha());
  rim->blend = BlendMode::Multiply;
  // Black is the fallback when the record names no rim colour.
  rim->tint = layers::tint(rec.rimColor, Rgb{0, 0, 0});
  disc->insert(rim);

  auto night = layers::picture(res, "gfx/planet_shadow.png", "nightShadow");
  layers::scaleToHeight(*night, 1.15f * H);
  night->alpha = layers::opacity(shadowAlpha_);
  night->blend = BlendMode::Multiply;
  disc->insert(night);
  nightShadow_ = night;

  // 1.6 the ring's shadow on the disc
  auto ringShadow = group("ringShadow");
  // The group is inserted even when there is no ring, so the disc's child count stays the same for
  // every planet.
  if (rec.ring) {
    auto img = layers::picture(res, "gfx/planet_ring_shadow.png", "ringShadowPicture");
    layers::scaleToWidth(*img, 2.1f * H);
    img->y = 0.05f * H;
    img->alpha = layers::opacity(rec.ringShadowAlpha.value_or(1.0f));
    img->blend = BlendMode::Multiply;
    ringShadow->insert(img);
  }
  disc->insert(ringShadow);

  // 2 atmosphere, outside the mask so the halo reaches beyond the disc
  auto atmos = layers::picture(res, "gfx/planet_atmosphere.png", "atmosphere");
  layers::scaleToHeight(*atmos, 1.15f * H);
  atmos->tint = layers::tint(rec.atmosColor);
  atmos->alpha = layers::opacity(rec.sphereAtmosAlpha());
  atmos->blend = BlendMode::Add;
  body->insert(atmos);

  // 3 ring or corona (a ring wins)
  auto roc = group("ringOrCorona");
  if (rec.ring) {
    auto img = layers::picture(res, "gfx/planet_ring.png", "ring");
    layers::scaleToWidth(*img, 2.1f * H);
    img->alpha = layers::opacity(rec.ringAlpha.value_or(1.0f));
    img->tint = layers::tint(rec.ringColor);
    roc->insert(img);
  } else if (rec.corona) {
    auto img = layers::picture(res, "gfx/planet_corona.jpg", "corona");
    layers::scaleToWidth(*img, 2.4f * H);
    img->alpha = layers::opacity(coronaAlpha_);
    img->blend = BlendMode::Add;
    img->tint = layers::tint(rec.coronaColor);
    roc->insert(img);
  }
  body->insert(roc);
  ringOrCorona_ = roc;

  // 4 sun: behind the centre of a glowing body, else up and to the left at 140 degrees.
  auto sun = group("sun");
  auto glow = layers::picture(res, "gfx/sun.jpg", "sunGlow");
  layers::scaleToHeight(*glow, 1.15f * H);
  glow->alpha = 0.85f;
  glow->blend = BlendMode::Add;
  glow->tint = rec.sunColor.withAlpha(1);
  if (!rec.glowing) {
    const double a140 = -140.0 * 3.14159265358979 / 180.0;
    // With H = 320 this puts the glow at about (-103, -123), a distance of half a screen height
    // from the centre.
    glow->x = static_cast<float>(std::sin(a140) * 0.5 * H);
    glow->y = static_cast<float>(std::cos(a140) * 0.5 * H);
  }
  sun->insert(glow);
  glow_ = glow;
  const struct { const char* role; float width, drop; } flares[2] = {{"flareSmall", 0.2f, 0.15f}, {"flareLarge", 0.4f, 0.3f}};
  for (const auto& f : flares) {
    auto img = layers::picture(res, "gfx/sunflare1.png", f.role);
    layers::scaleToWidth(*img, f.width * W);
    // With W = 480 the small flare sits about 38 units below the glow and the large one about 76.
    // Their sideways position is left to animate.
    img->y = glow->y + kFlareDrop * f.drop * W;
    img->blend = BlendMode::Add;
    img->tint = rec.sunColor.withAlpha(1);
    sun->insert(img);
    (f.width < 0.3f ? flareSmall_ : flareLarge_) = img;
  }
  body->insert(sun);
}

void SpherePlanet::animate() {
  auto& a = app_;
  const double t = a.rt.now();
  auto body = body_.get();
  if (!body) return;
  // During a move the grow or fly tween owns the body's scale; writing it here as well would fight
  // the tween.
  const bool moving = a.PlanetMaker && a.PlanetMaker->moving;
  const double zoomSpeed = a.PlanetMaker ? a.PlanetMaker->planetZoomSpeed : 7000;
  // Breathes by 0.4 either way around the chosen zoom: a zoom of 1 swings between 0.6 and 1.4.
  if (!moving) body->xScale = body->yScale = static_cast<float>(a.Options.zoom() + 0.4 * std::sin(t / zoomSpeed));
  body->rotation = static_cast<float>(15 * std::sin(t / 8500));

  auto clouds = clouds_.get();
  if (clouds) clouds->alpha = layers::opacity(a.Options.clouds());
  if (auto night = nightShadow_.get()) night->alpha = layers::opacity(shadowAlpha_ * a.Options.shade());

  if (!touched) {
    // Eases any spin towards 0.1 / 0.15, about 0.67. A fast spin of 10 drops to 8.6, then 7.41; a
    // backward spin slows, turns and ends at the same speed.
    rotSpeed = rotSpeed * 0.85 + 0.1;
    scroll();
  }

  auto glow = glow_.get();
  if (glow) {
    glow->rotation += 0.2f;
    glow->alpha = layers::opacity(0.2 + 0.8 * std::sin(t / 4000));
    // Both flares swing in step around the glow, the large one twice as far: 96 and 192 units for
    // a width of 480.
    const double drift = std::sin(t / 6000);
    if (auto f = flareSmall_.get()) {
      f->x = static_cast<float>(glow->x + drift * 0.2 * a.deviceW);
      f->alpha = 0.5f * glow->alpha;
    }
    if (auto f = flareLarge_.get()) {
      f->x = static_cast<float>(glow->x + drift * 0.4 * a.deviceW);
      f->alpha = 0.6f * glow->alpha;
    }
  }

  // Has to come after the general code, because it replaces the glow and cloud alphas set there,
  // including the clouds option. The flares keep the alpha they took from the earlier glow value.
  if (glowing_) {
    if (glow) glow->alpha = layers::opacity(0.6 + 0.3 * std::sin(t / 4000));
    // A quick flicker around the record's own cloud alpha; 0.9 gives raw values from 0.5 to 1.3.
    if (clouds) clouds->alpha = layers::opacity(cloudAlpha_ + 0.4 * std::sin(t / 300));
    if (auto roc = ringOrCorona_.get()) {
      roc->rotation += 0.2f;
      // Pulses between coronaAlpha_ and 0.4 above it.
      roc->alpha = layers::opacity(coronaAlpha_ + 0.2 + 0.2 * std::sin(t / 4000));
    }
  }
}

void SpherePlanet::scroll() {
  if (auto s = surface_.get()) s->x = wrapStrip(static_cast<float>(s->x - rotSpeed), surfacePeriod);
  // Clouds run 1.2 times as fast as the ground, so they drift across it. Each strip wraps by its
  // own period, as the two textures may differ in width.
  if (auto c = clouds_.get()) c->x = wrapStrip(static_cast<float>(c->x - 1.2 * rotSpeed), cloudPeriod);
}

void SpherePlanet::moveIn() {
  auto& a = app_;
  if (a.audio) a.audio->playSound("PLANETIN");
  if (a.PlanetMaker) a.PlanetMaker->moving = true;
  alpha = 0;
  auto body = body_.get();
  if (!body) return;
  // Land on the zoom the breathing will have when the move ends, so it takes over smoothly.
  const double zoomSpeed = a.PlanetMaker ? a.PlanetMaker->planetZoomSpeed : 7000;
  // The 1000 added to the time is the length of the grow tween below. Change both together, or the
  // size jumps when animate takes over.
  const float z = static_cast<float>(a.Options.zoom() + 0.4 * std::sin((a.rt.now() + 1000) / zoomSpeed));

  TweenSpec fade;
  fade.to.alpha = 1;
  fade.time = 2000;
  // The fade acts on the whole object and the growth on the body group, so they run side by side.
  // The fade lasts 1000 longer than the growth and goes on after moving is cleared.
  a.rt.tweenTo(shared_from_this(), fade);

  TweenSpec grow;
  grow.to.x = 0;
  grow.to.xScale = grow.to.yScale = z;
  grow.time = 1000;
  grow.easing = engine::Easing::InOutQuad;
  // Captures only the app, so clearing the flag does not depend on this planet.
  grow.onComplete = [&a] {
    if (a.PlanetMaker) a.PlanetMaker->moving = false;
  };
  a.rt.tweenTo(body, grow);
}

void SpherePlanet::moveOut() {
  auto& a = app_;
  if (a.audio) a.audio->playSound("PLANETOUT");
  if (a.PlanetMaker) a.PlanetMaker->moving = true;
  auto body = body_.get();
  if (!body) return;
  const float s = 3 * xScale;  // the object itself is never scaled
  const int next = a.PlanetMaker ? a.PlanetMaker->next : 0;
  // Towards the right when the coming body number is lower, else to the left.
  const float away = 0.5f * a.deviceW + a.deviceH * s;

  TweenSpec fade;
  fade.to.alpha = 0;
  fade.time = 1000;
  a.rt.tweenTo(body, fade);

  TweenSpec fly;
  // Planet 3 leaves to the left when 5 comes next and to the right when 2 does; equal numbers go
  // left.
  fly.to.x = num > next ? away : -away;
  fly.to.y = 0;
  fly.to.xScale = fly.to.yScale = s;
  fly.time = 1000;
  fly.easing = engine::Easing::InQuad;
  // The weak pointer keeps the tween from prolonging the planet's life, and the removed() test
  // prevents a second removal. Called without arguments, remove() is the final step, which also
  // composes the next body if createNext is set.
  fly.onComplete = [self = weakSelf()] {
    if (auto p = self.lock(); p && !p->removed()) p->remove();
  };
  a.rt.tweenTo(body, fly);
}

}  // namespace scene
