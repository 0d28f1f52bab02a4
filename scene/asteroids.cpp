// Asteroids of the director: a flight from a corner towards the body, smoke behind it, and
// the impact's flare and glow. Everything lives in GrpAsteroids and removes itself when its
// last tween ends (tweens of a removed object never call back).
#include <memory>

#include "app/app.h"
#include "engine/display/image.h"
#include "scene/anim.h"
#include "scene/asteroid_object.h"

namespace scene {

using engine::Easing;
using engine::Handle;
using engine::Image;
using engine::TweenSpec;

namespace {

constexpr int kMaxObjects = 10;
constexpr engine::Color kImpactTint{1, 0.8f, 0.7f, 1};

// The scale that makes a picture `width` pixels wide 20 % of the screen width.
float baseScale(const app::App& a, float width) { return width > 0 ? 0.2f * a.deviceW / width : 0; }

// Removal at the end of an object's last tween, if it still exists then.
std::function<void()> removeWhenDone(engine::Runtime& rt, const std::shared_ptr<engine::DisplayObject>& o) {
  Handle<engine::DisplayObject> h(o);
  return [&rt, h] {
    if (auto obj = h.get()) rt.remove(obj);
  };
}

}  // namespace

void Anim::createAsteroids() {
  auto& a = app_;
  if (a.GrpAsteroids->numChildren() >= kMaxObjects) return;
  const bool right = a.random(0, 1) == 1, bottom = a.random(0, 1) == 1;
  a.SeqAsteroid1.time = a.random(1200, 2000);  // one pass of the 48 frames, repeated all flight long
  const double s = 0.25 + a.random() * 1.75;
  a.audio->playSound("ASTEROID", 300);

  auto sprite = engine::Sprite::create(a.TexAsteroid1, {a.SeqAsteroid1});
  auto ast = AsteroidObject::create(sprite);
  a.GrpAsteroids->insert(ast);
  const float sc = static_cast<float>(baseScale(a, ast->spriteWidth()) * s);
  ast->xScale = ast->yScale = sc;
  const float e = ast->spriteWidth() * sc;
  ast->x = right ? a.deviceW + e : -e;
  ast->y = bottom ? a.deviceH + e : -e;
  sprite->setSequence(a.SeqAsteroid1.name);
  sprite->play();

  TweenSpec fly;
  fly.time = a.random(4000, 8000);
  fly.easing = Easing::OutQuad;
  fly.to.x = a.centerX;
  fly.to.y = a.centerY;
  fly.to.xScale = fly.to.yScale = 0.01f;
  fly.to.alpha = 0.7f;
  Handle<AsteroidObject> h(ast);
  fly.onComplete = [this, h] {
    auto obj = h.get();
    if (!obj) return;
    fx_asteroidImpact(obj);
    app_.rt.remove(obj);
  };
  a.rt.tweenTo(ast, fly);
}

void Anim::smokeTrail(const std::shared_ptr<AsteroidObject>& asteroid, int /*position*/) {
  auto& a = app_;
  if (!asteroid) return;
  const double life = a.random(3000, 6000);
  auto puff = Image::create(a.rt.resources, "gfx/smoke2.jpg");
  puff->name = "smoke";
  puff->x = asteroid->x + a.random(-5, 5) * asteroid->xScale;
  puff->y = asteroid->y + a.random(-5, 5) * asteroid->xScale;
  const float s0 = static_cast<float>(baseScale(a, puff->width()) * asteroid->xScale * (0.85 + a.random() * 0.3));
  const float s1 = static_cast<float>(s0 * (1.5 + a.random() * 0.5));
  puff->xScale = puff->yScale = s0;
  puff->alpha = 0;
  puff->rotation = static_cast<float>(a.random(0, 360));
  puff->blend = engine::BlendMode::Screen;
  puff->tint = a.random(0, 1) == 1 ? engine::Color{0.9f, 0.8f, 0.7f, 1} : engine::Color{0.8f, 0.9f, 1, 1};
  a.GrpAsteroids->insert(puff);

  TweenSpec show;
  show.to.alpha = static_cast<float>(0.2 + a.random() * 0.4);
  show.time = 250;
  a.rt.tweenTo(puff, show);
  TweenSpec fade;
  fade.to.alpha = 0;
  fade.time = 0.5 * life;
  fade.delay = 0.5 * life;
  a.rt.tweenTo(puff, fade);
  TweenSpec grow;
  grow.to.xScale = grow.to.yScale = s1;
  grow.to.rotation = puff->rotation + a.random(-15, 15);
  grow.time = life;
  grow.onComplete = removeWhenDone(a.rt, puff);
  a.rt.tweenTo(puff, grow);
}

void Anim::fx_asteroidImpact(const std::shared_ptr<AsteroidObject>& asteroid) {
  auto& a = app_;
  if (!asteroid || a.flatMode) return;
  // The body (child 1 of the planet, child 1 of GrpPlanets) must be squarely in view: not
  // moving out (x = 0) and at least half its size.
  auto planet = std::dynamic_pointer_cast<engine::Group>(a.GrpPlanets->child(1));
  auto body = planet ? planet->child(1) : nullptr;
  if (!body || body->x != 0 || body->xScale < 0.5f) return;
  a.audio->playSound("IMPACT");

  auto flare = Image::create(a.rt.resources, "gfx/sunflare1.png");
  flare->name = "impactFlare";
  flare->x = asteroid->x;
  flare->y = asteroid->y;
  flare->xScale = flare->yScale = 0.01f;
  flare->blend = engine::BlendMode::Add;
  flare->tint = kImpactTint;
  a.GrpAsteroids->insert(flare);
  TweenSpec burst;
  burst.time = a.random(3000, 6000);
  burst.to.xScale = burst.to.yScale = static_cast<float>(baseScale(a, flare->width()) * (0.85 + a.random() * 0.3));
  burst.to.alpha = 0;
  burst.onComplete = removeWhenDone(a.rt, flare);
  a.rt.tweenTo(flare, burst);

  auto glow = Image::create(a.rt.resources, "gfx/sun.jpg");
  glow->name = "impactGlow";
  glow->x = asteroid->x;
  glow->y = asteroid->y;
  const float g0 = static_cast<float>(baseScale(a, glow->width()) * (0.85 + a.random() * 0.3));
  glow->xScale = glow->yScale = g0;
  glow->blend = engine::BlendMode::Add;
  glow->tint = kImpactTint;
  a.GrpAsteroids->insert(glow);
  TweenSpec fade;
  fade.time = a.random(1500, 3000);
  fade.to.xScale = fade.to.yScale = g0 / 100;
  fade.to.alpha = 0;
  fade.onComplete = removeWhenDone(a.rt, glow);
  a.rt.tweenTo(glow, fade);
}

}  // namespace scene
