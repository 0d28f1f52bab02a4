/*
 * Carries out the behaviour common to all widget kinds: property access, resting look, toggle
 * groups, caption layout and dragging. Props is the shared state, and most public methods check
 * alive() and then pass the widget's name to the toolkit object, which does the work. Touches
 * arrive through the single onTouch slot that attachTouch fills, which runs the common handler and
 * then onDragTouch, and a drag ends in setPos. Removal clears Props, so code that runs after a
 * callback has to check it again.
 */
#include "glasswing/core/widget.h"

#include <cmath>
#include <vector>

#include "engine/display/text.h"

#include "glasswing/core/glasswing.h"
#include "glasswing/core/window.h"

namespace glasswing {

std::string Widget::name() const {
  return Props ? Props->get("name").text() : std::string();
}

Theme* Widget::theme() const {
  if (!gui_ || !Props) return nullptr;
  return gui_->theme(Props->get("theme").text());
}

TablePtr Widget::shape() const {
  if (!Props) return nullptr;
  auto s = Props->get("Shape").table();
  // The table is created on first use and stored in Props, so later callers read and write the
  // same one.
  if (!s) {
    s = Table::make();
    Props->set("Shape", s);
  }
  return s;
}

float Widget::restAlpha() const {
  const double a = numProp("alpha", 1);
  // Only an explicit false dims the widget; a missing `enabled` counts as enabled. With alpha 0.8
  // and a theme factor of 0.5 the result is 0.4.
  if (prop("enabled").isBool() && !prop("enabled").isTrue()) {
    const Theme* t = theme();
    return static_cast<float>(a * (t ? t->num("WidgetDisabledAlpha", 1) : 1));
  }
  return static_cast<float>(a);
}

void Widget::releaseToggle(const TablePtr& event) {
  const bool toggle = prop("toggleButton").isTrue();
  // Without an event nothing flips, but a button that is already on still switches off the others
  // in its group.
  if (event && event->get("inside").isTrue() && toggle) Props->set("toggleState", !prop("toggleState").isTrue());
  if (!toggle || !prop("toggleState").isTrue() || prop("toggleGroup").absent()) return;
  const Value group = prop("toggleGroup");
  std::vector<std::shared_ptr<Widget>> others;  // collected first: redrawing may touch the registry
  for (const auto& [n, w] : gui().Widgets)
    if (w.get() != this && w->typ == typ && w->Props && w->prop("toggleButton").isTrue() &&
        w->prop("toggleState").isTrue() && w->prop("toggleGroup") == group)
      others.push_back(w);
  for (const auto& w : others) {
    // The state is cleared first so that the redraw already finds the button off.
    w->Props->set("toggleState", false);
    w->_drawReleased(nullptr);
  }
}

bool Widget::fitAutoWidth(engine::Text& caption, const std::string& text, double padding) {
  if (!(prop("width").isText() && prop("width").text() == "auto")) return true;
  caption.setScale(1, 1);
  caption.setText(text);
  const double measured = gui()._Measure(caption);
  // The caption is measured at full scale but shown at half, hence the halving: 101 measured,
  // padding 10 and scale 2 give (51 + 10) * 2 = 122. The number stands in for "auto" while
  // _CheckProps completes the properties.
  Props->set("width", (std::round(measured / 2) + padding) * numProp("scale", 1));
  gui()._CheckProps(*this);
  if (!alive()) return false;
  Props->set("width", "auto");
  caption.setScale(0.5f, 0.5f);
  return true;
}

engine::Color Widget::buttonTextColor(const Theme& t) const {
  engine::Color c = toColor(prop("textColor"), t.get("ButtonTextColor").isTable() ? t.colorOf("ButtonTextColor")
                                                                                 : t.colorOf("WidgetTextColor"));
  c.a = 1;
  return c;
}

void Widget::alignCaptionAndIcon(engine::DisplayObject& cap, float shown, engine::DisplayObject& ic, float h, bool both,
                                 float W, float M, float rightGap) const {
  const std::string align = prop("textAlign").toText();
  if (align == "right") {
    cap.x = W - M - shown;
    ic.x = W - h - M;
  } else if (align == "center") {
    cap.x = W / 2 - shown / 2;
    ic.x = W / 2;
  } else {
    cap.x = M;
    ic.x = M + h;
  }
  // With both showing, the single positions above are shifted apart. For W 200, shown 60 and h 10,
  // "center" moves the caption from 70 to 82 and puts the icon's centre at 68, so the icon ends at
  // 78, 4 units before the text.
  if (!both) return;
  if (align == "left") {
    cap.x = ic.x + h + 4;
  } else if (align == "center") {
    cap.x += h + 2;
    ic.x = cap.x - h - 4;
  } else if (align == "right") {
    cap.x -= 2 * h + rightGap;
  }
}

void Widget::applyAlphaAndScale() {
  if (!isFading) alpha = restAlpha();
  const float s = static_cast<float>(numProp("scale", 1));
  xScale = yScale = s;
}

std::shared_ptr<engine::Text> Widget::makeCaptionText(const std::string& text, const std::string& font) {
  auto t = engine::Text::create(gui().runtime().fonts, text, font, static_cast<float>(2 * numProp("fontSize")));
  t->setScale(0.5f, 0.5f);
  return t;
}

void Widget::fadeInOnce() {
  if (!alive() || prop("fadeInTime").absent()) return;
  const Value ms = prop("fadeInTime");
  gui_->Show(name(), false);
  gui_->Show(name(), true, ms);
  // Removing the property keeps a later _create from fading the widget in again.
  Props->erase("fadeInTime");
}

void Widget::show(bool visible, const Value& fade) {
  if (alive()) gui_->Show(name(), visible, fade);
}

void Widget::enable(bool enabled) {
  if (alive()) gui_->Enable(name(), enabled);
}

void Widget::set(const std::string& key, Value value) {
  if (alive()) gui_->Set(name(), key, std::move(value));
}

void Widget::set(const TablePtr& pairs, Value flag) {
  if (alive()) gui_->Set(name(), pairs, std::move(flag));
}

Value Widget::get(const Value& keys) {
  if (!alive()) return {};
  return gui_->Get(name(), keys);
}

void Widget::layout(bool reposition) {
  if (alive()) gui_->_ArrangeWidgets(*this, reposition);
}

void Widget::setPos(Value x, Value y) {
  if (!alive()) return;
  Props->set("x", std::move(x));
  Props->set("y", std::move(y));
  gui_->_SetPos(*this);
  if (auto win = gui_->_WindowOf(*this)) gui_->_ArrangeWidgets(*win, false);
}

TablePtr Widget::getShape() {
  if (!alive()) return nullptr;
  return gui_->GetShape(name());
}

std::shared_ptr<Widget> Widget::getHandle() {
  if (!alive()) return nullptr;
  return gui_->GetHandle(name());
}

void Widget::destroy() {
  if (alive()) gui_->_RemoveWidget(name());
}

std::optional<int> Widget::getDepth() {
  if (!alive()) return std::nullopt;
  return gui_->GetDepth(name());
}

std::shared_ptr<Widget> Widget::toFront() {
  if (!alive()) return nullptr;
  if (engine::Group* p = parent()) {
    p->toFront(this);
    // Depths count from 1, so the number of children is the front position.
    Props->set("zindex", p->numChildren());
  }
  return self();
}

void Widget::makeDraggable(double minX, double minY, double maxX, double maxY) {
  if (!alive()) return;
  dragMinX = minX;
  dragMinY = minY;
  dragMaxX = maxX;
  dragMaxY = maxY;
  // Must be set before attachTouch, which empties the listener slot when neither kind of touch is
  // wanted.
  dragEnabled = true;
  attachTouch(commonTouch_);
}

void Widget::makeDraggable() {
  if (!dragEnabled) return;
  dragEnabled = false;
  attachTouch(commonTouch_);
}

void Widget::attachTouch(bool common) {
  commonTouch_ = common;
  if (!common && !dragEnabled) {
    onTouch = nullptr;
    return;
  }
  // One listener slot on the object: the common handler first, then the drag handler,
  // as two listeners on one object would run. The router keeps the object alive while
  // it calls, so `this` is safe here.
  onTouch = [this](const engine::TouchEvent& e) {
    auto keep = self();
    if (commonTouch_) gui_->_OnWidgetTouch(*this, e);
    if (dragEnabled) onDragTouch(e);
    return true;
  };
}

bool Widget::onDragTouch(const engine::TouchEvent& e) {
  // The common handler runs before this one and may have removed the widget.
  if (!Props) return true;
  auto& input = gui_->runtime().input;
  // The limits and the position are in the parent's units.
  engine::Point p{e.x, e.y};
  if (parent()) p = parent()->contentToLocal(e.x, e.y);
  if (e.phase == engine::TouchPhase::Began) {
    // The grab offset keeps the widget from jumping under the finger: with x 50 and a touch at 60
    // it is -10, so a move to 100 gives 90.
    ox = x - p.x;
    oy = y - p.y;
    isFocus = true;
    input.setFocus(self(), e.id);
  }
  if (!isFocus) return true;
  if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) {
    isFocus = false;
    input.setFocus(nullptr, e.id);
    return true;
  }
  auto sh = shape();
  const double w = sh->get("w").num(), h = sh->get("h").num();
  double nx = p.x + ox, ny = p.y + oy;
  // The far limits apply to the right and bottom edges, so a maximum of 300 and a width of 100
  // stop x at 200. The near limit is tested first and wins when the widget is larger than its
  // range.
  if (nx < dragMinX) nx = dragMinX;
  else if (nx + w > dragMaxX) nx = dragMaxX - w;
  if (ny < dragMinY) ny = dragMinY;
  else if (ny + h > dragMaxY) ny = dragMaxY - h;
  setPos(nx, ny);
  return true;
}

}  // namespace glasswing
