/*
 * Both constructors go through one helper that registers the widget and then calls _create, which
 * builds the children and hands over to _update for text, colours and placement. toggleState in
 * Props is the state; the box sprite only mirrors it through showState. Children are found by
 * position, so the order border layer, box, optional shadow, caption must hold. A press changes
 * toggleState at once, and _update of a selected radio button runs the same press handler to turn
 * off the rest of its group.
 */
#include "glasswing/widgets/checkbox.h"

#include <vector>

#include "glasswing/core/glasswing.h"

namespace glasswing {

namespace {

// Both kinds are exactly one frame tall and at least one frame wide.
template <class W>
std::shared_ptr<W> begin(Glasswing& gui, std::shared_ptr<W> w, const char* ctor, TablePtr& props, int typ) {
  if (!props) props = Table::make();
  Theme* t = gui.theme(props->get("theme").absent() ? gui.defaultTheme : props->get("theme").text());
  const double F = t ? t->num("widgetFrameSize") : 0;
  if (!gui._BeginWidget(w, ctor, props, typ, F, F, 9999, F)) return nullptr;
  w->attachTouch(true);
  w->_create();
  gui.print(std::string("--> Widgets.") + ctor + "(): Created new widget '" + w->name() + "'.");
  return w;
}

// Radio buttons without a toggleGroup all share one group.
bool sameGroup(const Value& a, const Value& b) { return (a.absent() && b.absent()) || a == b; }

}  // namespace

std::shared_ptr<Checkbox> Glasswing::NewCheckbox(TablePtr props) {
  Glasswing& gui = *this;
  return begin(gui, Checkbox::create(), "NewCheckbox", props, TYPE_CHECKBOX);
}

std::shared_ptr<Radio> Glasswing::NewRadiobutton(TablePtr props) {
  Glasswing& gui = *this;
  return begin(gui, Radio::create(), "NewRadiobutton", props, TYPE_RADIO);
}

void ToggleBox::_create() {
  if (!alive()) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  clear();
  // This group takes place 1 as the border layer, so the box lands at 2, where box() looks for it.
  insert(engine::Group::create());
  auto b = g.newSprite(t->Set, t->frame(prop("toggleState").isTrue() ? onFrame() : offFrame()));
  b->anchorX = b->anchorY = 0;
  insert(b);
  const std::string font = t->text("WidgetFont");
  auto makeText = [&] {
    auto txt = makeCaptionText(prop("caption").toText(), font);
    txt->anchorX = 0;
    txt->anchorY = 0.5f;
    return txt;
  };
  // The shadow goes in before the caption: the caption is then drawn over it and stays the last
  // child, which captionText() relies on.
  if (hasShadow()) {
    auto shadow = makeText();
    shadow->color = {0, 0, 0, 0.5f};
    insert(shadow);
  }
  insert(makeText());
  _update();
  fadeInOnce();
}

void ToggleBox::_update() {
  if (!alive() || numChildren() < (hasShadow() ? 4 : 3)) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  engine::Color textColor = toColor(prop("textColor"), t->colorOf("WidgetTextColor"));
  textColor.a = 1;
  applyAlphaAndScale();
  auto b = box();
  if (!prop("color").absent()) {
    engine::Color c = toColor(prop("color"));
    c.a = 1;
    b->tint = c;
  }
  g._AddBorder(*this);

  const float W = static_cast<float>(shape()->get("w").num());
  auto cap = captionText();
  cap->setText(prop("caption").toText());
  cap->color = textColor;
  // Wrapping may change the text, so the shadow below copies it from the caption and not from the
  // property.
  g._WrapGadgetText(*cap, W - F - gap());
  cap->y = F / 2 + static_cast<float>(t->num("WidgetTextYOffset"));
  // With W 200, F 40, gap 4 and a measured width of 120, shown is 60: the caption starts at 96 and
  // ends at 156, one gap before the box at 160.
  const float shown = g._Measure(*cap) / 2;
  b->y = 0;
  if (prop("textAlign").toText() == "right") {
    b->x = 0;
    cap->x = F + gap();
  } else {
    b->x = W - F;
    cap->x = W - F - gap() - shown;
  }
  if (hasShadow()) {
    auto shadow = std::dynamic_pointer_cast<engine::Text>(child(3));
    shadow->setText(cap->text());
    shadow->x = cap->x + 2;
    shadow->y = cap->y + 2;
  }

  // A selected radio button claims its group on every redraw.
  if (typ == TYPE_RADIO && prop("toggleState").isTrue()) _drawPressed(nullptr);
  else showState(prop("toggleState").isTrue());
  if (!prop("blend").absent()) {
    const engine::BlendMode mode = toBlend(prop("blend").toText());
    for (int i = 2; i <= numChildren(); ++i) child(i)->blend = mode;
  }
}

// Changes only the picture; callers set toggleState themselves.
void ToggleBox::showState(bool on) {
  Theme* t = theme();
  auto b = box();
  if (t && b) b->setFrame(t->frame(on ? onFrame() : offFrame()));
}

void Checkbox::_drawPressed(const TablePtr&) {
  if (!Props || numChildren() < 4) return;
  // An absent toggleState counts as off, so the first press ticks the box.
  Props->set("toggleState", !prop("toggleState").isTrue());
  showState(prop("toggleState").isTrue());
}

void Radio::_drawPressed(const TablePtr&) {
  if (!Props || numChildren() < 3) return;
  Props->set("toggleState", true);
  showState(true);
  const Value group = prop("toggleGroup");
  std::vector<std::shared_ptr<Radio>> others;
  // The others are gathered first and changed afterwards, so the walk over Widgets has ended
  // before one of them is touched.
  for (const auto& [n, w] : gui().Widgets)
    if (w.get() != this && w->typ == TYPE_RADIO && w->Props && sameGroup(w->prop("toggleGroup"), group))
      if (auto r = std::dynamic_pointer_cast<Radio>(w)) others.push_back(r);
  for (const auto& r : others) {
    r->Props->set("toggleState", false);
    // showState and not _update, as only the box's frame has to change.
    r->showState(false);
  }
}

}  // namespace glasswing
