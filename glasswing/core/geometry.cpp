// Parent rectangles, sizes, positions and parenting of widgets.
#include <cmath>
#include <cstdlib>

#include "glasswing/core/glasswing.h"
#include "glasswing/core/widget.h"
#include "glasswing/core/window.h"

namespace glasswing {

namespace {

// A percentage text without its last character, read as a number (0 when it is none).
double percentOf(const std::string& text) {
  // Without this, size() - 1 would wrap around on an empty text.
  if (text.empty()) return 0;
  // The last character is dropped unseen: "50%" gives 50, and so would "50x". Text left after the
  // number, as in "5a%", makes the result 0.
  const std::string body = text.substr(0, text.size() - 1);
  const char* s = body.c_str();
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  if (end == s) return 0;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0' ? v : 0;
}

}  // namespace

void Glasswing::SetGroupBounds(const std::shared_ptr<engine::Group>& g, double x, double y, double w, double h) {
  if (!g) return;
  // Keyed by address, with the group handle kept beside it so a lookup can tell whether the entry
  // still belongs to the same live group. A second call for the same group replaces its rectangle.
  bounds_[g.get()] = GroupBounds{g, {x, y, w, h}};
}

std::optional<std::array<double, 4>> Glasswing::GetGroupBounds(const engine::Group* g) const {
  auto it = bounds_.find(g);
  if (it == bounds_.end()) return std::nullopt;
  auto alive = it->second.group.lock();
  if (!alive || alive.get() != g) return std::nullopt;  // a freed group's address reused
  return it->second.b;
}

// Finds the rectangle a widget is sized and placed in. A window's content group is tried first,
// then any other group, and last the stage with its left and top offsets.
ParentShape Glasswing::_GetParentShape(Widget& w) {
  ParentShape ps;
  engine::Group* p = w.parent();
  if (auto* wg = dynamic_cast<WidgetsGroup*>(p)) {
    if (auto win = wg->window.lock(); win && win->Props) {
      const double m = win->numProp("margin");
      auto sh = win->shape();
      const Theme* t = win->theme();
      const double F = t ? t->num("widgetFrameSize") : 0;
      ps.insideWidget = true;
      ps.minX = m;
      ps.maxX = sh->get("w").num() - m;
      ps.minY = m;
      // The frame size comes off the height only. A 300 x 200 window with margin 10 and frame 30
      // gives x from 10 to 290 and y from 10 to 160, so 280 x 150.
      ps.maxY = sh->get("h").num() - m - F;
      ps.w = ps.maxX - ps.minX;
      ps.h = ps.maxY - ps.minY;
      return ps;
    }
  }
  if (p && p != Stage.get() && p != rt_.stage.root().get()) {
    auto b = GetGroupBounds(p);
    if (!b) {
      // A group without bounds gets a device-sized rectangle at 0, 0. It is stored, so later
      // queries for the group find it until SetGroupBounds() replaces it.
      b = std::array<double, 4>{0, 0, rt_.stage.deviceW, rt_.stage.deviceH};
      auto owner = std::static_pointer_cast<engine::Group>(p->shared_from_this());
      SetGroupBounds(owner, (*b)[0], (*b)[1], (*b)[2], (*b)[3]);
    }
    ps.insideGroup = true;
    ps.minX = (*b)[0];
    ps.maxX = (*b)[0] + (*b)[2];
    ps.minY = (*b)[1];
    ps.maxY = (*b)[1] + (*b)[3];
    ps.w = (*b)[2];
    ps.h = (*b)[3];
    return ps;
  }
  ps.minX = left;
  ps.maxX = left + rt_.stage.deviceW;
  ps.minY = top;
  ps.maxY = top + rt_.stage.deviceH;
  ps.w = rt_.stage.deviceW;
  ps.h = rt_.stage.deviceH;
  return ps;
}

// Turns the width and height properties into whole numbers in the shape. These are sizes before
// scaling, so fresh values and limits are divided by the scale: "50%" of a parent 400 wide at
// scale 2 is stored as 100, which shows as 200.
void Glasswing::_SetSize(Widget& w) {
  TablePtr P = w.Props;
  if (!P) return;
  auto S = w.shape();
  const ParentShape ps = _GetParentShape(w);
  const double scale = P->get("scale").num(1);

  auto one = [&](const char* key, double parentLen, const char* minKey, const char* maxKey, const char* shapeKey,
                 bool isHeight) {
    const Value v = P->get(key);
    double val = 0;
    bool fresh = true;
    if (v.isText() && v.text() == "auto") {
      if (S->has(shapeKey)) {
        // An auto size that is already known stays as it is (dividing it again on every
        // completion would let a scaled window grow with each property change).
        val = S->get(shapeKey).num();
        fresh = false;
      } else {
        val = isHeight ? P->get(minKey).num() / scale : P->get(minKey).num();
      }
    } else if (v.isText()) {
      val = parentLen / 100.0 * percentOf(v.text());
    } else if (v.isNumber()) {
      val = v.num();
    } else {
      // Without a usable property the known size is kept, and only a first-time value taken from
      // the minimum counts as fresh. Dividing a kept size again would change it on each call.
      val = S->has(shapeKey) ? S->get(shapeKey).num() : P->get(minKey).num();
      fresh = !S->has(shapeKey);
    }
    if (fresh) val /= scale;
    const double mn = P->get(minKey).num() / scale, mx = P->get(maxKey).num(9999) / scale;
    // The minimum is tested first, so it wins if the limits cross.
    if (val < mn) val = mn;
    else if (val > mx) val = mx;
    S->set(shapeKey, std::floor(val));
  };
  one("width", ps.w, "minWidth", "maxWidth", "w", false);
  one("height", ps.h, "minHeight", "maxHeight", "h", true);
}

// Turns the x and y properties into whole numbers in the shape and moves the widget there. Call it
// after _SetSize(), since centre, right and bottom placement read w and h. Plain numbers are used
// as given, without adding the parent's origin.
void Glasswing::_SetPos(Widget& w) {
  TablePtr P = w.Props;
  if (!P) return;
  auto S = w.shape();
  const ParentShape ps = _GetParentShape(w);
  const double scale = P->get("scale").num(1);

  auto one = [&](bool isX) {
    const char* key = isX ? "x" : "y";
    const Value v = P->get(key);
    const double mn = isX ? ps.minX : ps.minY, mx = isX ? ps.maxX : ps.maxY, len = isX ? ps.w : ps.h;
    // Uses the size as shown. In a parent from 10 to 290, a widget with w = 50 at scale 2 counts
    // as 100, so "right" gives 190 and "center" gives 100.
    const double size = S->get(isX ? "w" : "h").num() * scale;
    double val = 0;
    bool invalid = false;
    if (v.isText()) {
      const std::string& t = v.text();
      if (t == "auto") val = S->has(key) ? S->get(key).num() : 0;
      else if (t == (isX ? "left" : "top")) val = mn;
      else if (t == "center") val = mn + len * 0.5 - size * 0.5;
      else if (t == (isX ? "right" : "bottom")) val = mx - size;
      else if (t.find('%') != std::string::npos) val = mn + len / 100.0 * percentOf(t);
      else invalid = true;
    } else if (v.isNumber()) {
      val = v.num();
    } else {
      invalid = true;
    }
    if (invalid) {
      // The bad value is replaced in the props too, so the next call finds a valid 0 and does not
      // report it again.
      P->set(key, 0);
      val = 0;
      error(std::string("!!! WIDGET ERROR: INVALID ") + (isX ? "X" : "Y") + "-POS SPECIFIED FOR WIDGET '" + w.name() + "'");
    }
    S->set(key, std::floor(val));
  };
  one(true);
  one(false);
  w.x = static_cast<float>(S->get("x").num());
  w.y = static_cast<float>(S->get("y").num());
}

// Puts the widget into a window, given by object or name, into a group, or onto the stage when no
// target is given. Returns the parent, or an empty Value when the target cannot take the widget.
Value Glasswing::_SetWidgetParent(Widget& w, const Value& target) {
  TablePtr P = w.Props;
  engine::Group* cur = w.parent();
  const int zindex = static_cast<int>(P->get("zindex").num());
  auto self = w.self();

  if (auto obj = target.object()) {
    const bool direct = cur == obj.get();
    // A window's widgets sit in its inner group, so the window itself is the grandparent. A widget
    // already in place is only reordered, and only for a positive zindex.
    const bool inWindow = cur && cur->parent() == obj.get() && dynamic_cast<Widget*>(obj.get()) != nullptr;
    if (direct || inWindow) {
      if (zindex > 0) cur->insertAt(zindex, self);
      return target;
    }
  }
  // Cleared first, so it stays empty unless the window branch below fills it in.
  P->set("myWindow", "");

  // A window given as an object is placed like a window given by name.
  Value t = target;
  // Going through the name lets both forms share the checks below and record myWindow.
  if (auto win = target.as<Window>(); win && win->alive()) t = Value(win->name());

  if (t.absent()) t = Value(Stage);
  if (t.isText()) {
    const std::string winName = t.text();
    auto it = Widgets.find(winName);
    Window* win = it == Widgets.end() ? nullptr : dynamic_cast<Window*>(it->second.get());
    // Refuses unknown names, widgets that are not windows, windows without a content group, and
    // placing one window inside another.
    if (!win || !win->Widgets || w.typ == TYPE_WINDOW) {
      _Console("!!! WIDGET ERROR: Can't insert widget " + w.name() + " into specified parent.");
      return {};
    }
    P->set("myWindow", winName);
    win->Widgets->insertAt(zindex > 0 ? zindex : 0, self);
    print("--> Widgets: Inserted widget " + w.name() + " to parent '" + winName + "'.");
    return Value(it->second);
  }
  auto group = t.as<engine::Group>();
  if (!group) {
    _Console("!!! WIDGET ERROR: Can't insert widget " + w.name() + " into specified parent.");
    return {};
  }
  group->insertAt(zindex > 0 ? zindex : 0, self);
  print("--> Widgets: Inserted widget " + w.name() + " into display group or stage.");
  return Value(group);
}

}  // namespace glasswing
