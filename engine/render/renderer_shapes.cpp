// Shapes: rectangles, rounded rectangles and circles with fill and centred stroke, and
// polylines. Tessellated on the CPU in local units, then mapped to pixels and batched with
// the white texture, so shapes share draw calls with each other.
#include <algorithm>
#include <cmath>

#include "engine/display/shapes.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

/// Per-vertex colour of a paint over a shape's box (local units).
class PaintAt {
public:
  PaintAt(const Paint& p, const Bounds& box, float alpha, const Color& tint) : p_(p), box_(box) {
    auto pre = [&](const Color& c, float out[4]) {
      const float a = c.a * tint.a * alpha;
      out[0] = c.r * tint.r * a; out[1] = c.g * tint.g * a; out[2] = c.b * tint.b * a; out[3] = a;
    };
    pre(p.color, c1_);
    pre(p.color2, c2_);
    w_ = std::max(box.xMax - box.xMin, 1e-6f);
    h_ = std::max(box.yMax - box.yMin, 1e-6f);
    if (p.type == Paint::Type::Linear) {
      // Direction clockwise from "down"; t runs 0..1 from the first box corner reached to the last.
      const float r = p.angle * 3.14159265f / 180.0f;
      dx_ = -std::sin(r);
      dy_ = std::cos(r);
      const float xs[2] = {box.xMin, box.xMax}, ys[2] = {box.yMin, box.yMax};
      lo_ = 1e30f; hi_ = -1e30f;
      for (float x : xs)
        for (float y : ys) { lo_ = std::min(lo_, x * dx_ + y * dy_); hi_ = std::max(hi_, x * dx_ + y * dy_); }
    }
  }
  void fill(float lx, float ly, Vertex& v) const {
    const float* c = c1_;
    float mixed[4];
    v.gx = v.gy = v.gInner = v.gOuter = 0;
    v.r2 = v.g2 = v.b2 = v.a2 = 0;
    if (p_.type == Paint::Type::Linear) {
      const float t = std::clamp((lx * dx_ + ly * dy_ - lo_) / std::max(hi_ - lo_, 1e-6f), 0.0f, 1.0f);
      for (int i = 0; i < 4; ++i) mixed[i] = c1_[i] + (c2_[i] - c1_[i]) * t;
      c = mixed;
    } else if (p_.type == Paint::Type::Radial) {
      // Radii are fractions of the box: its width across, its height (× aspect) down.
      const float aspect = p_.aspect > 0 ? p_.aspect : 1;
      v.gx = (lx - box_.xMin) / w_ - p_.centerX;
      v.gy = ((ly - box_.yMin) / h_ - p_.centerY) / aspect;
      v.gInner = std::max(0.0f, p_.innerRadius);
      v.gOuter = std::max(p_.outerRadius, 1e-6f);
      v.r2 = c2_[0]; v.g2 = c2_[1]; v.b2 = c2_[2]; v.a2 = c2_[3];
    }
    v.r = c[0]; v.g = c[1]; v.b = c[2]; v.a = c[3];
  }

private:
  const Paint& p_;
  Bounds box_;
  float c1_[4], c2_[4];
  float w_ = 1, h_ = 1, dx_ = 0, dy_ = 1, lo_ = 0, hi_ = 1;
};

void rectOutline(float x0, float y0, float x1, float y1, std::vector<Point>& out) {
  out.assign({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

}  // namespace

void Renderer::drawShape(const Shape& sh, const State& s) {
  const GLuint white = textures_.white().id;
  const float half = std::max(0.0f, sh.strokeWidth) * 0.5f;
  const bool stroke = half > 0 && sh.strokeColor.a > 0;
  const bool isLine = sh.kind() == Kind::Line;
  const bool fill = !isLine && sh.fill.type != Paint::Type::None;
  if (!fill && !stroke) return;

  const Bounds box = sh.localBounds();
  if (box.empty()) return;
  const float grow = isLine ? 0 : (stroke ? half : 0);  // a line's bounds hold its stroke already
  const Bounds outer{box.xMin - grow, box.yMin - grow, box.xMax + grow, box.yMax + grow};
  Point quad[4] = {s.m.apply(outer.xMin, outer.yMin), s.m.apply(outer.xMax, outer.yMin),
                   s.m.apply(outer.xMax, outer.yMax), s.m.apply(outer.xMin, outer.yMax)};
  if (!admit(quad, s, fill && stroke ? 2 : 1)) return;

  const float pxPerUnit = std::sqrt(std::fabs(s.m.det()));
  auto emit = [&](const std::vector<Point>& tris, const PaintAt& paint) {
    if (tris.empty()) return;
    Vertex* v = batcher_.reserve(white, s.blend, s.mask, s.clip, static_cast<int>(tris.size()));
    for (const Point& p : tris) {
      const Point q = s.m.apply(p.x, p.y);
      v->x = q.x; v->y = q.y;
      v->u = 0.5f; v->v = 0.5f; v->q = 1;
      v->uMin = v->vMin = -kNoUvClamp;
      v->uMax = v->vMax = kNoUvClamp;
      paint.fill(p.x, p.y, *v);
      ++v;
    }
  };
  const Paint strokePaint = Paint::solid(sh.strokeColor);

  if (isLine) {
    tris_.clear();
    polylineTriangles(static_cast<const Line&>(sh).points, sh.strokeWidth, scratch_, tris_);
    emit(tris_, PaintAt(strokePaint, box, s.alpha, s.tint));
    return;
  }

  float radius = 0;
  if (sh.kind() == Kind::RoundedRect) radius = static_cast<const RoundedRect&>(sh).cornerRadius;
  else if (sh.kind() == Kind::Circle) radius = static_cast<const Circle&>(sh).radius;
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(box.xMax - box.xMin, box.yMax - box.yMin));
  // One chord count for every outline of the shape, so that stroke bands pair their points.
  const int seg = quarterSegments((radius + half) * pxPerUnit);
  auto outline = [&](float inset, float r, std::vector<Point>& out) {
    const float x0 = box.xMin + inset, y0 = box.yMin + inset, x1 = box.xMax - inset, y1 = box.yMax - inset;
    if (radius <= 0) rectOutline(x0, y0, x1, y1, out);
    else roundedOutline(x0, y0, x1, y1, r, seg, out);
  };

  if (fill) {
    outline(0, radius, outline_);
    tris_.clear();
    fanTriangles(outline_, tris_);
    emit(tris_, PaintAt(sh.fill, box, s.alpha, s.tint));
  }
  if (stroke) {
    // The band from half a stroke outside the edge to half a stroke inside it.
    outline(-half, radius + half, outline_);
    tris_.clear();
    const float innerW = box.xMax - box.xMin - 2 * half, innerH = box.yMax - box.yMin - 2 * half;
    if (innerW <= 0 || innerH <= 0) {
      fanTriangles(outline_, tris_);  // the stroke covers the whole inside
    } else {
      outline(half, std::max(0.0f, radius - half), inner_);
      ringTriangles(outline_, inner_, tris_);
    }
    emit(tris_, PaintAt(strokePaint, box, s.alpha, s.tint));
  }
}

}  // namespace engine
