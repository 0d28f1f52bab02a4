/*
 * Implements the parts of a display node that depend on its place in the tree. Transform, alpha
 * and visibility are worked out on demand by walking up the parent_ chain; nothing is cached, so a
 * change to an ancestor shows at the next call. Removal runs the other way, down through the
 * children.
 */
#include "engine/display/display_object.h"

#include <atomic>

#include "engine/display/group.h"

namespace engine {

namespace {
// Starts at 1, so the first object does not get id 0; atomic, so objects built on different
// threads still get distinct ids.
std::atomic<unsigned long long> nextId{1};
}

const char* kindName(Kind k) {
  switch (k) {
    case Kind::Group: return "group";
    case Kind::Image: return "image";
    case Kind::Sprite: return "sprite";
    case Kind::Text: return "text";
    case Kind::Rect: return "rect";
    case Kind::RoundedRect: return "roundedRect";
    case Kind::Circle: return "circle";
    case Kind::Line: return "line";
    case Kind::Snapshot: return "snapshot";
  }
  return "?";
}

const char* blendName(BlendMode m) {
  switch (m) {
    case BlendMode::Normal: return "normal";
    case BlendMode::Add: return "add";
    case BlendMode::Multiply: return "multiply";
    case BlendMode::Screen: return "screen";
  }
  return "?";
}

const char* wrapName(WrapMode m) {
  switch (m) {
    case WrapMode::Clamp: return "clampToEdge";
    case WrapMode::Repeat: return "repeat";
    case WrapMode::Mirror: return "mirroredRepeat";
  }
  return "?";
}

const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  return "?";
}

DisplayObject::DisplayObject() : id_(nextId.fetch_add(1)) {}
DisplayObject::~DisplayObject() = default;

void DisplayObject::removeSelf() {
  if (parent_) parent_->detach(this);  // detach first: `this` may be kept alive only by the parent
  else markRemoved();
}

void DisplayObject::markRemoved() {
  removed_ = true;
  // Dropping the listeners also releases whatever they captured, which may include a shared_ptr
  // that keeps this object alive.
  onTouch = nullptr;
  onTap = nullptr;
  onWheel = nullptr;
  if (kind() == Kind::Group || kind() == Kind::Snapshot) {
    // Descendants stay attached to their removed group and are only flagged, which is enough for
    // Handle::get to answer null for them.
    for (auto& c : static_cast<Group*>(this)->children_) c->markRemoved();
  }
}

int DisplayObject::indexInParent() const {
  if (!parent_) return 0;
  const auto& ch = parent_->children();
  for (size_t i = 0; i < ch.size(); ++i)
    if (ch[i].get() == this) return static_cast<int>(i) + 1;
  return 0;
}

Affine DisplayObject::contentTransform() const {
  Affine m = localTransform();
  // Each ancestor multiplies from the left, so a point passes through the object's own transform
  // first and the outermost group's last.
  for (const Group* p = parent_; p; p = p->parent()) m = p->localTransform() * m;
  return m;
}

Bounds DisplayObject::contentBounds() const {
  Bounds b = contentTransform().map(localBounds());
  if (kind() == Kind::Group) {
    for (const auto& c : static_cast<const Group*>(this)->children())
      if (c->isVisible) b.add(c->contentBounds());
  }
  return b;
}

bool DisplayObject::hitsLocal(float lx, float ly) const {
  const Bounds lb = localBounds();
  return !lb.empty() && lb.contains(lx, ly);
}

float DisplayObject::effectiveAlpha() const {
  float a = alpha;
  // Alpha 0.5 inside a group at 0.5 gives 0.25.
  for (const Group* p = parent_; p; p = p->parent()) a *= p->alpha;
  return a;
}

bool DisplayObject::effectivelyVisible() const {
  for (const DisplayObject* o = this; o; o = o->parent()) {
    if (!o->isVisible || o->alpha <= 0) return false;
  }
  return true;
}

}  // namespace engine
