/*
 * Builds a horizontal bar from a three-slice frame, a matching three-slice fill and a caption with
 * an offset shadow. The fill is laid out at full width, and a mask on its layer uncovers the part
 * that stands for the value. NewProgBar loads the mask before _create builds the children, because
 * _create copies it onto the fill layer. _update then applies the properties and passes the value
 * to _setValue, where touches also end up, so clamping, mask and caption are handled in one place.
 */
#include "glasswing/widgets/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "glasswing/core/glasswing.h"

namespace glasswing {

namespace {

// 0.29 × 100 lands a hair below 29 in doubles; rounding down must not lose the percent.
constexpr double kFloorSlack = 1e-9;

// Lays the three slices of a W-wide frame: caps at both ends, the middle stretched between.
void layThree(engine::Sprite& l, engine::Sprite& m, engine::Sprite& r, float F, float W) {
  l.x = l.y = 0;
  m.x = F;
  m.y = 0;
  // With F 40 and W 200 the middle must cover 120 units, a scale of 3. The right cap is placed at
  // W because _create anchors it at its right edge.
  m.xScale = (W - 2 * F) / F;
  r.x = W;
  r.y = 0;
}

}  // namespace

std::shared_ptr<ProgressBar> Glasswing::NewProgBar(TablePtr props) {
  Glasswing& gui = *this;
  auto w = ProgressBar::create();
  if (!props) props = Table::make();
  // The theme is looked up here only to get the frame size that _BeginWidget needs; afterwards the
  // widget's own theme is used.
  Theme* t = gui.theme(props->get("theme").absent() ? gui.defaultTheme : props->get("theme").text());
  const double F = t ? t->num("widgetFrameSize") : 0;
  if (!gui._BeginWidget(w, "NewProgBar", props, TYPE_PROGBAR, 3 * F, F, 9999, F)) return nullptr;
  t = w->theme();
  w->mask = gui.runtime().resources.makeMask(t->folderPath + t->text("maskImage"));
  w->attachTouch(true);
  w->_create();
  gui.print("--> Widgets.NewProgBar(): Created new widget '" + w->name() + "'.");
  return w;
}

void ProgressBar::_create() {
  if (!alive()) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  clear();
  // This empty group takes child place 1, so the slices start at 2, where the blend loop in
  // _update begins.
  insert(engine::Group::create());
  auto slices = [&](engine::Group& into, const char* l, const char* m, const char* r) {
    const std::pair<const char*, float> keys[] = {{l, 0.0f}, {m, 0.0f}, {r, 1.0f}};
    for (const auto& [key, anchorX] : keys) {
      auto s = g.newSprite(t->Set, t->frame(key));
      s->anchorX = anchorX;
      s->anchorY = 0;
      into.insert(s);
    }
  };
  slices(*this, "Frame_Progress_L", "Frame_Progress_M", "Frame_Progress_R");
  auto layer = engine::Group::create();
  slices(*layer, "Frame_ProgressBar_L", "Frame_ProgressBar_M", "Frame_ProgressBar_R");
  if (mask) {
    layer->mask = *mask;
    const double size = t->num("maskImageSize", 256);
    // Fits the mask picture's height to the bar: F 40 and a picture of 256 give 0.15625. The
    // height stays fixed, while _setValue changes the width.
    layer->mask->yScale = static_cast<float>(F / size);
    layer->mask->y = F / 2;
  }
  insert(layer);
  for (int i = 0; i < 2; ++i) {
    auto txt = makeCaptionText("", t->text("WidgetFont"));
    txt->anchorX = 0;
    txt->anchorY = 0.5f;
    insert(txt);
  }
  _update();
  fadeInOnce();
}

void ProgressBar::_update() {
  if (!built()) return;
  Theme* t = theme();
  if (!t) return;
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  applyAlphaAndScale();
  engine::Color c = toColor(prop("color"));
  c.a = 1;
  for (int i = 0; i < 3; ++i) frameSlice(i)->tint = c;
  gui()._AddBorder(*this);
  const float W = static_cast<float>(shape()->get("w").num());
  layThree(*frameSlice(0), *frameSlice(1), *frameSlice(2), F, W);
  _setValue(numProp("value"));
  if (!built()) return;  // a formatter may have removed the bar
  layThree(*fillSlice(0), *fillSlice(1), *fillSlice(2), F, W);
  if (!prop("blend").absent()) {
    const engine::BlendMode mode = toBlend(prop("blend").toText());
    for (int i = 2; i <= numChildren(); ++i) child(i)->blend = mode;
    // The fill slices sit inside their own layer, so the loop over the bar's direct children does
    // not reach them.
    for (const auto& s : fill()->children()) s->blend = mode;
  }
}

// Stores the clamped value and its percent before calling the formatter, so a formatter that reads
// Props finds the new numbers. The value is a fraction of the whole bar width, not of the span
// between the limits: 0.5 fills half the bar even with limits 0.2 and 0.6.
void ProgressBar::_setValue(double v) {
  if (!built()) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  const double lo = numProp("minValue"), hi = numProp("maxValue", 1);
  // std::clamp needs its limits in ascending order, so swapped minValue and maxValue are put right
  // here.
  v = std::clamp(v, std::min(lo, hi), std::max(lo, hi));
  Props->set("percent", std::floor(v * 100 + kFloorSlack));
  Props->set("value", v);

  const double W = shape()->get("w").num();
  auto layer = fill();
  if (layer->mask) {
    // A mask scaled to nothing would hide nothing at all, so an empty bar keeps a sliver.
    const double m = v == 0 ? 0.001 : v;
    // The mask is scaled and centred to cover the left part: W 200 and a value of 0.25 give a
    // width of 50 centred at 25, so 0 to 50 shows.
    layer->mask->xScale = static_cast<float>(m * W / t->num("maskImageSize", 256));
    layer->mask->x = static_cast<float>(m * W / 2);
  }

  std::string shown = Value(v).toText();
  if (prop("textFormatter").isCallback()) {
    const Value formatted = prop("textFormatter")(Value(v));
    if (!built()) return;
    if (!formatted.isNil()) shown = formatted.toText();  // a formatter that answers nothing leaves the number
  }
  auto shadow = shadowText(), txt = valueText();
  shadow->setText(shown);
  engine::Color low = t->colorOf("EmbossColorLow", {0, 0, 0, 1});
  low.a = 1;
  shadow->color = low;
  // The shadow is fitted to the width first and the caption copies its resulting text, so the two
  // always match.
  g._WrapGadgetText(*shadow, W - F - 4);
  const float S = g._Measure(*shadow) / 2;
  // With W 200 and a measure of 80, S is 40 and the shadow starts at 81, the caption one unit left
  // of it at 80.
  shadow->x = static_cast<float>(W / 2 - S / 2 + 1);
  shadow->y = F / 2 + static_cast<float>(t->num("WidgetTextYOffset")) + 1;
  engine::Color tc = toColor(prop("textColor"), t->colorOf("WidgetTextColor"));
  tc.a = 1;
  txt->color = tc;
  txt->setText(shadow->text());
  txt->x = shadow->x - 1;
  txt->y = shadow->y - 1;
}

// Turns the touch position into a fraction of the width: lx 50 on a bar of 200 gives 0.25. A
// finger beyond the right end gives more than 1, which _setValue limits.
void ProgressBar::touchToValue(const TablePtr& event) {
  if (!event || !built() || !prop("allowDrag").isTrue()) return;
  const double W = shape()->get("w").num();
  if (W > 0) _setValue(event->get("lx").num() / W);
}

void ProgressBar::_drawPressed(const TablePtr& event) { touchToValue(event); }
void ProgressBar::_drawDragged(const TablePtr& event) { touchToValue(event); }

void ProgressBar::destroy() {
  if (!alive()) return;
  if (auto layer = fill()) layer->mask.reset();
  mask.reset();
  Widget::destroy();
}

}  // namespace glasswing
