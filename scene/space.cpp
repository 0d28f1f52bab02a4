/*
 * Builds and moves the backdrop. Backgrounds and the star field are SpaceObjects placed in
 * GrpSpace and tracked by handles in Objects, which animate walks each frame to drift their
 * layers. Fades, streak flights and dust flights run as tweens instead, and a flight's completion
 * starts the next one. Replacing a background overlaps two objects: the old one swells and fades
 * out while the new one fades in beneath it.
 */
#include "scene/space.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"

namespace scene {

using engine::Easing;
using engine::Handle;
using engine::Image;
using engine::TweenSpec;

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr int kStreaks = 5, kDust = 7;
}  // namespace

void SpaceObject::remove(bool immediate) { owner_->removeBG(*this, immediate); }

void SpaceObject::describeFields(engine::FieldSink& sink) const {
  if (isBG) sink.flag("isBG", true);
  if (isStars) sink.flag("isStars", true);
}

Space::Space(app::App& app) : app_(app) {}
Space::~Space() { *alive_ = false; }

float Space::wrapLayer(float x, float width) {
  // Written as a negated test so that a NaN width is caught as well as zero and negative ones.
  if (!(width > 0)) return 0;
  x = std::fmod(x, width);
  // With width 480, x = 0.3 becomes -479.7: the second copy takes the place the first one held, so
  // the jump does not show.
  if (x > 0) x -= width;
  // For a tiny positive x the subtraction can round to exactly -width, which is outside the range;
  // this brings it back to 0.
  if (x <= -width) x += width;
  return x + 0.0f;  // no -0
}

// Two copies of a picture side by side (at 0 and deviceW), each stretched to the screen.
std::shared_ptr<engine::Group> Space::makeLayer(const std::string& path, float alpha, bool mirrored) {
  auto& a = app_;
  auto layer = engine::Group::create();
  layer->alpha = alpha;
  for (int i = 0; i < 2; ++i) {
    auto pic = Image::create(a.rt.resources, path);
    // A picture without a size would cause a division by zero, so it keeps its default scale.
    if (pic->width() > 0 && pic->height() > 0) {
      // A negative horizontal scale flips the picture, so the two layers of a background differ
      // although they share one file.
      pic->xScale = a.deviceW / pic->width() * (mirrored ? -1 : 1);
      pic->yScale = a.deviceH / pic->height();
    }
    pic->x = i * a.deviceW;
    pic->blend = engine::BlendMode::Add;
    layer->insert(pic);
  }
  return layer;
}

std::shared_ptr<SpaceObject> Space::createBG(std::optional<int> excluded) {
  auto& a = app_;
  // Draws again while the number equals the excluded one. With a single picture the repeat is
  // skipped, as it could never end.
  int n = a.random(1, numTex);
  while (excluded && n == *excluded && numTex > 1) n = a.random(1, numTex);
  lastNum = n;
  const std::string path = "gfx/space" + std::to_string(n) + ".jpg";

  std::shared_ptr<SpaceObject> bg(new SpaceObject(*this));
  bg->isBG = true;
  bg->name = "background";
  bg->x = a.centerX;
  bg->y = a.centerY;
  bg->alpha = 0;
  // animate finds the two layers by position, so layerA must stay child 1 and layerB child 2. It
  // also overwrites the 0.4 alpha given here.
  bg->insert(makeLayer(path, 0.4f, false))->name = "layerA";
  bg->insert(makeLayer(path, 0.4f, true))->name = "layerB";
  a.GrpSpace->insertAt(1, bg);  // beneath the old background and the star field

  TweenSpec in;
  in.to.alpha = 1;
  in.time = a.Options.bgFadeDur();
  a.rt.tweenTo(bg, in);
  Objects.emplace_back(bg);
  return bg;
}

// Works in two stages: the animated call only starts the swelling fade, whose end calls
// remove(true) and so comes back here to drop the entry and delete the object.
void Space::removeBG(SpaceObject& bg, bool immediate) {
  auto& a = app_;
  auto self = std::static_pointer_cast<SpaceObject>(bg.shared_from_this());
  if (immediate) {
    std::erase_if(Objects, [&](const Handle<SpaceObject>& h) {
      auto o = h.get();
      return !o || o.get() == &bg;
    });
    a.rt.remove(self);
    return;
  }
  a.rt.tweens.cancel(&bg);  // a fade-in still running must not fight the fade-out
  TweenSpec out;
  out.to.xScale = out.to.yScale = 1.75f;
  out.to.alpha = 0;
  out.time = a.Options.bgFadeDur();
  out.easing = Easing::InQuad;
  Handle<SpaceObject> h(self);
  // The weak pointer expires when the Space is destroyed, so a tween that ends later does not
  // reach into it.
  std::weak_ptr<bool> alive = alive_;
  out.onComplete = [h, alive] {
    if (auto o = h.get(); o && !alive.expired()) o->remove(true);
  };
  a.rt.tweenTo(self, out);
}

void Space::nextBG() {
  for (const auto& h : Objects) {
    auto o = h.get();
    if (o && o->isBG) {
      o->remove();
      createBG(lastNum);
      // Leave the loop at once: createBG appends to Objects, which can reallocate the vector being
      // walked.
      return;
    }
  }
}

std::shared_ptr<SpaceObject> Space::createStars() {
  auto& a = app_;
  std::shared_ptr<SpaceObject> stars(new SpaceObject(*this));
  stars->isStars = true;
  stars->name = "stars";
  stars->x = a.centerX;
  stars->y = a.centerY;
  // animate drifts child 1 of the star field, so the star layer has to be inserted before the
  // streaks.
  stars->insert(makeLayer("gfx/stars.jpg", 1, false))->name = "starLayer";
  for (const auto& pic : static_cast<engine::Group&>(*stars->child(1)).children()) pic->alpha = 0.5f;
  auto streaks = stars->insert(engine::Group::create());
  streaks->name = "streakLayer";
  a.GrpSpace->insert(stars);
  Objects.emplace_back(stars);

  for (int i = 0; i < kStreaks + kDust; ++i) {
    auto img = Image::create(a.rt.resources, i < kStreaks ? "gfx/stripe.png" : "gfx/dust.jpg");
    img->blend = engine::BlendMode::Add;
    img->alpha = 0;
    streaks->insert(img);
  }
  for (int i = 0; i < kStreaks + kDust; ++i) {
    // Children count from 1 and keep the insertion order: 1 to 5 are streaks, 6 to 12 dust clouds.
    Handle<Image> h(std::static_pointer_cast<Image>(streaks->child(i + 1)));
    if (i < kStreaks) runStreak(h);
    else runDust(h);
  }
  return stars;
}

// One flight of a light streak from the centre, one screen width along its own length,
// growing to one or two screen heights; then the next flight.
void Space::runStreak(const Handle<Image>& streak) {
  auto img = streak.get();
  // A streak that has been deleted ends its own chain of flights here.
  if (!img) return;
  auto& a = app_;
  const int rot = a.random(0, 360);
  const float w = img->width() > 0 ? img->width() : 1, h = img->height() > 0 ? img->height() : 1;
  img->rotation = static_cast<float>(rot);
  img->x = img->y = 0;
  // Makes the streak 3 units wide whatever the width of its picture.
  img->xScale = 3 / w;
  img->yScale = 0.01f;
  img->alpha = 0;
  const auto* c = colors[a.random(0, 2)];
  img->tint = {c[0], c[1], c[2], 1};
  TweenSpec fly;
  fly.time = a.random(1000, 5000);
  fly.easing = Easing::InQuad;
  fly.to.yScale = static_cast<float>((a.deviceH + a.random() * a.deviceH) / h);
  fly.to.alpha = 1;
  // The direction follows the rotation, so the streak flies along its length: rot 0 heads straight
  // down, rot 90 gives (-deviceW, 0), straight left.
  fly.to.x = static_cast<float>(std::sin(-rot * kDegToRad) * a.deviceW);
  fly.to.y = static_cast<float>(std::cos(-rot * kDegToRad) * a.deviceW);
  std::weak_ptr<bool> alive = alive_;
  fly.onComplete = [this, alive, streak] {
    if (!alive.expired()) runStreak(streak);
  };
  a.rt.tweenTo(img, fly);
}

// One slow flight of a dust cloud from the centre, growing to one screen width.
void Space::runDust(const Handle<Image>& dust) {
  auto img = dust.get();
  if (!img) return;
  auto& a = app_;
  const int rot = a.random(0, 360);
  const float w = img->width() > 0 ? img->width() : 1;
  img->rotation = static_cast<float>(rot);
  img->x = img->y = 0;
  img->xScale = img->yScale = 0.01f;
  img->alpha = 0;
  const auto* c = colors[a.random(0, 2)];
  img->tint = {c[0], c[1], c[2], 1};
  TweenSpec fly;
  fly.time = a.random(10000, 20000);
  fly.easing = Easing::InQuad;
  // Both axes share one factor, so the cloud keeps its proportions while it grows.
  fly.to.xScale = fly.to.yScale = a.deviceW / w;
  fly.to.alpha = 1;
  fly.to.x = static_cast<float>(std::sin(-rot * kDegToRad) * 1.1 * a.deviceW);
  fly.to.y = static_cast<float>(std::cos(-rot * kDegToRad) * 1.1 * a.deviceW);
  std::weak_ptr<bool> alive = alive_;
  fly.onComplete = [this, alive, dust] {
    if (!alive.expired()) runDust(dust);
  };
  a.rt.tweenTo(img, fly);
}

void Space::animate() {
  auto& a = app_;
  const double t = a.rt.now();
  // Must come before the loop, which uses each object without testing it for null.
  std::erase_if(Objects, [](const Handle<SpaceObject>& h) { return !h; });
  for (const auto& h : Objects) {
    auto o = h.get();
    if (o->isBG && o->numChildren() >= 2) {
      auto la = o->child(1), lb = o->child(2);
      la->x = wrapLayer(la->x + 0.3f, a.deviceW);
      lb->x = wrapLayer(lb->x + 0.4f, a.deviceW);
      // Sine against cosine puts the layers a quarter cycle apart, each between 0.2 and 0.8; when
      // A is at 0.5, B is at one of its extremes.
      la->alpha = static_cast<float>(0.5 + 0.3 * std::sin(t / 6000));
      lb->alpha = static_cast<float>(0.5 + 0.3 * std::cos(t / 6000));
    } else if (o->isStars && o->numChildren() >= 1) {
      auto sl = o->child(1);
      sl->x = wrapLayer(sl->x + 0.2f, a.deviceW);
    }
  }
}

nlohmann::json Space::state() const {
  int bgs = 0;
  for (const auto& h : Objects)
    if (auto o = h.get(); o && o->isBG) ++bgs;
  // "backgrounds" counts live ones, including one still fading out, while "objects" may include
  // dead entries until the next animate.
  return {{"numTex", numTex}, {"lastNum", lastNum}, {"backgrounds", bgs}, {"objects", Objects.size()}};
}

}  // namespace scene
