/*
 * Places the four movable corners from size, anchor and offsets, and derives both the bounding box
 * and the hit test from them, so the two agree with each other.
 */
#include "engine/display/snapshot.h"

namespace engine {

void Snapshot::corners(Point out[4]) const {
  const float l = -anchorX * w, t = -anchorY * h, r = l + w, b = t + h;
  out[0] = {l + x1, t + y1};
  out[1] = {l + x2, b + y2};
  out[2] = {r + x3, b + y3};
  out[3] = {r + x4, t + y4};
}

Bounds Snapshot::localBounds() const {
  Point c[4];
  corners(c);
  Bounds b;
  for (const Point& p : c) b.add(p.x, p.y);
  return b;
}

bool Snapshot::hitsLocal(float lx, float ly) const {
  Point c[4];
  corners(c);
  const Point p{lx, ly};
  // Inside a convex quad: the point lies on the same side of all four edges.
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const Point a = c[i], b = c[(i + 1) % 4];
    const float cr = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const int s = cr > 0 ? 1 : (cr < 0 ? -1 : 0);
    // A point exactly on an edge's line has no side, so it neither sets the sign nor rejects the
    // point.
    if (s == 0) continue;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return true;
}

}  // namespace engine
