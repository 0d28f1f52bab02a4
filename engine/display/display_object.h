#pragma once
// Base of every node of the retained display tree.
//
// Ownership: a parent owns its children (shared_ptr). Everything else keeps a
// std::weak_ptr (see Handle), so "does the object still exist" is a check, never a crash.
// removeSelf() detaches an object and marks it and its subtree removed; tweens and timers
// aimed at a removed object are dropped.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/events.h"
#include "engine/display/types.h"

namespace engine {

class Group;

/// An alpha mask taken from an image; white/opaque areas show the masked object.
struct Mask {
  std::string path;           ///< image in the resource folder
  float x = 0, y = 0;         ///< offset of the mask centre from the object's origin, local units
  float xScale = 1, yScale = 1;
  WrapMode wrapX = WrapMode::Clamp, wrapY = WrapMode::Clamp;
  int width = 0, height = 0;  ///< pixel size of the mask image (0 when it could not be read)
};

/// Receives the app's own fields of a display object (for dump-state).
struct FieldSink {
  virtual ~FieldSink() = default;
  virtual void number(const char* key, double value) = 0;
  virtual void text(const char* key, const std::string& value) = 0;
  virtual void flag(const char* key, bool value) = 0;
};

enum class Kind { Group, Image, Sprite, Text, Rect, RoundedRect, Circle, Line, Snapshot };
const char* kindName(Kind k);

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  virtual Kind kind() const = 0;

  // --- transform; all in the parent's units -------------------------------------------
  float x = 0, y = 0;            ///< position of the anchor point in the parent (content units)
  float rotation = 0;            ///< degrees, clockwise
  float xScale = 1, yScale = 1;  ///< scale factors (negative mirrors)
  float anchorX = 0.5f;          ///< 0 = left edge at x, 1 = right edge at x (groups ignore anchors)
  float anchorY = 0.5f;          ///< 0 = top edge at y, 1 = bottom edge at y
  float alpha = 1;               ///< opacity 0..1, multiplies down the tree
  bool isVisible = true;         ///< invisible objects are neither drawn nor touched
  Color tint{1, 1, 1, 1};        ///< multiplies the object's colours (and its children's, for groups)
  BlendMode blend = BlendMode::Normal;
  std::optional<Mask> mask;      ///< alpha mask, see Mask
  /// Touch objects that are invisible (alpha 0 or isVisible false) anyway. Default false.
  bool isHitTestable = false;

  /// A role or name the app gives for inspection (dump-state) and lookup; "" when none.
  std::string name;

  // --- listeners ------------------------------------------------------------------------
  /// Touch listener; answering true claims the touch (it stops going to objects below).
  std::function<bool(const TouchEvent&)> onTouch;
  std::function<bool(const TapEvent&)> onTap;
  /// Mouse wheel over the object; answering true claims it.
  std::function<bool(const WheelEvent&)> onWheel;

  // --- tree -------------------------------------------------------------------------------
  Group* parent() const { return parent_; }
  /// Detaches from the parent and marks this subtree removed (tweens die with it).
  void removeSelf();
  bool removed() const { return removed_; }
  /// Position among the parent's children, 1-based; 0 without a parent.
  int indexInParent() const;
  /// A unique id for the process (for dumps and handle checks).
  unsigned long long id() const { return id_; }

  // --- geometry ---------------------------------------------------------------------------
  /// Own geometry (children excluded), in local units after the anchor shift.
  virtual Bounds localBounds() const { return {}; }
  /// Natural width and height of the object before scaling (0 for groups).
  virtual float width() const { return 0; }
  virtual float height() const { return 0; }
  /// Transform from this object's local space to its parent's.
  Affine localTransform() const { return Affine::make(x, y, rotation, xScale, yScale); }
  /// Transform from this object's local space to content space.
  Affine contentTransform() const;
  Point localToContent(float lx, float ly) const { return contentTransform().apply(lx, ly); }
  Point contentToLocal(float cx, float cy) const { return contentTransform().inverse().apply(cx, cy); }
  /// Box that the object and its children cover on screen, content units.
  Bounds contentBounds() const;
  /// Whether a content point hits the object's own geometry (not its children).
  bool hitsOwnGeometry(float cx, float cy) const { const Point p = contentToLocal(cx, cy); return hitsLocal(p.x, p.y); }
  /// The same test for a point already in local units.
  virtual bool hitsLocal(float lx, float ly) const;

  /// Alpha as drawn: own alpha times every ancestor's.
  float effectiveAlpha() const;
  /// Visible and not fully transparent along the whole chain of ancestors.
  bool effectivelyVisible() const;

  /// Helper for moving with scale in one call.
  void setScale(float sx, float sy) { xScale = sx; yScale = sy; }
  void scale(float fx, float fy) { xScale *= fx; yScale *= fy; }
  void translate(float dx, float dy) { x += dx; y += dy; }

  /// App fields shown in dumps (subclasses that carry app state override this).
  virtual void describeFields(FieldSink& sink) const { (void)sink; }

protected:
  DisplayObject();

private:
  friend class Group;
  void markRemoved();
  Group* parent_ = nullptr;
  bool removed_ = false;
  unsigned long long id_;
};

/// Weak, stale-safe reference to a display object.
template <class T = DisplayObject>
class Handle {
public:
  Handle() = default;
  Handle(const std::shared_ptr<T>& p) : p_(p) {}  // NOLINT(implicit)
  /// The object, or nullptr when it is gone or removed from the tree.
  std::shared_ptr<T> get() const {
    auto s = p_.lock();
    return (s && !s->removed()) ? s : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { p_.reset(); }

private:
  std::weak_ptr<T> p_;
};

}  // namespace engine
