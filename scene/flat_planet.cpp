#include "scene/flat_planet.h"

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
/// Length after which the streaming strips repeat, content units: a surface map's width.
constexpr float kWrapLength = 1024;
/// cos(45) with 45 taken in radians: how far below the glow the flares sit, per flare width.
constexpr float kFlareDrop = 0.525322f;
/// Where a glowing body's glow sits once it is animated (its flares keep the spot worked
/// out from y 16).
constexpr float kGlowingGlowY = 64;
}  // namespace

float wrapStream(float y, float length) {
  if (!(length > 0)) return y;
  float v = std::fmod(y, length);
  if (v < 0) v += length;
  if (v >= length) v = 0;  // v + length rounded up to length
  return v;
}

FlatPlanet::FlatPlanet(app::App& app, int num) : PlanetObject(app, num, 1.5) {}

std::shared_ptr<FlatPlanet> FlatPlanet::create(app::App& app, int num, const PlanetRecord& rec) {
  std::shared_ptr<FlatPlanet> p(new FlatPlanet(app, num));
  p->x = app.centerX;
  p->y = 0.25f * app.deviceH;
  p->rot = static_cast<float>(-90 + app.random() * 180);
  p->startAmbience(rec);
  p->build(rec);
  return p;
}

void FlatPlanet::build(const PlanetRecord& rec) {
  auto& a = app_;
  auto& res = a.rt.resources;
  const float H = a.deviceH, W = a.deviceW;
  glowing_ = rec.glowing;
  cloudAlpha_ = rec.cloudAlphaOr();
  shadeBase_ = rec.shadowAlpha.value_or(1.0f) * 0.8f;

  auto group = [](const char* role) {
    auto g = Group::create();
    g->name = role;
    return g;
  };

  auto ground = group("ground");
  insert(ground);
  auto inner = group("inner");
  ground->insert(inner);

  // The snapshot's top edge lies on the inner origin; its content has its origin at the
  // snapshot's centre (x −256..256, y −175..175).
  auto snap = engine::Snapshot::create(kGroundW, kGroundH);
  snap->name = "snapshot";
  snap->y = kGroundH / 2;
  engine::Mask m = res.makeMask("gfx/planet_mask_flat.png", engine::WrapMode::Clamp, engine::WrapMode::Clamp);
  m.xScale = kGroundW / (m.width > 0 ? m.width : 512);
  m.yScale = kGroundH / (m.height > 0 ? m.height : 256);
  snap->mask = m;
  inner->insert(snap);
  snapshot_ = snap;

  const float top = -kGroundH / 2;
  // Two copies turned 90 degrees, so the map's width runs down the screen: the first hangs
  // down from (x, y), the second reaches up from it.
  auto addPair = [&](Group& strip, const std::string& path, const char* role1, const char* role2, float scaleAcross,
                     float px, float py, BlendMode blend, float alpha, engine::Color tint) {
    for (int i = 0; i < 2; ++i) {
      auto img = layers::picture(res, path, i == 0 ? role1 : role2);
      if (scaleAcross > 0) layers::scaleToHeight(*img, scaleAcross);
      img->rotation = 90;
      img->anchorX = i == 0 ? 0.0f : 1.0f;
      img->anchorY = 0.5f;
      img->x = px;
      img->y = py;
      img->blend = blend;
      img->alpha = alpha;
      img->tint = tint;
      strip.insert(img);
    }
  };

  auto surface = group("surface");
  addPair(*surface, rec.surfaceTex, "surface1", "surface2", 0, 0, top, BlendMode::Normal, 1, {});
  snap->insert(surface);
  surface_ = surface;

  auto clouds = group("clouds");
  addPair(*clouds, rec.cloudShadowTex, "cloudShadow1", "cloudShadow2", kGroundW, 8, top + 8, BlendMode::Multiply,
          layers::opacity(rec.cloudShadowAlphaOr()), {});
  addPair(*clouds, rec.cloudTex, "cloud1", "cloud2", kGroundW, 0, top, rec.cloudBlendOr(),
          layers::opacity(rec.cloudAlphaOr()), layers::tint(rec.cloudColor));
  snap->insert(clouds);
  clouds_ = clouds;

  // The whole ground spans 1.3 screen widths.
  sc = 1.3f * W / kGroundW;
  xScale = yScale = sc;

  // Wide towards the viewer, narrowing to the horizon at the top edge.
  snap->x2 = -kSpread;
  snap->x3 = kSpread;

  auto shade = layers::picture(res, "gfx/planet_shade_flat.png", "groundShade");
  layers::scaleToHeight(*shade, 512);
  shade->anchorY = 1;
  shade->y = kGroundH;
  shade->blend = BlendMode::Multiply;
  shade->alpha = layers::opacity(shadeBase_);
  inner->insert(shade);
  groundShade_ = shade;

  auto rim = layers::picture(res, "gfx/planet_rimshade_flat.png", "rimShade");
  layers::scaleToWidth(*rim, kGroundW);
  rim->y = 33;
  rim->tint = layers::tint(rec.rimColor, Rgb{0, 0, 0});
  rim->alpha = layers::opacity(rec.flatRimAlpha());
  inner->insert(rim);

  auto atmos = layers::picture(res, "gfx/planet_atmosphere_flat.png", "atmosphere");
  layers::scaleToWidth(*atmos, kGroundW);
  atmos->y = 20;
  atmos->tint = layers::tint(rec.atmosColor);
  atmos->blend = BlendMode::Add;
  atmos->alpha = layers::opacity(rec.flatAtmosAlpha());
  inner->insert(atmos);

  // The sun sits on the horizon; it lies inside the object and so is scaled by sc too.
  auto sun = group("sun");
  auto glow = layers::picture(res, "gfx/sun.jpg", "sunGlow");
  layers::scaleToHeight(*glow, 0.75f * H);
  glowSc_ = glow->xScale;
  glow->y = rec.glowing ? 16.0f : 0.0f;
  glow->alpha = 0.85f;
  glow->blend = BlendMode::Add;
  glow->tint = rec.sunColor.withAlpha(1);
  sun->insert(glow);
  glow_ = glow;
  const struct { const char* role; float width, drop; } flares[2] = {{"flareSmall", 0.2f, 0.15f}, {"flareLarge", 0.4f, 0.3f}};
  for (const auto& f : flares) {
    auto img = layers::picture(res, "gfx/sunflare1.png", f.role);
    layers::scaleToWidth(*img, f.width * W);
    img->y = glow->y + kFlareDrop * f.drop * W;
    img->blend = BlendMode::Add;
    img->tint = rec.sunColor.withAlpha(1);
    sun->insert(img);
    if (f.width < 0.3f) {
      flareSmall_ = img;
      flareSmallSc_ = img->xScale;
    } else {
      flareLarge_ = img;
      flareLargeSc_ = img->xScale;
    }
  }
  insert(sun);
}

void FlatPlanet::animate() {
  auto& a = app_;
  const double t = a.rt.now();
  const bool moving = a.PlanetMaker && a.PlanetMaker->moving;
  if (!moving) rotation = static_cast<float>(rot + 45 * std::sin(t / 8000));
  if (!touched) {
    rotSpeed = rotSpeed * 0.85 + 0.2;
    scroll();
  }
  if (auto s = groundShade_.get()) s->alpha = layers::opacity(shadeBase_ * a.Options.shade());
  auto clouds = clouds_.get();
  if (clouds) clouds->alpha = layers::opacity(a.Options.clouds());

  const double wave = std::sin(t / 6000);
  const float p = static_cast<float>(0.2 + std::fabs(0.8 * wave));
  if (auto glow = glow_.get()) {
    glow->rotation += 0.2f;
    glow->alpha = p;
    glow->xScale = glow->yScale = glowSc_ * p;
    if (auto f = flareSmall_.get()) {
      f->x = static_cast<float>(glow->x + wave * 0.2 * a.deviceW);
      f->alpha = 0.5f * glow->alpha;
      f->xScale = f->yScale = flareSmallSc_ * p;
    }
    if (auto f = flareLarge_.get()) {
      f->x = static_cast<float>(glow->x + wave * 0.4 * a.deviceW);
      f->alpha = 0.6f * glow->alpha;
      f->xScale = f->yScale = flareLargeSc_ * p;
    }
    if (glowing_) glow->y = kGlowingGlowY;
  }
  if (glowing_ && clouds) clouds->alpha = layers::opacity(cloudAlpha_ + 0.4 * std::sin(t / 300));

  // The strips and opacities inside the snapshot changed: render its texture again.
  if (auto snap = snapshot_.get()) snap->invalidate();
}

void FlatPlanet::scroll() {
  if (auto s = surface_.get()) s->y = wrapStream(static_cast<float>(s->y + rotSpeed), kWrapLength);
  if (auto c = clouds_.get()) c->y = wrapStream(static_cast<float>(c->y + 1.2 * rotSpeed), kWrapLength);
}

void FlatPlanet::moveIn() {
  auto& a = app_;
  if (a.audio) a.audio->playSound("PLANETIN");
  if (a.PlanetMaker) a.PlanetMaker->moving = true;
  y = a.deviceH;
  alpha = 0;
  xScale = yScale = 2 * sc;
  TweenSpec rise;
  rise.to.alpha = 1;
  rise.to.y = 0.25f * a.deviceH;
  rise.to.xScale = rise.to.yScale = sc;
  // End on the sway's value at the end of the move, so the sway takes over smoothly.
  rise.to.rotation = static_cast<float>(rot + 45 * std::sin((a.rt.now() + 1000) / 8000));
  rise.time = 1000;
  rise.easing = engine::Easing::OutQuad;
  rise.onComplete = [&a] {
    if (a.PlanetMaker) a.PlanetMaker->moving = false;
  };
  a.rt.tweenTo(shared_from_this(), rise);
}

void FlatPlanet::moveOut() {
  auto& a = app_;
  if (a.audio) a.audio->playSound("PLANETOUT");
  if (a.PlanetMaker) a.PlanetMaker->moving = true;
  // Always down to the bottom edge, whichever way the sequence steps.
  TweenSpec sink;
  sink.to.alpha = 0;
  sink.to.y = a.deviceH;
  sink.to.xScale = sink.to.yScale = 2 * sc;
  sink.to.rotation = 0;
  sink.time = 1000;
  sink.easing = engine::Easing::InQuad;
  sink.onComplete = [self = weakSelf()] {
    if (auto p = self.lock(); p && !p->removed()) p->remove();
  };
  a.rt.tweenTo(shared_from_this(), sink);
}

void FlatPlanet::describeFields(engine::FieldSink& sink) const {
  PlanetObject::describeFields(sink);
  sink.number("rot", rot);
  sink.number("sc", sc);
}

}  // namespace scene
