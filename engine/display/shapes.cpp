/*
 * Geometry for shapes whose hit area or bounds need more than a plain box.
 */
#include "engine/display/shapes.h"

namespace engine {

// The centre moves with the anchor: radius 10 and anchors 0 put it at (10, 10).
bool Circle::hitsLocal(float lx, float ly) const {
  const Point p{lx, ly};
  const float ox = (0.5f - anchorX) * 2 * radius, oy = (0.5f - anchorY) * 2 * radius;
  const float dx = p.x - ox, dy = p.y - oy;
  return dx * dx + dy * dy <= radius * radius;
}

Bounds Line::localBounds() const {
  Bounds b;
  // Half the stroke lies on each side of the line.
  const float h = strokeWidth * 0.5f;
  for (const Point& p : points) {
    b.add(p.x - h, p.y - h);
    b.add(p.x + h, p.y + h);
  }
  return b;
}

}  // namespace engine
