/*
 * Does the renderer's plane arithmetic on plain points: measures the part of a polygon inside a
 * rectangle, weighs quad corners for projective drawing, and turns outlines and polylines into
 * triangles. Nothing is kept between calls. roundedOutline replaces its output, while the triangle
 * functions append to theirs, so one list can gather several shapes and the caller has to clear
 * it. Two outlines made with the same segment count can go to ringTriangles.
 */
#include "engine/render/geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect PixelRect::intersect(const PixelRect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

namespace {

// One Sutherland–Hodgman pass against the half plane side * (coord - edge) >= 0.
int clipPass(const Point* in, int n, Point* out, bool xAxis, float edge, float side) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const Point& a = in[i];
    const Point& b = in[(i + 1) % n];
    const float da = side * ((xAxis ? a.x : a.y) - edge);
    const float db = side * ((xAxis ? b.x : b.y) - edge);
    if (da >= 0) out[m++] = a;
    if ((da >= 0) != (db >= 0)) {
      const float t = da / (da - db);
      out[m++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
  }
  return m;
}

}  // namespace

float clippedArea(const Point* poly, int n, const PixelRect& clip) {
  if (n < 3 || n > 8 || clip.empty()) return 0;
  // A convex polygon gains at most one point a pass, so 8 points grow to at most 12 and fit.
  Point a[16], b[16];
  std::copy(poly, poly + n, a);
  // clipPass cannot work in place, since an added point could overwrite one not read yet; the
  // passes swap the two buffers, and the fourth leaves its result in a.
  n = clipPass(a, n, b, true, clip.x0, 1);
  n = clipPass(b, n, a, true, clip.x1, -1);
  n = clipPass(a, n, b, false, clip.y0, 1);
  n = clipPass(b, n, a, false, clip.y1, -1);
  float twice = 0;
  for (int i = 0; i < n; ++i) {
    const Point& p = a[i];
    const Point& q = a[(i + 1) % n];
    twice += p.x * q.y - q.x * p.y;
  }
  return std::fabs(twice) * 0.5f;
}

bool projectiveWeights(const Point p[4], float q[4]) {
  for (int i = 0; i < 4; ++i) q[i] = 1;
  // Diagonals p0→p2 and p1→p3 meet at c; a corner's weight is (d_i + d_opposite) / d_opposite.
  const float ax = p[2].x - p[0].x, ay = p[2].y - p[0].y;
  const float bx = p[3].x - p[1].x, by = p[3].y - p[1].y;
  const float den = ax * by - ay * bx;
  if (std::fabs(den) < 1e-9f) return false;
  const float cx = p[1].x - p[0].x, cy = p[1].y - p[0].y;
  const float s = (cx * by - cy * bx) / den;  // along p0→p2
  const float t = (cx * ay - cy * ax) / den;  // along p1→p3
  // Outside 0..1 the diagonals do not cross within the quad; at exactly 0 or 1 a corner lies on
  // the crossing, which would put a zero distance into the divisions below.
  if (s <= 0 || s >= 1 || t <= 0 || t >= 1) return false;
  const float lenA = std::hypot(ax, ay), lenB = std::hypot(bx, by);
  const float d[4] = {s * lenA, t * lenB, (1 - s) * lenA, (1 - t) * lenB};
  // A crossing at s = 0.25 gives p0 the weight 1 / 0.75 = 1.33 and p2 the weight 1 / 0.25 = 4; in
  // a parallelogram s and t are 0.5 and the four weights are equal.
  for (int i = 0; i < 4; ++i) q[i] = (d[i] + d[(i + 2) % 4]) / d[(i + 2) % 4];
  return true;
}

int quarterSegments(float radiusPx) {
  if (!(radiusPx > 0.5f)) return 1;
  // A chord over the angle step strays radius * (1 - cos(step / 2)) from its arc; this solves that
  // for 0.25. A radius of 50 gives about 0.2 radians and so 8 segments.
  const float step = 2 * std::acos(std::max(-1.0f, 1 - 0.25f / radiusPx));  // angle per chord
  const int n = static_cast<int>(std::ceil(1.5707963f / step));
  return std::clamp(n, 1, 64);
}

void roundedOutline(float x0, float y0, float x1, float y1, float radius, int segments, std::vector<Point>& out) {
  out.clear();
  const float r = std::max(0.0f, std::min(radius, 0.5f * std::min(x1 - x0, y1 - y0)));
  const float cxs[4] = {x0 + r, x1 - r, x1 - r, x0 + r};
  const float cys[4] = {y0 + r, y0 + r, y1 - r, y1 - r};
  // Screen angles (y down): top-left arc runs from 180° to 270°, then clockwise on.
  for (int c = 0; c < 4; ++c) {
    const float start = 3.14159265f * (1 + 0.5f * static_cast<float>(c));
    // Both ends of the arc are included, so the outline has 4 * (segments + 1) points whatever the
    // radius. segments must be at least 1, or the division below is 0 / 0.
    for (int i = 0; i <= segments; ++i) {
      const float a = start + 1.5707963f * static_cast<float>(i) / static_cast<float>(segments);
      out.push_back({cxs[c] + r * std::cos(a), cys[c] + r * std::sin(a)});
    }
  }
}

void fanTriangles(const std::vector<Point>& outline, std::vector<Point>& tris) {
  for (size_t i = 1; i + 1 < outline.size(); ++i) {
    tris.push_back(outline[0]);
    tris.push_back(outline[i]);
    tris.push_back(outline[i + 1]);
  }
}

void ringTriangles(const std::vector<Point>& outer, const std::vector<Point>& inner, std::vector<Point>& tris) {
  const size_t n = std::min(outer.size(), inner.size());
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    tris.insert(tris.end(), {outer[i], outer[j], inner[i], inner[i], outer[j], inner[j]});
  }
}

void polylineTriangles(const std::vector<Point>& in, float width, std::vector<Point>& pts, std::vector<Point>& tris) {
  const float h = 0.5f * width;
  if (!(h > 0) || in.size() < 2) return;
  // Drop repeated points: they have no direction.
  pts.clear();
  // in and pts must be different vectors, as clear() has just emptied pts.
  for (const Point& p : in)
    if (pts.empty() || std::fabs(p.x - pts.back().x) + std::fabs(p.y - pts.back().y) > 1e-6f) pts.push_back(p);
  if (pts.size() < 2) return;
  // Needs neighbouring points to differ, which the loop above ensures; otherwise len could be 0.
  auto normal = [&](size_t i) {  // unit normal of segment i → i+1
    const float dx = pts[i + 1].x - pts[i].x, dy = pts[i + 1].y - pts[i].y;
    const float len = std::hypot(dx, dy);
    return Point{-dy / len, dx / len};
  };
  // Left/right edge points where each segment starts and ends.
  Point startL = {pts[0].x + normal(0).x * h, pts[0].y + normal(0).y * h};
  Point startR = {pts[0].x - normal(0).x * h, pts[0].y - normal(0).y * h};
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const Point n0 = normal(i);
    const Point& e = pts[i + 1];
    Point endL = {e.x + n0.x * h, e.y + n0.y * h}, endR = {e.x - n0.x * h, e.y - n0.y * h};
    Point nextL = endL, nextR = endR;
    if (i + 2 < pts.size()) {
      const Point n1 = normal(i + 1);
      Point mid = {n0.x + n1.x, n0.y + n1.y};
      const float ml = std::hypot(mid.x, mid.y);
      const float cosHalf = ml * 0.5f;  // cos of half the turn angle
      if (ml > 1e-6f && cosHalf > 0.25f) {  // mitre no longer than 4 half-widths
        // mid is 2 * cos(half turn) long, so k scales it to h / cosHalf, the distance to the
        // mitre's tip. A right-angle turn has ml = 1.414 and its tip 1.414 h away; a full reversal
        // has ml near 0 and takes the bevel.
        const float k = h / cosHalf / ml;
        endL = nextL = {e.x + mid.x * k, e.y + mid.y * k};
        endR = nextR = {e.x - mid.x * k, e.y - mid.y * k};
      } else {
        nextL = {e.x + n1.x * h, e.y + n1.y * h};
        nextR = {e.x - n1.x * h, e.y - n1.y * h};
        // Bevel: close the wedge between the two segment ends on both sides.
        tris.insert(tris.end(), {e, endL, nextL, e, endR, nextR});
      }
    }
    tris.insert(tris.end(), {startL, endL, startR, startR, endL, endR});
    startL = nextL;
    startR = nextR;
  }
}

}  // namespace engine
