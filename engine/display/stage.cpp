/*
 * Walks the display tree to find the objects under a point, to step sprites and to count objects.
 * The hit search recurses from the root, combining each object's transform with its parent's and
 * taking the point into local space through the inverse. Children are searched last to first and
 * stored before their parent, which gives the front-to-back order. The other two walks use an
 * explicit stack, since their order does not matter.
 */
#include "engine/display/stage.h"

#include <cmath>

#include "engine/display/sprite.h"

namespace engine {

Stage::Stage(Resources& res) : res_(res), root_(Group::create()) { root_->name = "stage"; }

bool Stage::insideMask(const DisplayObject& o, const Point& p) {
  if (!o.mask || o.mask->width <= 0 || o.mask->height <= 0) return true;
  const Mask& m = *o.mask;
  // mask space: centred on the object's origin, moved by (m.x, m.y), scaled by m.xScale/yScale
  float u = (p.x - m.x) / (m.xScale == 0 ? 1e-6f : m.xScale) + m.width * 0.5f;
  float v = (p.y - m.y) / (m.yScale == 0 ? 1e-6f : m.yScale) + m.height * 0.5f;
  auto wrap = [](float t, int n, WrapMode w) {
    const float len = static_cast<float>(n);
    if (w == WrapMode::Repeat) {
      t = std::fmod(t, len);
      if (t < 0) t += len;
    } else if (w == WrapMode::Mirror) {
      t = std::fmod(t, 2 * len);
      if (t < 0) t += 2 * len;
      // The second half of the double length runs backwards: with len 100, 130 becomes just under
      // 70. The small step keeps t = 100 below 100, inside the mask.
      if (t >= len) t = 2 * len - t - 1e-3f;
    }
    return t;
  };
  u = wrap(u, m.width, m.wrapX);
  v = wrap(v, m.height, m.wrapY);
  if (u < 0 || v < 0 || u >= m.width || v >= m.height) return false;
  return res_.alphaAt(m.path, static_cast<int>(u), static_cast<int>(v)) > 0.02f;
}

bool Stage::collect(const std::shared_ptr<DisplayObject>& o, const Affine& parent, float x, float y,
                    const Want& want, std::vector<std::shared_ptr<DisplayObject>>& out) {
  if (!o->isHitTestable && (!o->isVisible || o->alpha <= 0)) return false;
  const Affine m = parent * o->localTransform();
  const Point local = m.inverse().apply(x, y);
  if (!insideMask(*o, local)) return false;
  bool hit = false;
  // A snapshot takes the other branch: it is hit as one quad and its children are not searched.
  if (o->kind() == Kind::Group) {
    const auto& children = static_cast<Group*>(o.get())->children();  // no listener runs while collecting
    // The call stands before the || so that siblings behind a hit child are still searched.
    for (auto it = children.rbegin(); it != children.rend(); ++it) hit = collect(*it, m, x, y, want, out) || hit;
  } else {
    hit = o->hitsLocal(local.x, local.y);
  }
  if (hit && want(*o)) out.push_back(o);
  return hit;
}

void Stage::advanceSprites(double ms, double frameMs) {
  std::vector<DisplayObject*> stack{root_.get()};
  while (!stack.empty()) {
    DisplayObject* o = stack.back();
    stack.pop_back();
    if (o->kind() == Kind::Sprite) static_cast<Sprite*>(o)->advance(ms, frameMs);
    if (o->kind() == Kind::Group || o->kind() == Kind::Snapshot)
      for (const auto& c : static_cast<Group*>(o)->children()) stack.push_back(c.get());
  }
}

int Stage::countObjects() const {
  int n = 0;
  std::vector<const DisplayObject*> stack{root_.get()};
  while (!stack.empty()) {
    const DisplayObject* o = stack.back();
    stack.pop_back();
    if (o->kind() == Kind::Group || o->kind() == Kind::Snapshot)
      for (const auto& c : static_cast<const Group*>(o)->children()) { ++n; stack.push_back(c.get()); }
  }
  return n;
}

}  // namespace engine
