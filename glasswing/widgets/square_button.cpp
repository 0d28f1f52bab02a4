/*
 * Builds a button from a border layer, a square and an icon, and switches the square's frame and
 * the icon's offset as touches come in. _create makes the sprites, then _update applies the
 * properties and finishes by calling _drawPressed or _drawReleased, so a refresh keeps the current
 * press state. Both draw methods place the icon relative to iconX and iconY, which _update must
 * have set first.
 */
#include "glasswing/widgets/square_button.h"

#include <cmath>
#include <vector>

#include "glasswing/core/glasswing.h"

namespace glasswing {

std::shared_ptr<SquareButton> Glasswing::NewSquareButton(TablePtr props) {
  auto w = SquareButton::create();
  if (!props) props = Table::make();
  Theme* t = themeOf(props);
  const double F = t ? t->num("widgetFrameSize") : 0;
  if (!_BeginWidget(w, "NewSquareButton", props, TYPE_SQUAREBUTTON, F, F, F, F)) return nullptr;
  w->attachTouch(true);
  w->_create();
  print("--> Widgets.NewSquareButton(): Created new widget '" + w->name() + "'.");
  return w;
}

void SquareButton::_create() {
  if (!alive()) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  clear();
  insert(engine::Group::create());
  auto sq = g.newSprite(t->Set, t->frame("Frame_SquareButton"));
  sq->anchorX = sq->anchorY = 0;
  insert(sq);
  const int icon = static_cast<int>(numProp("icon"));
  // Icon frames count from 1, so icon 0 borrows frame 1 and _update hides the sprite.
  auto ic = g.newSprite(t->SetIcons, icon > 0 ? icon : 1);
  ic->anchorX = ic->anchorY = 0.5f;
  // An iconSize of 16 on a 32-unit icon frame gives 0.5. _update later keeps this magnitude and
  // changes only the sign.
  const float s = static_cast<float>(numProp("iconSize") / t->num("iconFrameSize", 1));
  ic->setScale(s, s);
  insert(ic);
  _update();
  fadeInOnce();
}

void SquareButton::_update() {
  if (!alive() || numChildren() < 3) return;
  Theme* t = theme();
  if (!t) return;
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  applyAlphaAndScale();
  if (!prop("color").absent()) {
    engine::Color c = toColor(prop("color"));
    c.a = 1;
    square()->tint = c;
  }
  gui()._AddBorder(*this);
  showFrame("Frame_SquareButton");
  auto ic = iconSprite();
  const int icon = static_cast<int>(numProp("icon"));
  ic->setFrame(icon > 0 ? icon : 1);
  ic->isVisible = icon > 0;
  ic->x = iconX = F / 2;
  ic->y = iconY = F / 2;
  // Taking the absolute value first makes the flip repeatable; otherwise each update would mirror
  // the icon again.
  ic->xScale = std::fabs(ic->xScale) * (prop("flipIconX").isTrue() ? -1.0f : 1.0f);
  ic->yScale = std::fabs(ic->yScale) * (prop("flipIconY").isTrue() ? -1.0f : 1.0f);
  if (isFocus && inside) _drawPressed(nullptr);
  else _drawReleased(nullptr);
  if (!prop("blend").absent()) {
    const engine::BlendMode b = toBlend(prop("blend").toText());
    square()->blend = ic->blend = b;
  }
}

void SquareButton::showFrame(const char* key) {
  if (Theme* t = theme()) square()->setFrame(t->frame(key));
}

void SquareButton::_drawPressed(const TablePtr&) {
  if (!Props || numChildren() < 3) return;
  showFrame(prop("toggleState").isTrue() ? "Frame_SquareButtonToggled" : "Frame_SquareButtonDown");
  const float d = prop("disableOffset").isTrue() ? 0.0f : 1.0f;
  // Offset from the rest position, not the current one, so repeated calls during a drag do not add
  // up.
  iconSprite()->x = iconX + d;
  iconSprite()->y = iconY + d;
}

void SquareButton::_drawDragged(const TablePtr& event) {
  if (event && event->get("inside").isTrue()) _drawPressed(event);
  else _drawReleased(event);
}

void SquareButton::_drawReleased(const TablePtr& event) {
  if (!Props || numChildren() < 3) return;
  // Runs before toggleState is read, so the frame chosen next matches the state it leaves behind.
  releaseToggle(event);
  showFrame(prop("toggleState").isTrue() ? "Frame_SquareButtonToggled" : "Frame_SquareButton");
  iconSprite()->x = iconX;
  iconSprite()->y = iconY;
}

}  // namespace glasswing
