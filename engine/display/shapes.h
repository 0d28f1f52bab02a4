#pragma once
// Vector shapes with fill and stroke: rectangles, rounded rectangles, circles and lines.
#include <memory>
#include <vector>

#include "engine/display/display_object.h"

namespace engine {

/// How a shape's inside is coloured.
struct Paint {
  enum class Type { None, Solid, Linear, Radial };
  Type type = Type::Solid;
  Color color{1, 1, 1, 1};   ///< solid colour; gradient start (linear) or centre colour (radial)
  Color color2{0, 0, 0, 1};  ///< gradient end (linear) or rim colour (radial)
  /// Linear: direction of the gradient in degrees clockwise from "down" (0 = top→bottom,
  /// 90 = right→left, 180 = bottom→top, 270 = left→right).
  float angle = 0;
  /// Radial: centre (0..1 of the shape's box), inner and outer radius (fractions of the
  /// box size); inside the inner radius the centre colour, beyond the outer the rim colour.
  float centerX = 0.5f, centerY = 0.5f, innerRadius = 0, outerRadius = 0.5f, aspect = 1;

  static Paint none() { Paint p; p.type = Type::None; return p; }
  static Paint solid(Color c) { Paint p; p.color = c; return p; }
  static Paint linear(Color from, Color to, float angleDeg = 0) {
    Paint p; p.type = Type::Linear; p.color = from; p.color2 = to; p.angle = angleDeg; return p;
  }
  static Paint radial(Color centre, Color rim, float inner, float outer, float cx = 0.5f, float cy = 0.5f) {
    Paint p; p.type = Type::Radial; p.color = centre; p.color2 = rim; p.innerRadius = inner; p.outerRadius = outer;
    p.centerX = cx; p.centerY = cy; return p;
  }
};

/// Shared by every shape: fill, outline colour and width.
class Shape : public DisplayObject {
public:
  Paint fill = Paint::solid({1, 1, 1, 1});
  Color strokeColor{1, 1, 1, 1};
  float strokeWidth = 0;  ///< content units; the outline is centred on the edge
  void setFillColor(float r, float g, float b, float a = 1) { fill = Paint::solid({r, g, b, a}); }
  void setStrokeColor(float r, float g, float b, float a = 1) { strokeColor = {r, g, b, a}; }
};

class RectShape : public Shape {
public:
  static std::shared_ptr<RectShape> create(float w, float h) {
    std::shared_ptr<RectShape> r(new RectShape());
    r->w = w; r->h = h;
    return r;
  }
  Kind kind() const override { return Kind::Rect; }
  float w = 0, h = 0;
  float width() const override { return w; }
  float height() const override { return h; }
  Bounds localBounds() const override { return {-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h}; }

protected:
  RectShape() = default;
};

class RoundedRect : public RectShape {
public:
  static std::shared_ptr<RoundedRect> create(float w, float h, float radius) {
    std::shared_ptr<RoundedRect> r(new RoundedRect());
    r->w = w; r->h = h; r->cornerRadius = radius;
    return r;
  }
  Kind kind() const override { return Kind::RoundedRect; }
  float cornerRadius = 0;  ///< content units, clamped to half the shorter side when drawn

private:
  RoundedRect() = default;
};

class Circle : public Shape {
public:
  static std::shared_ptr<Circle> create(float radius) {
    std::shared_ptr<Circle> c(new Circle());
    c->radius = radius;
    return c;
  }
  Kind kind() const override { return Kind::Circle; }
  float radius = 0;
  float width() const override { return 2 * radius; }
  float height() const override { return 2 * radius; }
  Bounds localBounds() const override {
    return {-anchorX * 2 * radius, -anchorY * 2 * radius, (1 - anchorX) * 2 * radius, (1 - anchorY) * 2 * radius};
  }
  bool hitsLocal(float lx, float ly) const override;

private:
  Circle() = default;
};

/// A polyline through its points (local units, relative to the object's position).
class Line : public Shape {
public:
  static std::shared_ptr<Line> create(std::vector<Point> points) {
    std::shared_ptr<Line> l(new Line());
    l->points = std::move(points);
    l->strokeWidth = 1;
    l->anchorX = l->anchorY = 0;
    return l;
  }
  Kind kind() const override { return Kind::Line; }
  std::vector<Point> points;
  void append(float px, float py) { points.push_back({px, py}); }
  Bounds localBounds() const override;

private:
  Line() = default;
};

}  // namespace engine
