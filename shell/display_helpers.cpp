/*
 * Builds, animates and tears down objects on the display tree. The fades and the key-frame loop
 * hand a tween spec to the runtime and carry on from its completion callback. Those callbacks hold
 * a Handle and test what it yields, so an object that has gone in the meantime is skipped. They
 * also capture the runtime by reference, so it must outlive the tweens started here.
 */
#include "shell/display_helpers.h"

#include <cmath>

#include "engine/display/text.h"

namespace shell {

using engine::Group;
using engine::Handle;
using engine::RectShape;
using engine::Runtime;
using engine::TweenSpec;

void delGroup(Runtime& rt, const std::shared_ptr<Group>& group) {
  if (!group) return;
  while (group->numChildren() > 0) {
    // Child indices start at 1. The loop ends because removeSelf shrinks the group, and the local
    // shared pointer keeps the child alive through both calls.
    const std::shared_ptr<engine::DisplayObject> first = group->child(1);
    rt.tweens.cancel(first.get());
    first->removeSelf();
  }
  group->removeSelf();
}

void centerContent(const std::shared_ptr<Group>& group) {
  if (!group) return;
  const engine::Bounds b = group->contentBounds();
  if (b.empty()) return;
  // Content units; the children move in the group's own units, which match unless the group
  // or an ancestor is scaled.
  const float dx = -(b.xMax - b.xMin) / 2, dy = -(b.yMax - b.yMin) / 2;
  for (const auto& c : group->children()) c->translate(dx, dy);
}

namespace {

/// A screen-sized rectangle with its top-left corner at the screen's.
std::shared_ptr<RectShape> screenRect(Runtime& rt) {
  auto r = RectShape::create(rt.stage.deviceW, rt.stage.deviceH);
  r->anchorX = 0;
  r->anchorY = 0;
  r->x = 0;
  r->y = 0;
  return r;
}

}  // namespace

std::shared_ptr<RectShape> createModalBG(Runtime& rt, bool plain) {
  auto r = screenRect(rt);
  r->name = "modalBG";
  if (plain) {
    r->fill = engine::Paint::solid({0, 0, 0, 0.01f});
  } else {
    r->fill = engine::Paint::radial({0, 0, 0, 0.01f}, {0, 0, 0, 1}, 0.4f, 0.75f, 0.5f, 0.5f);
    r->fill.aspect = 1;
  }
  r->onTouch = [](const engine::TouchEvent&) { return true; };
  r->onTap = [](const engine::TapEvent&) { return true; };
  rt.display()->insert(r);
  return r;
}

// The handlers go first, so a blocker that a caller still holds keeps no callbacks.
void removeModalBG(Runtime& rt, const std::shared_ptr<RectShape>& blocker) {
  if (!blocker) return;
  blocker->onTouch = nullptr;
  blocker->onTap = nullptr;
  rt.remove(blocker);
}

namespace {

std::shared_ptr<RectShape> fadeRect(Runtime& rt, float alpha) {
  auto r = screenRect(rt);
  r->name = "fade";
  r->fill = engine::Paint::solid({0, 0, 0, 1});
  r->blend = engine::BlendMode::Add;
  r->alpha = alpha;
  rt.display()->insert(r);
  return r;
}

}  // namespace

void fadeOut(Runtime& rt, double ms, float alpha) {
  auto r = fadeRect(rt, alpha);
  TweenSpec s;
  s.to.alpha = 0;
  s.time = ms;
  s.onComplete = [&rt, h = Handle<RectShape>(r)] {
    if (auto o = h.get()) rt.remove(o);
  };
  rt.tweenTo(r, std::move(s));
}

void fadeIn(Runtime& rt, double ms, std::function<void()> onEnd, std::function<void(double)> fadeMusic) {
  auto r = fadeRect(rt, 0);
  TweenSpec s;
  s.to.alpha = 1;
  s.time = ms;
  s.onComplete = [&rt, h = Handle<RectShape>(r), onEnd = std::move(onEnd)] {
    // onEnd runs while the rectangle is still up at full alpha. The handle is read afterwards
    // because onEnd may itself have removed the rectangle.
    if (onEnd) onEnd();
    if (auto o = h.get()) rt.remove(o);
  };
  rt.tweenTo(r, std::move(s));
  if (fadeMusic) fadeMusic(ms);
}

std::shared_ptr<Group> createOutlinedText(Runtime& rt, const std::shared_ptr<Group>& parent, const std::string& font,
                                          const std::string& text, float x, float y, float size, bool noShadow,
                                          std::optional<engine::Color> color) {
  auto g = Group::create();
  g->x = x;
  g->y = y;
  const engine::Color face = color.value_or(engine::Color{1, 1, 1, 1});
  // Insertion order is the stacking order: index 0 lies at the bottom, the outline copies 1 to 10
  // above it, and the face, index 11, on top.
  for (int i = 0; i < 12; ++i) {
    auto t = engine::Text::create(rt.fonts, text, font, size);
    t->anchorX = 0.5f;
    if (i == 0 && !noShadow) {
      t->x = 8;
      t->y = 8;
      t->color = {0, 0, 0, 0.35f};
    } else if (i >= 1 && i <= 10) {
      // The angle 36·i is taken in radians: the ten copies scatter round the circle
      // rather than sitting at even steps.
      t->x = 3 * std::sin(36.0f * static_cast<float>(i));
      // For i = 1 the offset is about (-2.98, -0.38).
      t->y = 3 * std::cos(36.0f * static_cast<float>(i));
      t->color = {0, 0, 0, 1};
    } else {
      // Taken by index 11, and by index 0 when noShadow is set.
      t->color = face;
    }
    g->insert(t);
  }
  if (parent) parent->insert(g);
  return g;
}

void AnimatedGroup::describeFields(engine::FieldSink& sink) const {
  sink.text("mode", mode);
  sink.number("curr", curr);
  sink.number("speed", speed);
  sink.number("pause", pause);
}

// Start it once per object: a further call while it loops would add a second chain of tweens
// advancing the same curr.
void animate(Runtime& rt, const std::shared_ptr<AnimatedGroup>& obj) {
  if (!obj || obj->removed()) return;
  AnimatedGroup& o = *obj;
  const bool move = o.mode == "MOVE";
  if (!move && o.mode != "SCALE") {
    rt.console.print("animate(): unknown mode " + o.mode);
    return;
  }
  if (o.data.empty()) {
    rt.console.print("animate(): no key frames");
    return;
  }
  // The start values are recorded once, at 0. Later rounds come back with curr at 1 and jump to
  // the recorded start before the first key frame plays.
  if (o.curr == 0) {
    o.ox = o.x;
    o.oy = o.y;
    o.sc = o.xScale;
    o.curr = 1;
  } else if (o.curr == 1) {
    o.x = o.ox;
    o.y = o.oy;
    o.setScale(o.sc, o.sc);
  }
  const int n = static_cast<int>(o.data.size());
  if (o.curr > n) o.curr = 1;  // the list was shortened since the last step

  const AnimatedGroup::KeyFrame& k = o.data[static_cast<size_t>(o.curr - 1)];
  const bool last = o.curr == n;
  const Handle<AnimatedGroup> h(obj);
  auto again = [&rt, h] {
    if (auto self = h.get()) animate(rt, self);
  };

  TweenSpec s;
  if (move) {
    // Offsets count from the recorded start, not from the previous key frame: with ox = 100, dx of
    // 10 and then 20 leads to 110 and then 120.
    s.to.x = o.ox + k.dx;
    s.to.y = o.oy + k.dy;
  } else {
    s.to.xScale = o.sc * k.factor;
    s.to.yScale = o.sc * k.factor;
  }
  s.time = o.speed;
  // The last key frame gets no callback, since the wait below restarts the loop; with both, two
  // chains would run.
  if (!last) s.onComplete = again;
  const engine::TweenId frameTween = rt.tweenTo(obj, std::move(s));

  // curr already names the following key frame while this one plays. With three frames it goes 1,
  // 2, 3, and 4 wraps to 1.
  ++o.curr;
  if (o.curr > n) {
    o.curr = 1;
    o.lastFrameTween_ = frameTween;
    // The wait runs beside the last key frame; when it ends first, that key frame stops
    // where it is and the loop starts over.
    TweenSpec wait;
    // Counted from the start of the last key frame: with speed 500, a pause of 200 cuts that frame
    // after 200 ms, while 800 leaves 300 ms of rest.
    wait.time = o.pause;
    wait.onComplete = [&rt, h] {
      auto self = h.get();
      if (!self) return;
      // Cancelled before the restart, so the old tween cannot compete with the first key frame
      // over the same properties.
      rt.tweens.cancel(self->lastFrameTween_);
      animate(rt, self);
    };
    rt.tweenTo(obj, std::move(wait));
  }
}

}  // namespace shell
