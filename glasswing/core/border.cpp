// Borders and background images behind any widget, and the border widget.
#include "glasswing/core/border.h"

#include <algorithm>
#include <limits>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "glasswing/core/glasswing.h"

namespace glasswing {

namespace {

// Outline colour of a shape whose description gives none (the platform's default stroke).
constexpr engine::Color kDefaultStroke{1, 1, 1, 1};

std::shared_ptr<engine::RoundedRect> roundedRect(float x, float y, float w, float h, float r) {
  // Sizes derived by subtraction can go negative on small widgets: an inner outline of wd - 3 * s
  // with wd = 5 and s = 2 would be -1 wide, and becomes 0.
  auto rr = engine::RoundedRect::create(std::max(0.0f, w), std::max(0.0f, h), r);
  rr->anchorX = rr->anchorY = 0;
  rr->x = x;
  rr->y = y;
  return rr;
}

}  // namespace

// Rebuilds the border layer, child 1 of the widget, from nothing on each call. The `border`
// description gives style, corner radius and stroke width in its first three entries, then colours
// or the shadow's alpha. Rectangles go in first and the background image above them; the blend
// mode comes last because it depends on which of these were made. Needs w and h in the widget's
// shape beforehand.
void Glasswing::_AddBorder(Widget& w) {
  auto layer = std::dynamic_pointer_cast<engine::Group>(w.child(1));
  if (!layer || !w.Props) return;
  layer->clear();
  auto S = w.shape();
  const float wd = static_cast<float>(S->get("w").num()), ht = static_cast<float>(S->get("h").num());
  const Value desc = w.prop("border");
  const Value blend = w.prop("blend");
  const Theme* t = w.theme();

  std::shared_ptr<engine::RoundedRect> outer, inner;
  const Value style = desc[1];
  if (!style.isNil()) {
    const float r = static_cast<float>(desc[2].num(2)), s = static_cast<float>(desc[3].num(1));
    const std::string st = style.toText();
    if (st == "normal") {
      outer = roundedRect(0, 0, wd, ht, r);
      outer->strokeWidth = s;
      outer->fill = engine::Paint::solid({static_cast<float>(desc[4].num(0)), static_cast<float>(desc[5].num(0)),
                                          static_cast<float>(desc[6].num(0)), static_cast<float>(desc[7].num(1))});
      outer->strokeColor = {static_cast<float>(desc[8].num(kDefaultStroke.r)), static_cast<float>(desc[9].num(kDefaultStroke.g)),
                            static_cast<float>(desc[10].num(kDefaultStroke.b)), static_cast<float>(desc[11].num(kDefaultStroke.a))};
      layer->insert(outer);
    } else if (st == "shadow") {
      // The shadow's stroke is 1 % of the device width. With deviceW = 400 it is 4, so a widget
      // 100 wide gets a rectangle 96 wide, shifted by s + 2.
      const float vw = rt_.stage.deviceW / 100.0f;
      const float a = static_cast<float>(desc[4].num(0));
      outer = roundedRect(s + vw / 2, s + vw / 2, wd - vw, ht - vw, r);
      outer->strokeWidth = vw;
      outer->fill = engine::Paint::solid({0, 0, 0, a});
      outer->strokeColor = {0, 0, 0, a / 2};
      layer->insert(outer);
    } else {
      outer = roundedRect(0, 0, wd, ht, r);
      outer->strokeWidth = s;
      outer->fill = engine::Paint::solid({static_cast<float>(desc[4].num(0)), static_cast<float>(desc[5].num(0)),
                                          static_cast<float>(desc[6].num(0)), static_cast<float>(desc[7].num(1))});
      inner = roundedRect(s, s, wd - 3 * s, ht - 3 * s, r);
      inner->strokeWidth = s;
      inner->fill = engine::Paint::solid({0, 0, 0, 0});
      engine::Color high = t ? t->colorOf("EmbossColorHigh") : kDefaultStroke;
      engine::Color low = t ? t->colorOf("EmbossColorLow") : kDefaultStroke;
      // Theme colours lose their own alpha here: both edges are drawn opaque.
      high.a = low.a = 1;
      if (st == "inset") {
        outer->strokeColor = high;
        inner->strokeColor = low;
      } else if (st == "outset") {
        outer->strokeColor = low;
        inner->strokeColor = high;
      } else {
        // Any style name not handled above ends here, with both outlines in the default colour.
        outer->strokeColor = inner->strokeColor = kDefaultStroke;
      }
      layer->insert(outer);
      layer->insert(inner);
    }
  }

  std::shared_ptr<engine::Image> bg;
  const Value bgImage = w.prop("bgImage");
  if (bgImage.isTable() && !bgImage[1].absent()) {
    auto img = engine::Image::create(rt_.resources, bgImage[1].toText());
    // An image that did not load is left out, and the blend mode below then goes to the outline.
    if (img->loaded()) {
      img->anchorX = img->anchorY = 0;
      // Leaves a rim of 2 units on each side, hence the 4 taken off the size.
      img->x = img->y = 2;
      img->setSize(std::max(0.0f, wd - 4), std::max(0.0f, ht - 4));
      img->alpha = static_cast<float>(bgImage[2].num(1));
      img->blend = toBlend(bgImage[3].isText() ? bgImage[3].text() : "normal");
      layer->insert(img);
      bg = img;
    }
  }

  if (!blend.absent()) {
    // The widget's `blend` overrides the mode set from bgImage[3]. With an image present the outer
    // outline keeps its own mode.
    const engine::BlendMode m = toBlend(blend.toText());
    if (bg) bg->blend = m;
    else if (outer) outer->blend = m;
    if (inner && (style.toText() == "inset" || style.toText() == "outset")) inner->blend = m;
  }
}

void Border::_create() {
  clear();
  // This group is the layer that _update() and _AddBorder() fetch as child(1), so it must be in
  // place before _update() runs.
  insert(engine::Group::create());
  _update();
  fadeInOnce();
}

// With a `group`, takes the bounding box of the matching visible widgets as the border's own
// position and size, then draws. Without one, the shape is used as it stands.
void Border::_update() {
  if (!alive()) return;
  applyAlphaAndScale();
  // Written on each update, so a value given in the props does not last.
  Props->set("includeInLayout", false);
  const Value grp = prop("group");
  if (!grp.absent()) {
    Props->set("x", 0);
    Props->set("y", 0);
    // "auto" takes in the visible widgets with the same parentGroup, whatever their own group is.
    const bool any = grp.isText() && grp.text() == "auto";
    const Value parent = prop("parentGroup");
    // The box starts inside out, so the first member found replaces all four edges.
    double l = std::numeric_limits<double>::max(), t = l, r = -l, b = -l;
    bool found = false;
    for (const auto& [n, m] : gui().Widgets) {
      if (m.get() == this || !m->Props || !m->isVisible) continue;
      if (!(m->prop("parentGroup") == parent)) continue;
      if (!any && !(m->prop("group") == grp)) continue;
      auto s = m->shape();
      // Shapes hold unscaled sizes: x = 10, w = 100 and scale 2 put the right edge at 210.
      const double sc = m->numProp("scale", 1);
      l = std::min(l, s->get("x").num());
      t = std::min(t, s->get("y").num());
      r = std::max(r, s->get("x").num() + s->get("w").num() * sc);
      b = std::max(b, s->get("y").num() + s->get("h").num() * sc);
      found = true;
    }
    if (!found) {
      // No visible member: no extent, nothing drawn until one shows.
      if (auto layer = std::dynamic_pointer_cast<engine::Group>(child(1))) layer->clear();
      return;
    }
    x = static_cast<float>(l);
    y = static_cast<float>(t);
    // The shape must be written before _AddBorder() below, which reads w and h from it.
    auto S = shape();
    S->set("x", l);
    S->set("y", t);
    S->set("w", r - l);
    S->set("h", b - t);
  }
  gui()._AddBorder(*this);
}

std::shared_ptr<Border> Glasswing::NewBorder(TablePtr props) {
  auto w = Border::create();
  if (!props) props = Table::make();
  Theme* t = themeOf(props);
  const double F = t ? t->num("widgetFrameSize") : 0;
  if (!_BeginWidget(w, "NewBorder", props, TYPE_BORDER, F, F, 9999, 9999)) return nullptr;
  w->_create();
  print("--> Widgets.NewBorder(): Created new widget '" + w->name() + "'.");
  return w;
}

}  // namespace glasswing
