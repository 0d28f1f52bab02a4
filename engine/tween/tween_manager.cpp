/*
 * Moves display object properties from captured starting values to their targets as the clock
 * advances. to() queues a tween; update() captures the starting values once the start time is
 * reached, writes interpolated values on later calls and retires the tween at its end. Cancelling
 * only marks tweens dead, and compact() erases them and merges in those queued during an update.
 * While updating_ is set, tweens_ must neither grow nor shrink, because update() holds references
 * into it.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/display/group.h"

namespace engine {

namespace {
enum Slot { kX, kY, kXS, kYS, kRot, kAlpha, kMaskX, kMaskY };
}

TweenId TweenManager::to(const std::shared_ptr<DisplayObject>& target, TweenSpec spec, double now) {
  if (!target || target->removed()) return 0;
  Tween t;
  t.id = nextId_++;
  t.target = target;
  t.raw = target.get();
  t.startAt = now + std::max(0.0, spec.delay);
  t.spec = std::move(spec);
  (updating_ ? pending_ : tweens_).push_back(std::move(t));
  // The tween has been moved away by now, so the id is worked back from the counter; ids start at
  // 1, which leaves 0 free for "no tween".
  return nextId_ - 1;
}

void TweenManager::cancel(TweenId id) {
  for (auto& t : tweens_) if (t.id == id) t.dead = true;
  for (auto& t : pending_) if (t.id == id) t.dead = true;
  if (!updating_) compact();
}

void TweenManager::cancel(const DisplayObject* target) {
  for (auto& t : tweens_) if (t.raw == target) t.dead = true;
  for (auto& t : pending_) if (t.raw == target) t.dead = true;
  if (!updating_) compact();
}

void TweenManager::cancelTree(const DisplayObject* root) {
  if (!root) return;
  cancel(root);
  // These two kinds are the ones cast to Group to reach their children; the cast is unchecked, so
  // the kind test must come first.
  if (root->kind() == Kind::Group || root->kind() == Kind::Snapshot)
    for (const auto& c : static_cast<const Group*>(root)->children()) cancelTree(c.get());
}

void TweenManager::cancelAll() {
  for (auto& t : tweens_) t.dead = true;
  for (auto& t : pending_) t.dead = true;
  if (!updating_) compact();
}

void TweenManager::capture(Tween& t, DisplayObject& o) {
  t.from[kX] = o.x; t.from[kY] = o.y;
  t.from[kXS] = o.xScale; t.from[kYS] = o.yScale;
  t.from[kRot] = o.rotation; t.from[kAlpha] = o.alpha;
  t.from[kMaskX] = o.mask ? o.mask->x : 0;
  t.from[kMaskY] = o.mask ? o.mask->y : 0;
}

void TweenManager::apply(Tween& t, DisplayObject& o, float k) {
  const TweenTo& to = t.spec.to;
  auto lerp = [k](float a, float b) { return a + (b - a) * k; };
  if (to.x) o.x = lerp(t.from[kX], *to.x);
  if (to.y) o.y = lerp(t.from[kY], *to.y);
  if (to.xScale) o.xScale = lerp(t.from[kXS], *to.xScale);
  if (to.yScale) o.yScale = lerp(t.from[kYS], *to.yScale);
  if (to.rotation) o.rotation = lerp(t.from[kRot], *to.rotation);
  if (to.alpha) o.alpha = lerp(t.from[kAlpha], *to.alpha);
  if (o.mask) {
    if (to.maskX) o.mask->x = lerp(t.from[kMaskX], *to.maskX);
    if (to.maskY) o.mask->y = lerp(t.from[kMaskY], *to.maskY);
  }
}

void TweenManager::update(double now) {
  updating_ = true;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween& t = tweens_[i];  // stays valid: new tweens go to pending_ while updating
    if (t.dead) continue;
    std::shared_ptr<DisplayObject> o = t.target.lock();
    if (!o || o->removed()) { t.dead = true; continue; }
    if (now < t.startAt) continue;
    if (!t.started) {
      t.started = true;
      // Captured before onStart, so property changes made by that callback do not shift the
      // starting values.
      capture(t, *o);
      if (t.spec.onStart) {
        if (callbackGuard) callbackGuard(t.spec.onStart);
        else t.spec.onStart();
        // The callback may have cancelled this tween or removed its object.
        if (t.dead || o->removed()) { t.dead = true; continue; }
      }
    }
    // With startAt 1000 and time 500, now = 1250 gives k = 0.5.
    const double k = t.spec.time > 0 ? (now - t.startAt) / t.spec.time : 1.0;
    if (k >= 1) {
      // A late frame can make k exceed 1, so the end state is applied with exactly 1 and does not
      // overshoot.
      apply(t, *o, 1.0f);
      // Set before onComplete runs, so countFor() called from there no longer includes this tween.
      t.dead = true;
      if (t.spec.onComplete) {
        auto cb = std::move(t.spec.onComplete);
        if (callbackGuard) callbackGuard(cb);
        else cb();
      }
    } else {
      apply(t, *o, ease(t.spec.easing, static_cast<float>(k)));
    }
  }
  updating_ = false;
  compact();
}

void TweenManager::compact() {
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.dead; }), tweens_.end());
  for (auto& t : pending_) if (!t.dead) tweens_.push_back(std::move(t));
  pending_.clear();
}

int TweenManager::count() const {
  int n = 0;
  for (const auto& t : tweens_) n += t.dead ? 0 : 1;
  for (const auto& t : pending_) n += t.dead ? 0 : 1;
  return n;
}

int TweenManager::countFor(const DisplayObject* target) const {
  int n = 0;
  for (const auto& t : tweens_) n += (!t.dead && t.raw == target) ? 1 : 0;
  for (const auto& t : pending_) n += (!t.dead && t.raw == target) ? 1 : 0;
  return n;
}

}  // namespace engine
