/*
 * Turns vertical finger travel into a stepped, clamped number and shows it in a bubble beside the
 * knob. A press stores the start height and start value, and each drag works the value out afresh
 * from those two, so rounding does not add up over a long drag. Press and drag share _setValue,
 * which writes Props' value and lays out the bubble; the drag handler alone reports changes to the
 * application. Release hides the bubble and keeps the value. bubbleFade_ holds the handle of the
 * bubble's fade-in, 0 when there is none to cancel.
 */
#include "glasswing/widgets/drag_button.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "glasswing/core/glasswing.h"

namespace glasswing {

namespace {

constexpr double kDefaultSensitivity = 0.05;
constexpr const char* kPlaceholder = "000";
// Room beside a bubble text wider than the one-frame box.
constexpr float kTextPadding = 8;

}  // namespace

std::shared_ptr<DragButton> Glasswing::NewDragButton(TablePtr props) {
  auto w = DragButton::create();
  if (!props) props = Table::make();
  Theme* t = themeOf(props);
  const double F = t ? t->num("widgetFrameSize") : 0;
  if (!_BeginWidget(w, "NewDragButton", props, TYPE_DRAGBUTTON, F, F, F, F)) return nullptr;
  w->attachTouch(true);
  w->_create();
  print("--> Widgets.NewDragButton(): Created new widget '" + w->name() + "'.");
  return w;
}

void DragButton::_create() {
  if (!alive()) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  // Must come before clear, as the fade works on the old bubble.
  cancelBubbleFade();
  clear();
  insert(engine::Group::create());
  auto k = g.newSprite(t->Set, t->frame("Frame_DragButton"));
  k->anchorX = k->anchorY = 0;
  insert(k);

  auto bub = engine::Group::create();
  bub->x = -F / 2;
  bub->y = F / 2;
  // Anchored at right edge, centre and left edge, so the caps meet the middle piece from outside.
  // _setValue finds them as the bubble's children 1 to 3, which fixes their order.
  const std::pair<const char*, float> slices[] = {{"Frame_Tooltip_L", 1.0f}, {"Frame_Tooltip_M", 0.5f}, {"Frame_Tooltip_R", 0.0f}};
  for (const auto& [key, anchorX] : slices) {
    auto s = g.newSprite(t->Set, t->frame(key));
    s->anchorX = anchorX;
    s->anchorY = 0.5f;
    bub->insert(s);
  }
  const float size = static_cast<float>(numProp("fontSize"));
  auto txt = engine::Text::create(g.runtime().fonts, kPlaceholder, t->text("WidgetFont"), size, F, size + 4,
                                  engine::TextAlign::Center);
  txt->anchorX = txt->anchorY = 0.5f;
  bub->insert(txt);
  // Hidden until a press; the placeholder is replaced by _setValue before the bubble has faded in.
  bub->alpha = 0;
  insert(bub);
  _update();
  fadeInOnce();
}

void DragButton::_update() {
  if (!alive() || numChildren() < 3) return;
  applyAlphaAndScale();
  if (!prop("color").absent()) {
    engine::Color c = toColor(prop("color"));
    c.a = 1;
    knob()->tint = c;
  }
  gui()._AddBorder(*this);
  if (!prop("blend").absent()) {
    const engine::BlendMode b = toBlend(prop("blend").toText());
    knob()->blend = b;
  }
}

void DragButton::_setValue(const TablePtr& event) {
  if (!alive() || numChildren() < 3) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  // Without an event or a height the travel is 0, and the start value is merely clamped and shown.
  const double ly = event ? event->get("ly").num(startY) : startY;
  // Upward travel counts as positive: from startY 20 to ly -42 is 62 units, times 0.05 is 3.1, so
  // 3 steps. With step 5 and start value 10 that gives 25.
  const double counted = std::round((startY - ly) * numProp("sensitivity", kDefaultSensitivity));
  const double lo = numProp("minValue"), hi = numProp("maxValue", 1);
  // The bounds are put in order because std::clamp requires it; minValue 10 with maxValue 0 works
  // as 0 to 10. A bound may lie off the step grid and is still reached.
  const double v = std::clamp(startValue + counted * numProp("step", 1), std::min(lo, hi), std::max(lo, hi));
  Props->set("value", v);

  std::string shown = Value(v).toText();
  if (prop("textFormatter").isCallback()) {
    const Value f = prop("textFormatter")(Value(v));
    // The formatter is application code and may have destroyed the widget. The value is already
    // stored by then; a nil result keeps the plain number.
    if (!alive()) return;
    if (!f.isNil()) shown = f.toText();
  }
  auto txt = bubbleText();
  txt->setText(shown);
  engine::Color tc = toColor(prop("textColor"), t->colorOf("BubbleTextColor"));
  tc.a = 1;
  txt->color = tc;
  // The text box is one frame wide, or as wide as a longer text needs (one frame would cut
  // "120 %" short); the bubble grows away from the knob.
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  // With F 40, a text measuring 51.3 gives 52 + 8 = 60, while one of 20 keeps the 40 of the frame.
  const float B = std::max(F, std::ceil(g.runtime().fonts.measure(txt->font(), txt->size(), shown)) + kTextPadding);
  txt->setBoxWidth(B);
  // Centred on -B / 2, the text box keeps its right edge at 0 and grows to the left.
  txt->x = -B / 2;
  txt->y = -2 + static_cast<float>(t->num("TooltipTextYOffset"));
  auto bub = bubble();
  auto l = std::dynamic_pointer_cast<engine::Sprite>(bub->child(1));
  auto m = std::dynamic_pointer_cast<engine::Sprite>(bub->child(2));
  auto r = std::dynamic_pointer_cast<engine::Sprite>(bub->child(3));
  // The middle piece is stretched to B and the caps keep their size; the lower limit of 1 avoids a
  // division by zero.
  m->xScale = B / std::max(1.0f, m->width());
  m->x = txt->x - F / 4;
  l->x = m->x - B / 2;
  r->x = m->x + B / 2;
}

void DragButton::_drawPressed(const TablePtr& event) {
  if (!alive() || numChildren() < 3) return;
  Theme* t = theme();
  if (!t) return;
  startX = event ? event->get("lx").num() : 0;
  startY = event ? event->get("ly").num() : 0;
  startValue = numProp("value");
  knob()->setFrame(t->frame("Frame_DragButtonDown"));
  if (!prop("hideBubble").isTrue()) {
    cancelBubbleFade();
    engine::TweenSpec spec;
    spec.to.alpha = 1;
    spec.time = 250;
    bubbleFade_ = gui().runtime().tweenTo(bubble(), std::move(spec));
  }
  // Comes after the start values are set: the travel is 0, so the press only clamps the value and
  // fills the bubble.
  _setValue(event);
}

void DragButton::_drawDragged(const TablePtr& event) {
  if (!alive() || numChildren() < 3) return;
  const Value before = prop("value");
  _setValue(event);
  // Several drag events can fall within one step; those leave the value equal and cause neither
  // sound nor callback.
  if (!alive() || prop("value") == before || !prop("onChange").isCallback()) return;
  Glasswing& g = gui();
  g._PlayThemeSound(theme(), prop("changeSound"));
  // Holds the widget until onChange returns, even if the handler destroys it.
  auto keep = self();
  prop("onChange")(Value(Table::make({{"Widget", Value(keep)}, {"Props", Value(Props)}, {"name", name()},
                                      {"value", prop("value")}})));
}

void DragButton::_drawReleased(const TablePtr&) {
  if (!alive() || numChildren() < 3) return;
  if (Theme* t = theme()) knob()->setFrame(t->frame("Frame_DragButton"));
  // Cancelled before alpha is set, or a fade still running would bring the bubble back.
  cancelBubbleFade();
  bubble()->alpha = 0;
}

void DragButton::cancelBubbleFade() {
  if (bubbleFade_) gui().runtime().tweens.cancel(bubbleFade_);
  // Cleared so that a second call does nothing.
  bubbleFade_ = 0;
}

}  // namespace glasswing
