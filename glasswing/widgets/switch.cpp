/*
 * Lets a finger push a knob between two resting places and derives the on/off state from the side
 * it is on. Presses and drags go through _setPos, which moves the knob and writes toggleState
 * without reporting. Release starts a per-frame slide that ends at the resting place and calls
 * _changed, which compares with lastState before playing the sound and running onChange. _update
 * places the knob directly and also calls _changed, so a state set through the properties is
 * reported too.
 */
#include "glasswing/widgets/switch.h"

#include <algorithm>
#include <cmath>

#include "glasswing/core/glasswing.h"

namespace glasswing {

std::shared_ptr<Switch> Glasswing::NewSwitch(TablePtr props) {
  Glasswing& gui = *this;
  auto w = Switch::create();
  if (!props) props = Table::make();
  Theme* t = gui.theme(props->get("theme").absent() ? gui.defaultTheme : props->get("theme").text());
  const double F = t ? t->num("widgetFrameSize") : 0;
  if (!gui._BeginWidget(w, "NewSwitch", props, TYPE_SWITCH, 2 * F, F, 9999, F)) return nullptr;
  // Set before _create, because the _changed call inside _update would otherwise report a switch
  // that starts on.
  w->lastState = w->prop("toggleState").isTrue();
  w->attachTouch(true);
  w->_create();
  gui.print("--> Widgets.NewSwitch(): Created new widget '" + w->name() + "'.");
  return w;
}

void Switch::_create() {
  if (!alive()) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  stopSlide();
  clear();
  insert(engine::Group::create());
  for (const char* key : {"Frame_Switch_L", "Frame_Switch_R"}) {
    auto s = g.newSprite(t->Set, t->frame(key));
    s->anchorX = s->anchorY = 0;
    insert(s);
  }
  auto k = g.newSprite(t->Set, t->frame("Frame_Switch_Button"));
  k->anchorX = 0.5f;
  k->anchorY = 0;
  insert(k);
  auto cap = makeCaptionText(prop("caption").toText(), t->text("WidgetFont"));
  cap->anchorX = 0;
  cap->anchorY = 0.5f;
  insert(cap);
  _update();
  fadeInOnce();
}

void Switch::_update() {
  if (!built()) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  engine::Color textColor = toColor(prop("textColor"), t->colorOf("WidgetTextColor"));
  textColor.a = 1;
  applyAlphaAndScale();
  auto l = leftHalf(), r = rightHalf(), k = knob();
  if (!prop("color").absent()) {
    engine::Color c = toColor(prop("color"));
    c.a = 1;
    l->tint = r->tint = k->tint = c;
  }
  // Follows the plain tint because the on colour, if the theme has one, must override it on the
  // track halves; the knob keeps the plain tint.
  _setColor();
  g._AddBorder(*this);

  const float W = static_cast<float>(shape()->get("w").num());
  auto cap = captionText();
  cap->setText(prop("caption").toText());
  cap->color = textColor;
  // With W = 200 and F = 32 the caption gets 132 units. It starts at 68 beside a left track, or
  // ends at 132 before a right track that starts at 136.
  g._WrapGadgetText(*cap, W - 2 * F - 4);
  cap->y = F / 2 + static_cast<float>(t->num("WidgetTextYOffset"));
  const float shown = g._Measure(*cap) / 2;
  l->y = r->y = k->y = 0;
  if (prop("textAlign").toText() == "left") {
    l->x = 0;
    r->x = F;
    cap->x = 2 * F + 4;
  } else {
    l->x = W - 2 * F;
    r->x = W - F;
    cap->x = W - 2 * F - 4 - shown;
  }

  // The range key is shipped unset (null), which means half a frame.
  const Value range = t->get("SwitchRange");
  const float R = range.isNumber() ? static_cast<float>(range.num()) : F / 2;
  // The right half's x is the seam in the middle of the track. A seam at 32 with R = 16 gives
  // resting places at 16 and 48.
  offX = r->x - R;
  onX = r->x + R;
  k->x = prop("toggleState").isTrue() ? onX : offX;
  _changed();
  if (!built()) return;  // onChange may have removed the switch
  if (!prop("blend").absent()) {
    const engine::BlendMode mode = toBlend(prop("blend").toText());
    for (int i = 2; i <= numChildren(); ++i) child(i)->blend = mode;
  }
}

void Switch::_setColor() {
  if (!built()) return;
  Theme* t = theme();
  if (!t || t->get("SwitchOnColor").absent()) return;
  // The off case writes a colour as well, since the on tint would otherwise stay on the track.
  engine::Color c = prop("toggleState").isTrue() ? t->colorOf("SwitchOnColor") : toColor(prop("color"));
  c.a = 1;
  leftHalf()->tint = rightHalf()->tint = c;
}

void Switch::_setPos(const TablePtr& event) {
  if (!event || !built()) return;
  auto k = knob();
  k->x = std::clamp(static_cast<float>(event->get("lx").num()), offX, onX);
  // A knob exactly on the seam counts as off. Dragging across and back before release leaves
  // lastState matched, so nothing is reported.
  Props->set("toggleState", k->x > rightHalf()->x);
  _setColor();
}

void Switch::_drawPressed(const TablePtr& event) { _setPos(event); }
void Switch::_drawDragged(const TablePtr& event) { _setPos(event); }

void Switch::_drawReleased(const TablePtr&) {
  if (!built()) return;
  // Ends an earlier slide so that just one listener moves the knob.
  stopSlide();
  std::weak_ptr<Switch> weak = std::static_pointer_cast<Switch>(self());
  auto& rt = gui().runtime();
  // The listener owns nothing: a switch that is gone or removed ends its slide here.
  auto id = std::make_shared<int>(0);
  *id = rt.addEnterFrame([weak, id, &rt] {
    auto s = weak.lock();
    if (!s || !s->alive() || s->slide != *id) {
      if (s && s->slide == *id) s->slide = 0;
      rt.removeEnterFrame(*id);
      return;
    }
    s->slideStep();
  });
  slide = *id;
}

void Switch::slideStep() {
  if (!built()) return;
  auto k = knob();
  const float target = prop("toggleState").isTrue() ? onX : offX;
  // From 16 to 48 the remaining way shrinks 32, 16, 8, 4, 2, 1, 0.5, so the sixth frame falls
  // below 1 and snaps to the target.
  k->x += (target - k->x) / 2;
  if (std::fabs(target - k->x) >= 1) return;
  k->x = std::round(target);
  // The slide is stopped before reporting, because onChange may rebuild or remove the switch.
  stopSlide();
  _changed();
}

void Switch::stopSlide() {
  if (slide) gui().runtime().removeEnterFrame(slide);
  slide = 0;
}

void Switch::_changed() {
  if (!built()) return;
  const bool state = prop("toggleState").isTrue();
  if (state == lastState) return;
  // Updated before onChange runs, so an _update made from the handler does not report the same
  // state twice.
  lastState = state;
  Glasswing& g = gui();
  g._PlayThemeSound(theme(), prop("changeSound"));
  auto keep = self();
  auto rec = Table::make({{"Widget", Value(keep)}, {"Props", Value(Props)}, {"name", name()}, {"toggleState", state}});
  prop("onChange")(Value(rec));
}

}  // namespace glasswing
