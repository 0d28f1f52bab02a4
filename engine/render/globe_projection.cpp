#include "engine/render/globe_projection.h"

#include <algorithm>
#include <cmath>

#include "engine/display/image.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Grid of the projected strip: 10 degrees a cell; the round mask draws the limb itself.
constexpr int kColumns = 36, kRows = 18;

}  // namespace

GlobePoint projectOntoGlobe(float x, float y, float period, float height, float radius) {
  const float lon = x / period * 2 * kPi;
  const float lat = std::clamp(-y / height * kPi, -kPi / 2, kPi / 2);
  GlobePoint p;
  p.front = std::fabs(lon) <= kPi / 2;
  const float l = std::clamp(lon, -kPi / 2, kPi / 2);
  p.x = radius * std::cos(lat) * std::sin(l);
  p.y = -radius * std::sin(lat);
  return p;
}

void Renderer::drawGlobeStrip(const Image& img, const State& s, GLuint tex, float u0, float v0, float u1, float v1) {
  const Bounds lb = img.localBounds();
  const Affine toGlobe = s.globe.inverse() * s.m;
  const Point a = toGlobe.apply(lb.xMin, lb.yMin), b = toGlobe.apply(lb.xMax, lb.yMax);
  const float period = b.x - a.x, height = b.y - a.y, r = s.globeR;
  if (!(std::fabs(period) > 0) || !(std::fabs(height) > 0)) return;
  // The whole disc is what the strip can cover now.
  Point disc[4] = {s.globe.apply(-r, -r), s.globe.apply(r, -r), s.globe.apply(r, r), s.globe.apply(-r, r)};
  if (!admit(disc, s)) return;
  // Columns that reach the facing half (longitude -90..90), cut at the limb.
  // Column edges that reach the facing half (longitude -90..90), cut at the limb.
  const float lo = -std::fabs(period) / 4, hi = std::fabs(period) / 4;
  float edges[kColumns + 1];
  int count = 0;  // columns
  for (int i = 0; i < kColumns; ++i) {
    const float x0 = a.x + period * i / kColumns, x1 = a.x + period * (i + 1) / kColumns;
    if (std::max(x0, x1) <= lo || std::min(x0, x1) >= hi) continue;
    if (count == 0) edges[0] = std::clamp(x0, lo, hi);
    edges[++count] = std::clamp(x1, lo, hi);
  }
  if (count == 0) return;
  float c[4];
  {
    const float al = s.tint.a * s.alpha;
    c[0] = s.tint.r * al;
    c[1] = s.tint.g * al;
    c[2] = s.tint.b * al;
    c[3] = al;
  }
  // The grid's corners, projected once each (on the stack: drawing allocates nothing).
  Vertex grid[kColumns + 1][kRows + 1];
  for (int i = 0; i <= count; ++i)
    for (int j = 0; j <= kRows; ++j) {
      const float gx = edges[i], gy = a.y + height * j / kRows;
      const GlobePoint g = projectOntoGlobe(gx, gy, period, height, r);
      const Point px = s.globe.apply(g.x, g.y);
      const float u = u0 + (gx - a.x) / period * (u1 - u0), w = v0 + (gy - a.y) / height * (v1 - v0);
      grid[i][j] = Vertex{px.x, px.y, u, w, 1, c[0], c[1], c[2], c[3], 0, 0, 0, 0, 0, 0, 0, 0,
                          -kNoUvClamp, -kNoUvClamp, kNoUvClamp, kNoUvClamp};
    }
  Vertex* v = batcher_.reserve(tex, s.blend, s.mask, s.clip, count * kRows * 6);
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < kRows; ++j) {
      *v++ = grid[i][j];
      *v++ = grid[i + 1][j];
      *v++ = grid[i + 1][j + 1];
      *v++ = grid[i][j];
      *v++ = grid[i + 1][j + 1];
      *v++ = grid[i][j + 1];
    }
}

}  // namespace engine
