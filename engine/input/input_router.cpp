/*
 * Routes touches, taps, wheel turns and keys to listeners, stopping at the first that claims the
 * event. A touch has an entry in active_ until it ends or is cancelled, holding its start point
 * and focus. Observers see a touch first, then the focused object alone or, without focus, the
 * objects under the point. Listeners are copied before they are called, since they may change
 * themselves or the lists.
 */
#include "engine/input/input_router.h"

#include <cmath>

namespace engine {

bool InputRouter::deliver(DisplayObject& o, const TouchEvent& e) {
  if (!o.onTouch) return false;
  auto fn = o.onTouch;  // the listener may replace or clear itself
  bool claimed = false;
  errors_.guard("touch listener", [&] { claimed = fn(e); });
  return claimed;
}

void InputRouter::touch(TouchPhase phase, float x, float y, int id, double now) {
  // A Began for an id already present starts afresh and drops any focus set before it.
  if (phase == TouchPhase::Began) active_[id] = Active{x, y, {}};
  auto it = active_.find(id);
  if (it == active_.end()) return;  // a move or end without a begin
  Active& a = it->second;

  TouchEvent e;
  e.phase = phase;
  e.x = x; e.y = y;
  e.xStart = a.xStart; e.yStart = a.yStart;
  e.id = id;
  e.time = now;
  last_ = e;
  ++touchCount_;

  // Looping over a copy lets an observer add or remove observers; the change counts from the next
  // event.
  for (auto& [lid, fn] : std::vector(touchObservers_)) {
    (void)lid;
    errors_.guard("touch observer", [&] { fn(e); });
  }

  // The focus does not keep its object alive. Once the object is gone or removed, the touch falls
  // back to hit testing.
  auto focused = a.focus.lock();
  if (focused && !focused->removed()) {
    e.target = focused;
    deliver(*focused, e);
  } else {
    auto hits = stage_.hits(x, y, [](const DisplayObject& o) { return static_cast<bool>(o.onTouch); });
    for (auto& o : hits) {
      // A listener called earlier in this loop may have removed this object.
      if (o->removed()) continue;
      e.target = o;
      if (deliver(*o, e)) break;
    }
  }

  if (phase == TouchPhase::Ended) {
    const float dx = x - a.xStart, dy = y - a.yStart;
    // Only the distance between start and end counts, not the path: from (10, 10) to (16, 18) is
    // exactly 10, still a tap by default. Taps go by hit test even when the touch had a focus.
    if (std::sqrt(dx * dx + dy * dy) <= tapDistance) {
      TapEvent t{x, y, 1, {}};
      auto hits = stage_.hits(x, y, [](const DisplayObject& o) { return static_cast<bool>(o.onTap); });
      for (auto& o : hits) {
        if (o->removed() || !o->onTap) continue;
        t.target = o;
        auto fn = o->onTap;
        bool claimed = false;
        errors_.guard("tap listener", [&] { claimed = fn(t); });
        if (claimed) break;
      }
    }
  }
  // Erased last, because the tap check reads the start point and listeners may still ask for the
  // focus.
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) active_.erase(id);
}

void InputRouter::key(const std::string& name, KeyPhase phase) {
  KeyEvent e{name, phase};
  for (auto& [lid, fn] : std::vector(keyListeners_)) {
    (void)lid;
    bool claimed = false;
    errors_.guard("key listener", [&] { claimed = fn(e); });
    if (claimed) break;
  }
}

void InputRouter::wheel(float x, float y, float dy) {
  WheelEvent e{x, y, dy};
  auto hits = stage_.hits(x, y, [](const DisplayObject& o) { return static_cast<bool>(o.onWheel); });
  for (auto& o : hits) {
    if (o->removed() || !o->onWheel) continue;
    auto fn = o->onWheel;
    bool claimed = false;
    errors_.guard("wheel listener", [&] { claimed = fn(e); });
    if (claimed) break;
  }
}

void InputRouter::setFocus(const std::shared_ptr<DisplayObject>& obj, int touchId) {
  auto it = active_.find(touchId);
  if (it == active_.end()) {
    if (!obj) return;
    // A touch without an entry gets one starting at (0, 0), so its later moves reach the focused
    // object.
    it = active_.emplace(touchId, Active{}).first;
  }
  it->second.focus = obj;
}

std::shared_ptr<DisplayObject> InputRouter::focus(int touchId) const {
  auto it = active_.find(touchId);
  if (it == active_.end()) return nullptr;
  auto f = it->second.focus.lock();
  return (f && !f->removed()) ? f : nullptr;
}

// Key listeners and touch observers draw their ids from one counter.
int InputRouter::addKeyListener(std::function<bool(const KeyEvent&)> fn) {
  keyListeners_.emplace_back(nextListener_, std::move(fn));
  return nextListener_++;
}

void InputRouter::removeKeyListener(int id) {
  std::erase_if(keyListeners_, [id](const auto& p) { return p.first == id; });
}

int InputRouter::addTouchObserver(std::function<void(const TouchEvent&)> fn) {
  touchObservers_.emplace_back(nextListener_, std::move(fn));
  return nextListener_++;
}

void InputRouter::removeTouchObserver(int id) {
  std::erase_if(touchObservers_, [id](const auto& p) { return p.first == id; });
}

}  // namespace engine
