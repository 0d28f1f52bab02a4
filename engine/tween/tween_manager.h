#pragma once
// Tweens of display object properties, driven by the clock.
//
// A tween holds only a weak handle to its object: when the object is removed from the
// tree (or freed) the tween is dropped without calling back. Starting values are taken
// when the tween starts, i.e. after its delay. Callbacks may start or cancel tweens.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/tween/easing.h"

namespace engine {

/// Target values; absent properties are left alone.
struct TweenTo {
  std::optional<float> x, y, xScale, yScale, rotation, alpha;
  std::optional<float> maskX, maskY;  ///< the object's mask offset
};

struct TweenSpec {
  TweenTo to;
  double time = 500;   ///< duration, ms (0 jumps to the end at the first update)
  double delay = 0;    ///< ms before starting
  Easing easing = Easing::Linear;
  std::function<void()> onStart;
  std::function<void()> onComplete;
};

using TweenId = std::uint64_t;

class TweenManager {
public:
  TweenManager() { tweens_.reserve(256); }

  /// Starts a tween at clock time `now`. Returns its id (0 if the object is gone).
  TweenId to(const std::shared_ptr<DisplayObject>& target, TweenSpec spec, double now);
  /// Cancels one tween (no callbacks).
  void cancel(TweenId id);
  /// Cancels every tween of an object (no callbacks).
  void cancel(const DisplayObject* target);
  /// Cancels the tweens of an object and of all its descendants.
  void cancelTree(const DisplayObject* root);
  void cancelAll();

  /// Applies every tween at clock time `now` and runs callbacks of those that start or end.
  void update(double now);

  /// Running or waiting tweens.
  int count() const;
  int countFor(const DisplayObject* target) const;

  /// Runs each start and completion callback; the runtime installs its uncaught-error guard
  /// here so that one failing callback does not stop the other tweens of the frame.
  std::function<void(const std::function<void()>&)> callbackGuard;

private:
  struct Tween {
    TweenId id = 0;
    std::weak_ptr<DisplayObject> target;
    const DisplayObject* raw = nullptr;  // identity only, never dereferenced
    TweenSpec spec;
    double startAt = 0;
    bool started = false, dead = false;
    float from[8] = {};
  };
  void apply(Tween& t, DisplayObject& o, float k);
  void capture(Tween& t, DisplayObject& o);
  void compact();
  std::vector<Tween> tweens_;
  std::vector<Tween> pending_;  // started during update; joined afterwards
  TweenId nextId_ = 1;
  bool updating_ = false;
};

}  // namespace engine
