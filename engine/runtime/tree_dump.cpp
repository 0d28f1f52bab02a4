/*
 * Turns a display object and everything below it into nested JSON by recursion, without changing
 * the tree. The properties shared by the kinds are written first, then a block chosen by kind,
 * then the object's own fields through JsonFields, and the children last. A key written later
 * replaces an earlier one of the same name, so this order decides which value survives.
 */
#include "engine/runtime/tree_dump.h"

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/snapshot.h"
#include "engine/display/sprite.h"
#include "engine/display/text.h"

namespace engine {

namespace {

// Holds a reference to the caller's JSON object, so it must not outlive that object.
struct JsonFields : FieldSink {
  explicit JsonFields(nlohmann::json& j) : out(j) {}
  void number(const char* k, double v) override { out[k] = v; }
  void text(const char* k, const std::string& v) override { out[k] = v; }
  void flag(const char* k, bool v) override { out[k] = v; }
  nlohmann::json& out;
};

nlohmann::json color(const Color& c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }

}  // namespace

nlohmann::json dumpTree(const DisplayObject& o) {
  nlohmann::json j;
  j["kind"] = kindName(o.kind());
  if (!o.name.empty()) j["name"] = o.name;
  j["x"] = o.x;
  j["y"] = o.y;
  j["xScale"] = o.xScale;
  j["yScale"] = o.yScale;
  j["rotation"] = o.rotation;
  j["alpha"] = o.alpha;
  j["visible"] = o.isVisible;
  j["blend"] = blendName(o.blend);
  // Left out for opaque white, so a reader must take a missing tint as [1, 1, 1, 1].
  if (!(o.tint == Color{1, 1, 1, 1})) j["tint"] = color(o.tint);
  if (o.kind() != Kind::Group) {
    j["anchorX"] = o.anchorX;
    j["anchorY"] = o.anchorY;
    j["width"] = o.width();
    j["height"] = o.height();
  }
  if (o.mask) {
    j["mask"] = {{"path", o.mask->path}, {"x", o.mask->x}, {"y", o.mask->y},
                 {"xScale", o.mask->xScale}, {"yScale", o.mask->yScale},
                 {"wrapX", wrapName(o.mask->wrapX)}, {"wrapY", wrapName(o.mask->wrapY)}};
  }
  switch (o.kind()) {
    case Kind::Image: {
      const auto& im = static_cast<const Image&>(o);
      j["texture"] = im.path();
      if (!im.loaded()) j["missing"] = true;
      break;
    }
    case Kind::Sprite: {
      const auto& sp = static_cast<const Sprite&>(o);
      j["texture"] = sp.path();
      j["sequence"] = sp.sequence();
      j["frame"] = sp.frame();
      j["sheetFrame"] = sp.sheetFrame();
      j["playing"] = sp.isPlaying();
      break;
    }
    case Kind::Text: {
      const auto& t = static_cast<const Text&>(o);
      j["text"] = t.text();
      j["font"] = t.font();
      j["size"] = t.size();
      j["color"] = color(t.color);
      if (t.embossed) j["embossed"] = true;
      break;
    }
    case Kind::Rect: case Kind::RoundedRect: case Kind::Circle: case Kind::Line: {
      const auto& s = static_cast<const Shape&>(o);
      // Indexed by the numeric value of Paint::Type, so the order must follow that enum; a new
      // paint type needs a name here or the index runs past the array.
      const char* types[] = {"none", "solid", "linear", "radial"};
      j["fill"] = {{"type", types[static_cast<int>(s.fill.type)]}, {"color", color(s.fill.color)}};
      if (s.fill.type == Paint::Type::Linear || s.fill.type == Paint::Type::Radial) j["fill"]["color2"] = color(s.fill.color2);
      if (s.strokeWidth > 0) { j["strokeWidth"] = s.strokeWidth; j["strokeColor"] = color(s.strokeColor); }
      if (o.kind() == Kind::RoundedRect) j["cornerRadius"] = static_cast<const RoundedRect&>(o).cornerRadius;
      if (o.kind() == Kind::Circle) j["radius"] = static_cast<const Circle&>(o).radius;
      break;
    }
    case Kind::Snapshot: {
      const auto& s = static_cast<const Snapshot&>(o);
      Point c[4];
      s.corners(c);
      j["corners"] = nlohmann::json::array();
      // Two numbers in braces become a JSON array, giving four [x, y] pairs.
      for (const Point& p : c) j["corners"].push_back({p.x, p.y});
      break;
    }
    case Kind::Group: break;
  }
  JsonFields fields(j);
  o.describeFields(fields);
  // The cast to Group also serves snapshots, which therefore must derive from Group. An empty one
  // still gets "children": [], which tells it apart from kinds that cannot have children.
  if (o.kind() == Kind::Group || o.kind() == Kind::Snapshot) {
    auto& ch = j["children"] = nlohmann::json::array();
    for (const auto& c : static_cast<const Group&>(o).children()) ch.push_back(dumpTree(*c));
  }
  return j;
}

}  // namespace engine
