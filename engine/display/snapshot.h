#pragma once
// A group rendered into a texture of its own size and drawn as one quadrilateral whose
// four corners can be moved (perspective-correct, so a trapezoid shows no seam).
#include <memory>

#include "engine/display/group.h"

namespace engine {

class Snapshot : public Group {
public:
  static std::shared_ptr<Snapshot> create(float w, float h) {
    std::shared_ptr<Snapshot> s(new Snapshot());
    s->w = w; s->h = h;
    return s;
  }
  Kind kind() const override { return Kind::Snapshot; }

  float w = 0, h = 0;  ///< size of the texture and of the unmoved quad, content units
  /// Corner offsets in local units, counter-clockwise from top-left:
  /// 1 top-left, 2 bottom-left, 3 bottom-right, 4 top-right.
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
  Color clearColor{0, 0, 0, 0};
  /// Asks for the content to be rendered again at the next frame.
  void invalidate() { ++version_; }
  unsigned version() const { return version_; }

  float width() const override { return w; }
  float height() const override { return h; }
  /// The moved corners in local units (after the anchor shift), in the order above.
  void corners(Point out[4]) const;
  Bounds localBounds() const override;
  bool hitsLocal(float lx, float ly) const override;

private:
  Snapshot() { anchorX = 0.5f; anchorY = 0.5f; }
  unsigned version_ = 1;
};

}  // namespace engine
