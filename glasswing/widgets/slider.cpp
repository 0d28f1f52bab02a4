/*
 * Builds a slider from seven fixed children and turns touches into a stored value, a knob position
 * and a bubble text. Creation runs _create, which assembles the sprites and hands over to _update
 * for tint, layout, ticks and blend. Presses and drags pass through touchToValue, which converts a
 * position along the track into a value. Both routes end in _setValue, which clamps, writes Props,
 * places knob and bubble and reports a change. Callbacks run inside that method and may remove the
 * slider, so callers check alive() before touching children again.
 */
#include "glasswing/widgets/slider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/display/shapes.h"
#include "glasswing/core/glasswing.h"

namespace glasswing {

namespace {

// Quotients that are whole in exact arithmetic (0.29 × 100, 144 ÷ 16) can land a hair
// below the whole number in doubles; rounding down must not lose the step for that.
constexpr double kFloorSlack = 1e-9;
// Negative input still rounds down, so a touch before the start of the track gives -1 step or
// lower; _setValue clamps the value that comes from it.
double floorExact(double v) { return std::floor(v + kFloorSlack); }

}  // namespace

std::shared_ptr<Slider> Glasswing::NewSlider(TablePtr props) {
  Glasswing& gui = *this;
  auto w = Slider::create();
  if (!props) props = Table::make();
  Theme* t = gui.theme(props->get("theme").absent() ? gui.defaultTheme : props->get("theme").text());
  const double F = t ? t->num("widgetFrameSize") : 0;
  const bool vertical = props->get("vertical").isTrue();
  // The limits swap with the orientation: the length runs from 3F to 9999 while the thickness
  // stays F. Three frames leave room for both caps and an unstretched middle slice.
  const bool ok = vertical ? gui._BeginWidget(w, "NewSlider", props, TYPE_SLIDER, F, 3 * F, F, 9999)
                           : gui._BeginWidget(w, "NewSlider", props, TYPE_SLIDER, 3 * F, F, 9999, F);
  if (!ok) return nullptr;
  // Must be set before _create, whose first _setValue compares against it: an in-range starting
  // value is then not reported. A starting value of 5 in the range 0..1 is clamped to 1, differs,
  // and is reported during creation.
  w->lastValue = w->numProp("value");
  w->attachTouch(true);
  w->_create();
  gui.print("--> Widgets.NewSlider(): Created new widget '" + w->name() + "'.");
  return w;
}

void Slider::_create() {
  if (!alive()) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  // The running fade targets the bubble that clear() is about to drop, so it is cancelled first.
  cancelBubbleFade();
  clear();
  insert(engine::Group::create());
  // The first cap and the middle hang from their top-left corner, the last cap from its
  // top-right one, so it can be put at the far end.
  const std::pair<const char*, float> track[] = {{"Frame_Slider_L", 0.0f}, {"Frame_Slider_M", 0.0f}, {"Frame_Slider_R", 1.0f}};
  for (const auto& [key, anchorX] : track) {
    auto s = g.newSprite(t->Set, t->frame(key));
    s->anchorX = anchorX;
    s->anchorY = 0;
    insert(s);
  }
  // Empty placeholder that holds index 5 for the ticks, so that knob and bubble get the indices 6
  // and 7 their accessors use.
  insert(engine::Group::create());
  auto k = g.newSprite(t->Set, t->frame("Frame_Slider_Button"));
  k->anchorX = 0.5f;
  k->anchorY = 0;
  insert(k);

  auto bub = engine::Group::create();
  // The outer slices are anchored at their inner edges, so _setValue can butt them against the
  // middle slice whatever the width of the text.
  const std::pair<const char*, float> frame[] = {{"Frame_Tooltip_L", 1.0f}, {"Frame_Tooltip_M", 0.5f}, {"Frame_Tooltip_R", 0.0f}};
  for (const auto& [key, anchorX] : frame) {
    auto s = g.newSprite(t->Set, t->frame(key));
    s->anchorX = anchorX;
    s->anchorY = 0;
    bub->insert(s);
  }
  auto txt = makeCaptionText("", t->text("WidgetFont"));
  txt->anchorX = txt->anchorY = 0.5f;
  bub->insert(txt);
  bub->alpha = prop("alwaysShowBubble").isTrue() ? 1.0f : 0.0f;
  insert(bub);
  // Comes after the last insert because _update does nothing with fewer than seven children.
  _update();
  fadeInOnce();
}

float Slider::length() const {
  return static_cast<float>(shape()->get(vertical() ? "h" : "w").num());
}

void Slider::orient(engine::Sprite& s, float along, float lengthScale) const {
  s.xScale = lengthScale;
  if (vertical()) {
    // A quarter turn plus a mirror across the length transposes the horizontal frame.
    s.rotation = 90;
    // Without the mirror the turned frame would extend to the other side of x = 0; with it, a
    // point 10 along and 3 down the frame lands 3 across and 10 down.
    s.yScale = -1;
    s.x = 0;
    s.y = along;
  } else {
    s.rotation = 0;
    s.yScale = 1;
    s.x = along;
    s.y = 0;
  }
}

void Slider::_update() {
  if (!alive() || numChildren() < 7) return;
  Theme* t = theme();
  if (!t) return;
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  applyAlphaAndScale();
  if (!prop("color").absent()) {
    engine::Color c = toColor(prop("color"));
    c.a = 1;
    firstCap()->tint = middle()->tint = lastCap()->tint = knob()->tint = c;
  }
  gui()._AddBorder(*this);

  const float L = length();
  orient(*firstCap(), 0, 1);
  // With L = 200 and F = 32 the middle starts at 32 and is stretched by 136 / 32 = 4.25, so it
  // ends at 168, where the last cap begins.
  orient(*middle(), F, (L - 2 * F) / F);
  orient(*lastCap(), L, 1);
  // The knob takes its orientation here; _setValue moves it along the track.
  orient(*knob(), 0, 1);

  _setValue(numProp("value"));
  if (!alive()) return;  // onChange may have removed the slider
  rebuildTicks();
  // Applied after rebuildTicks because the tick marks are new objects on each update and would
  // otherwise miss the blend mode.
  if (!prop("blend").absent()) {
    const engine::BlendMode mode = toBlend(prop("blend").toText());
    for (int i = 2; i <= 6; ++i) child(i)->blend = mode;
    for (const auto& c : ticks()->children()) c->blend = mode;
    for (const auto& c : bubble()->children()) c->blend = mode;
  }
}

void Slider::rebuildTicks() {
  Theme* t = theme();
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  auto layer = engine::Group::create();
  // The layer is swapped in place, which keeps knob and bubble at 6 and 7. It happens before the
  // range checks, so old marks disappear even when no new ones are drawn.
  removeChild(5);
  insertAt(5, layer);
  const double tickStep = numProp("tickStep");
  const double range = numProp("maxValue", 1) - numProp("minValue");
  // Written as negated comparisons so that NaN also ends here.
  if (!(tickStep > 1) || !(range > 0)) return;
  const double L = length();
  // Marks span the same travel as the knob's centre, F / 2 to L - F / 2. With L = 232, F = 32, a
  // range of 10 and tickStep 2 the spacing is 200 / 5 = 40, giving marks at 16, 56, 96, 136, 176
  // and 216. The loop below ends only if the spacing is positive, so the length must exceed one
  // frame.
  const double spacing = (L - F) / (range / tickStep);
  const float across = F / 2 + static_cast<float>(t->num("SliderTicksCenterOffset"));
  const engine::Color stroke = t->colorOf("SliderTickStrokeColor", {0, 0, 0, 1});
  const engine::Color fill = t->colorOf("SliderTickFillColor");
  for (int i = 0;; ++i) {
    const double pos = F / 2.0 + i * spacing;
    // The slack keeps the last mark when rounding puts it a hair past the end.
    if (pos > L - F / 2.0 + kFloorSlack) break;
    const float along = static_cast<float>(std::floor(pos + kFloorSlack));
    auto r = vertical() ? engine::RectShape::create(4, 1) : engine::RectShape::create(1, 4);
    r->x = vertical() ? across : along;
    r->y = vertical() ? along : across;
    r->strokeWidth = 1;
    r->strokeColor = stroke;
    r->fill = engine::Paint::solid(fill);
    layer->insert(r);
  }
}

void Slider::_setValue(double v) {
  if (!alive() || numChildren() < 7) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  const double lo = numProp("minValue"), hi = numProp("maxValue", 1);
  // std::clamp needs its bounds in order, hence min and max for a reversed pair. Such a range, or
  // an empty one, gives percent 0.
  v = std::clamp(v, std::min(lo, hi), std::max(lo, hi));
  const double percent = hi > lo ? floorExact((v - lo) / (hi - lo) * 100) : 0;
  Props->set("percent", percent);
  Props->set("value", v);

  // The knob moves in whole percents, so values of one percent share a place.
  const float L = length();
  // With L = 232, F = 32 and the range 0..1, the value 0.259 is stored unrounded but gives percent
  // 25 and an offset of 50. The knob then stands at 66, or at 166 when reversed.
  const double offset = percent / 100 * (L - F);
  const float along = static_cast<float>(std::floor(prop("reversed").isTrue() ? L - F / 2 - offset : F / 2 + offset));
  auto k = knob();
  if (vertical()) k->y = along;
  else k->x = along;

  auto txt = bubbleText();
  std::string shown = Value(v).toText();
  if (prop("textFormatter").isCallback()) {
    const Value formatted = prop("textFormatter")(Value(v));
    // The formatter is the caller's code and may have removed the slider; value, percent and knob
    // are already updated by then.
    if (!alive()) return;
    if (!formatted.isNil()) shown = formatted.toText();  // a formatter that answers nothing leaves the number
  }
  txt->setText(shown);
  engine::Color tc = t->colorOf("TooltipTextColor", {0, 0, 0, 1});
  tc.a = 1;
  txt->color = tc;
  txt->x = 0;
  txt->y = F / 2 + static_cast<float>(t->num("TooltipTextYOffset"));
  const float S = g._Measure(*txt) / 2;
  const float T = txt->height();
  auto bub = bubble();
  auto l = std::dynamic_pointer_cast<engine::Sprite>(bub->child(1));
  auto m = std::dynamic_pointer_cast<engine::Sprite>(bub->child(2));
  auto r = std::dynamic_pointer_cast<engine::Sprite>(bub->child(3));
  const float sliceH = 0.75f * T / F;
  l->yScale = m->yScale = r->yScale = sliceH;
  // For a slice one frame wide this makes the middle S wide. S = 48 and F = 32 give a scale of 1.5
  // and edges at -24 and 24, where the outer slices attach.
  m->xScale = S / F;
  l->x = -S / 2;
  m->x = 0;
  r->x = S / 2;
  l->y = m->y = r->y = 0;
  if (vertical()) {
    // A vertical knob has x = 0 and spreads from there across the track, so half a frame is added
    // to reach its centre.
    bub->x = k->x + F / 2;
    bub->y = k->y - 2 * F;
  } else {
    bub->x = k->x;
    bub->y = k->y - 2 * F;
  }

  if (v == lastValue) return;
  // Stored before the callback, so a handler that triggers _update with the same value returns
  // above instead of reporting again.
  lastValue = v;
  g._PlayThemeSound(t, prop("changeSound"));
  // Holds a reference so the slider outlives an onChange that removes it.
  auto keep = self();
  auto rec = Table::make({{"Widget", Value(keep)}, {"Props", Value(Props)}, {"name", name()}, {"value", v}});
  prop("onChange")(Value(rec));
}

void Slider::touchToValue(const TablePtr& event, bool alongY) {
  if (!event || !alive()) return;
  Theme* t = theme();
  if (!t) return;
  const double F = t->num("widgetFrameSize");
  const double L = length();
  const char* key = alongY ? "ly" : "lx";
  const double local = event->get(key).num();
  double p = prop("reversed").isTrue() ? L - local - F / 2 : local - F / 2;
  const double lo = numProp("minValue"), hi = numProp("maxValue", 1);
  const double step = numProp("step");
  if (step > 0 && hi > lo) {
    // Snapping goes towards the minimum end, never to the nearest step.
    const double stepLen = (L - F) / ((hi - lo) / step);
    p = floorExact(p / stepLen) * stepLen;
  }
  _setValue(lo + (hi - lo) * p / (L - F));
  // Written unclamped: on that same track a touch at 5 stores -40 while the value stays at the
  // minimum.
  event->set(key, p);
}

void Slider::_setPosH(const TablePtr& event) { touchToValue(event, false); }
void Slider::_setPosV(const TablePtr& event) { touchToValue(event, true); }

void Slider::_drawPressed(const TablePtr& event) {
  if (!alive() || numChildren() < 7) return;
  if (!prop("hideBubble").isTrue()) {
    // Only one tween id is kept, so an earlier fade has to be cancelled before its id is
    // overwritten.
    cancelBubbleFade();
    engine::TweenSpec spec;
    spec.to.alpha = 1;
    spec.time = 250;
    bubbleFade_ = gui().runtime().tweenTo(bubble(), std::move(spec));
  }
  // Moving the knob comes last because it can run onChange, which may remove the slider.
  if (vertical()) _setPosV(event);
  else _setPosH(event);
}

void Slider::_drawDragged(const TablePtr& event) {
  if (!alive() || numChildren() < 7) return;
  if (vertical()) _setPosV(event);
  else _setPosH(event);
}

void Slider::_drawReleased(const TablePtr&) {
  if (!alive() || numChildren() < 7) return;
  // A fade still running would go on raising the alpha set on the next line.
  cancelBubbleFade();
  bubble()->alpha = prop("alwaysShowBubble").isTrue() ? 1.0f : 0.0f;
}

void Slider::cancelBubbleFade() {
  if (bubbleFade_) gui().runtime().tweens.cancel(bubbleFade_);
  bubbleFade_ = 0;
}

}  // namespace glasswing
