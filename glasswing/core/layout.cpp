// The window flow layout (left to right, wrapping into lines) and caption shortening.
#include <cmath>
#include <vector>

#include "engine/display/text.h"
#include "glasswing/core/border.h"
#include "glasswing/core/glasswing.h"
#include "glasswing/core/utf8.h"
#include "glasswing/core/widget.h"
#include "glasswing/core/window.h"

namespace glasswing {

namespace {

// What the flow reads of a widget already placed; read once per layout pass.
struct Placed {
  double x, y, w, h, rightMargin, bottomMargin;
};

// The caller must have checked that Props is set, as inLayout does. Without a Shape the position
// and size read as 0.
Placed placedOf(const Widget& c) {
  auto s = c.Props->get("Shape").table();
  return {s ? s->get("x").num() : 0,  s ? s->get("y").num() : 0,   s ? s->get("w").num() : 0,
          s ? s->get("h").num() : 0,  c.numProp("rightMargin"),    c.numProp("bottomMargin")};
}

// `out` is written only when the answer is true. Plain display objects, removed widgets and those
// whose includeInLayout isn't true take no room in the flow.
bool inLayout(const std::shared_ptr<engine::DisplayObject>& o, Widget** out) {
  auto* c = dynamic_cast<Widget*>(o.get());
  if (!c || !c->Props || !c->prop("includeInLayout").isTrue()) return false;
  *out = c;
  return true;
}

// Places C after the widgets `before` (drawing order) in window W.
void place(Widget& C, const Window& W, const std::vector<Placed>& before) {
  const double m = W.numProp("margin");
  // Right limit of a line: a window 180 wide with a margin of 10 gives 170.
  const double R = W.Props->get("Shape")["w"].num() - m;
  // With an "auto" width there is no right limit, so only newLayoutLine starts a new line.
  const bool fixedWidth = !(W.prop("width").isText() && W.prop("width").text() == "auto");
  auto S = C.shape();
  const double cw = S->get("w").num();
  const double lm = C.numProp("leftMargin"), tm = C.numProp("topMargin");
  double x = m + lm, y = tm;
  if (!before.empty()) {
    const Placed& s = before.back();
    // Example without other margins: the previous widget has x 65, y 0, w 100, h 40 and
    // bottomMargin 5. The next one, 80 wide, would start at 165 and end at 245, beyond a limit of
    // 170, so it wraps to x 10, y 45.
    x = s.x + s.w + s.rightMargin + lm;
    y = s.y + tm;
    if (C.prop("newLayoutLine").isTrue() || (fixedWidth && x + cw > R)) {
      x = m + lm;
      y = s.y + s.h + s.bottomMargin + tm;
    }
    // Walks back over the widgets before the last one, to clear a tall one that reaches down into
    // this line. Continuing the example, one at x 10, y 0, w 50, h 90 with rightMargin 5 still
    // covers y 45, so x moves to 65. The test before the decrement lets the unsigned index reach 0
    // without wrapping round.
    for (size_t i = before.size() - 1; i-- > 0;) {
      const Placed& t = before[i];
      if (y < t.y + t.h && x < t.x + t.w) {
        x = t.x + t.w + t.rightMargin;
        if (fixedWidth && x + cw > R) {
          x = m + lm;
          y = t.y + t.h + t.bottomMargin + tm;
        }
      }
    }
  }
  // The two axes are handled apart: a coordinate given by the caller stays, and only an "auto" one
  // takes the computed value, rounded down to whole units. Shape and display object are set
  // together so they agree.
  if (C.prop("x").isText() && C.prop("x").text() == "auto") {
    S->set("x", std::floor(x));
    C.x = static_cast<float>(std::floor(x));
  }
  if (C.prop("y").isText() && C.prop("y").text() == "auto") {
    S->set("y", std::floor(y));
    C.y = static_cast<float>(std::floor(y));
  }
}

}  // namespace

// Lays out a whole window, or hands a widget of another kind to _ArrangeWidget.
void Glasswing::_ArrangeWidgets(Widget& w, bool reposition) {
  if (!w.alive()) return;
  auto* win = dynamic_cast<Window*>(&w);
  if (!win || !win->Widgets) {
    _ArrangeWidget(w);
    return;
  }
  print("--> Widgets: Calculating layout for window " + w.name());
  const bool autoHeight = w.prop("height").isText() && w.prop("height").text() == "auto";
  std::vector<Placed> placed;
  placed.reserve(static_cast<size_t>(win->Widgets->numChildren()));
  bool haveBottom = false;
  double bottom = 0;
  const auto children = win->Widgets->children();  // a copy: completions may reorder
  for (const auto& o : children) {
    Widget* c = nullptr;
    if (!inLayout(o, &c)) continue;
    place(*c, *win, placed);
    // Read after place() has stored the new position, since the next widgets are laid out against
    // it.
    placed.push_back(placedOf(*c));
    if (autoHeight) {
      bottom = win->Widgets->y + placed.back().y + placed.back().h;
      haveBottom = true;
    }
  }
  if (autoHeight) {
    const double scale = w.numProp("scale", 1);
    const Value minH = w.prop("minHeight");
    // An empty window keeps its minimum height.
    if (!haveBottom) bottom = minH.num() / scale;
    // The minimum is divided by the scale to compare like with like: minHeight 100 at scale 2
    // counts as 50, so a bottom of 30 becomes 50, and a margin of 10 makes the height 60.
    if (minH.isNumber() && bottom < minH.num() / scale) bottom = minH.num() / scale;
    w.shape()->set("h", bottom + w.numProp("margin"));
    // Runs after the new height is stored, and before the redraw.
    if (reposition) _SetPos(w);
    w._update();
  }
  // Borders tied to a group are redrawn last, when the widgets have their final positions.
  for (const auto& o : win->Widgets->children())
    if (auto* b = dynamic_cast<Border*>(o.get()); b && b->alive() && !b->prop("group").absent()) b->_update();
}

// Places a single widget against its earlier siblings; later siblings and the window's height stay
// as they are.
void Glasswing::_ArrangeWidget(Widget& c) {
  if (!c.Props) {
    error("!!! WIDGET ERROR: ArrangeWidgets(): Invalid widget handle.");
    return;
  }
  auto* g = dynamic_cast<WidgetsGroup*>(c.parent());
  auto win = g ? g->window.lock() : nullptr;
  if (!win || !win->Props) return;  // not inside a window: nothing to arrange
  std::vector<Placed> before;
  for (const auto& o : g->children()) {
    // Stops at the widget itself, since the flow depends only on those drawn before it.
    if (o.get() == &c) break;
    Widget* t = nullptr;
    if (inLayout(o, &t)) before.push_back(placedOf(*t));
  }
  place(c, *win, before);
}

void Glasswing::_WrapGadgetText(engine::Text& text, double width, const std::string&, double) {
  const double limit = 2 * width;
  const std::string s = text.text();
  if (s.empty()) return;
  auto measure = [&](const std::string& t) { return rt_.fonts.measure(text.font(), text.size(), t); };
  if (measure(s) <= limit) return;
  // Prefixes are counted in whole characters: a cut inside a UTF-8 sequence would show a
  // broken glyph and leave invalid text behind.
  std::vector<size_t> ends;  // byte length of the first 1, 2, 3 … characters
  // `pos` counts bytes from 1: in "aé" the second character has pos 2 and 2 bytes, so its prefix
  // ends at byte 3.
  for (const Utf8Char& c : utf8iter(s)) ends.push_back(static_cast<size_t>(c.pos - 1) + c.ch.size());
  for (size_t n = 1; n <= ends.size(); ++n) {
    // Finds the first prefix that is clearly too wide, then drops its last three characters to
    // make room for the dots. If the eighth character overflows, the first five stay; with n up to
    // 4 only the first does. A text over the limit by no more than 4 is left whole.
    if (measure(s.substr(0, ends[n - 1])) > limit + 4) {
      text.setText(s.substr(0, ends[(n > 4 ? n - 3 : 1) - 1]) + "...");
      return;
    }
  }
}

}  // namespace glasswing
