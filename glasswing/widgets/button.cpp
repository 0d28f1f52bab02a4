/*
 * Builds a push button from six children and redraws it for its pressed, dragged and released
 * states. NewButton registers the widget and calls _create, which makes the children and hands
 * over to _update for sizes, texts and positions. _update stores the rest positions of caption and
 * icon, and the draw methods work from those. Accessors find the children by index, so the
 * insertion order in _create is fixed.
 */
#include "glasswing/widgets/button.h"

#include <cmath>

#include "glasswing/core/glasswing.h"

namespace glasswing {

std::shared_ptr<Button> Glasswing::NewButton(TablePtr props) {
  auto w = Button::create();
  if (!props) props = Table::make();
  Theme* t = themeOf(props);
  // Without a theme the frame size is 0, and so are the sizes derived from it.
  const double F = t ? t->num("widgetFrameSize") : 0;
  if (!_BeginWidget(w, "NewButton", props, TYPE_BUTTON, 2.1 * F, F, 9999, F)) return nullptr;
  w->attachTouch(true);
  w->_create();
  print("--> Widgets.NewButton(): Created new button '" + w->name() + "'.");
  return w;
}

void Button::_create() {
  if (!alive()) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  // Emptying the group first lets _create run again without doubling the children.
  clear();
  insert(engine::Group::create());
  auto l = g.newSprite(t->Set, t->frame("Frame_Button_L"));
  l->anchorX = l->anchorY = 0;
  insert(l);
  auto m = g.newSprite(t->Set, t->frame("Frame_Button_M"));
  m->anchorX = m->anchorY = 0;
  insert(m);
  auto r = g.newSprite(t->Set, t->frame("Frame_Button_R"));
  r->anchorX = 1;
  r->anchorY = 0;
  insert(r);
  const std::string font = prop("font").absent() ? t->text("WidgetFont") : prop("font").toText();
  auto cap = makeCaptionText(prop("caption").toText(), font);
  cap->embossed = true;
  cap->highlight = {0, 0, 0, 1};
  cap->shadow = {0, 0, 0, 1};
  insert(cap);
  // The icon sprite is made even when no icon is set, with frame 1 as a placeholder, so that child
  // 6 exists. _update hides it.
  const int icon = static_cast<int>(numProp("icon"));
  insert(g.newSprite(t->SetIcons, icon > 0 ? icon : 1));
  _update();
  fadeInOnce();
}

void Button::_update() {
  // Fewer than six children means _create has not finished, and the accessors would return null.
  if (!alive() || numChildren() < 6) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  const float M = static_cast<float>(t->num("MarginX"));
  auto cap = captionText();
  const std::string caption = prop("caption").toText();

  if (!fitAutoWidth(*cap, caption, F + 4)) return;

  const engine::Color textColor = buttonTextColor(*t);
  applyAlphaAndScale();
  if (!prop("color").absent()) {
    engine::Color c = toColor(prop("color"));
    // Only the colour's red, green and blue are used; its own alpha is dropped.
    c.a = 1;
    leftCap()->tint = middle()->tint = rightCap()->tint = c;
  }
  g._AddBorder(*this);

  const float W = static_cast<float>(shape()->get("w").num());
  auto l = leftCap(), m = middle(), r = rightCap();
  l->x = 0;
  m->x = F;
  // The middle slice fills what the two caps leave. With W = 200 and F = 32 the scale is (200 -
  // 64) / 32 = 4.25.
  m->xScale = (W - 2 * F) / F;
  r->x = W;
  l->y = m->y = r->y = 0;

  const int icon = static_cast<int>(numProp("icon"));
  // An icon takes one frame size off the caption's room: with W = 200 and F = 32, 164 units remain
  // instead of 196.
  const float room = icon != 0 ? W - F - 4 : W - 4;
  cap->setText(caption);
  cap->color = textColor;
  g._WrapGadgetText(*cap, room);
  cap->anchorX = 0;
  cap->anchorY = 0.5f;
  cap->y = F / 2 + static_cast<float>(t->num("WidgetTextYOffset"));
  auto ic = iconSprite();
  const float iconSize = static_cast<float>(numProp("iconSize"));
  const float iconFrame = static_cast<float>(t->num("iconFrameSize", 1));
  ic->anchorX = ic->anchorY = 0.5f;
  // A negative scale mirrors the icon, which is why its width is taken with fabs further down.
  ic->xScale = iconSize / iconFrame * (prop("flipIconX").isTrue() ? -1.0f : 1.0f);
  ic->yScale = iconSize / iconFrame * (prop("flipIconY").isTrue() ? -1.0f : 1.0f);
  ic->setFrame(icon > 0 ? icon : 1);
  ic->isVisible = icon > 0;
  alignCaptionAndIcon(*cap, g._Measure(*cap) / 2, *ic, std::fabs(ic->width() * ic->xScale) / 2,
                      icon > 0 && !caption.empty(), W, M);
  ic->y = F / 2;
  // Saved once the layout is final. The pressed look is offset from these values and not from the
  // current position, so repeated presses don't push the caption further along.
  captionX = cap->x;
  captionY = cap->y;
  iconX = ic->x;
  iconY = ic->y;

  // An update in the middle of a press keeps the pressed look. Both calls read the rest positions,
  // so they must follow the lines above.
  if (isFocus && inside) _drawPressed(nullptr);
  else _drawReleased(nullptr);
  if (!prop("blend").absent()) {
    const engine::BlendMode b = toBlend(prop("blend").toText());
    for (int i = 2; i <= 6; ++i) child(i)->blend = b;
  }
}

void Button::showFrames(const char* l, const char* m, const char* r) {
  Theme* t = theme();
  if (!t) return;
  leftCap()->setFrame(t->frame(l));
  middle()->setFrame(t->frame(m));
  rightCap()->setFrame(t->frame(r));
}

void Button::_drawPressed(const TablePtr&) {
  if (!Props || numChildren() < 6) return;
  // The toggled frames win over the pressed ones, so on a toggled button the press shows only in
  // the one-unit offset below.
  if (prop("toggleState").isTrue())
    showFrames("Frame_ButtonToggled_L", "Frame_ButtonToggled_M", "Frame_ButtonToggled_R");
  else
    showFrames("Frame_ButtonDown_L", "Frame_ButtonDown_M", "Frame_ButtonDown_R");
  const float d = prop("disableOffset").isTrue() ? 0.0f : 1.0f;
  captionText()->x = captionX + d;
  captionText()->y = captionY + d;
  iconSprite()->x = iconX + d;
  iconSprite()->y = iconY + d;
}

// Sliding off the button shows it released, and sliding back on shows it pressed again. A null
// event counts as outside.
void Button::_drawDragged(const TablePtr& event) {
  if (event && event->get("inside").isTrue()) _drawPressed(event);
  else _drawReleased(event);
}

void Button::_drawReleased(const TablePtr& event) {
  if (!Props || numChildren() < 6) return;
  // Runs before toggleState is read, so a change it makes to the state shows in the frames picked
  // below.
  releaseToggle(event);
  if (prop("toggleState").isTrue())
    showFrames("Frame_ButtonToggled_L", "Frame_ButtonToggled_M", "Frame_ButtonToggled_R");
  else
    showFrames("Frame_Button_L", "Frame_Button_M", "Frame_Button_R");
  captionText()->x = captionX;
  captionText()->y = captionY;
  iconSprite()->x = iconX;
  iconSprite()->y = iconY;
}

}  // namespace glasswing
