#pragma once
// Small value types shared by the display tree and the renderer.
#include <cmath>

namespace engine {

/// Colour with components 0..1; alpha defaults to opaque.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

/// How an object's pixels combine with what lies beneath (premultiplied alpha throughout).
enum class BlendMode { Normal, Add, Multiply, Screen };
const char* blendName(BlendMode m);

/// Texture wrapping along one axis.
enum class WrapMode { Clamp, Repeat, Mirror };
const char* wrapName(WrapMode m);

struct Point {
  float x = 0, y = 0;
};

/// Axis-aligned box in some coordinate space; empty when xMin > xMax.
struct Bounds {
  float xMin = 1, yMin = 1, xMax = 0, yMax = 0;
  bool empty() const { return xMin > xMax || yMin > yMax; }
  void add(float x, float y) {
    if (empty()) { xMin = xMax = x; yMin = yMax = y; return; }
    xMin = std::fmin(xMin, x); xMax = std::fmax(xMax, x);
    yMin = std::fmin(yMin, y); yMax = std::fmax(yMax, y);
  }
  void add(const Bounds& o) {
    if (o.empty()) return;
    add(o.xMin, o.yMin); add(o.xMax, o.yMax);
  }
  bool contains(float x, float y) const { return !empty() && x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
  bool intersects(const Bounds& o) const {
    return !empty() && !o.empty() && xMin <= o.xMax && o.xMin <= xMax && yMin <= o.yMax && o.yMin <= yMax;
  }
};

/// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty (y down, rotation clockwise on screen).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine make(float x, float y, float rotationDeg, float sx, float sy) {
    const float r = rotationDeg * 3.14159265358979f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
  }
  Affine operator*(const Affine& o) const {  // this applied after o
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Point apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
  float det() const { return a * d - b * c; }
  Affine inverse() const {
    const float dt = det();
    if (std::fabs(dt) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    const float ia = d / dt, ib = -b / dt, ic = -c / dt, id = a / dt;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  Bounds map(const Bounds& in) const {
    Bounds out;
    if (in.empty()) return out;
    const Point p[4] = {apply(in.xMin, in.yMin), apply(in.xMax, in.yMin), apply(in.xMax, in.yMax), apply(in.xMin, in.yMax)};
    for (const Point& q : p) out.add(q.x, q.y);
    return out;
  }
};

}  // namespace engine
