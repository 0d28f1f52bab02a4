/*
 * Builds and draws a text label from its property table. NewLabel registers the widget and calls
 * _create, which makes the children once and hands over to _update; setText comes back through
 * _update as well. _update rereads the properties on each call, so changes show only after a
 * redraw. The caption is laid out first, then the icon, and the shadow last, because it copies the
 * caption's wrapped text, anchors and position.
 */
#include "glasswing/widgets/label.h"

#include <cmath>

#include "glasswing/core/glasswing.h"

namespace glasswing {

std::shared_ptr<Label> Glasswing::NewLabel(TablePtr props) {
  auto w = Label::create();
  if (!props) props = Table::make();
  Theme* t = themeOf(props);
  const double F = t ? t->num("widgetFrameSize") : 0;
  if (!_BeginWidget(w, "NewLabel", props, TYPE_LABEL, F, F, 9999, F)) return nullptr;
  w->_create();
  print("--> Widgets.NewLabel(): Created new label '" + w->name() + "'.");
  return w;
}

void Label::_create() {
  if (!alive()) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  clear();
  // The accessors find children by number, so this insertion order must stay: border layer,
  // shadow, caption, icon.
  insert(engine::Group::create());
  const std::string font = prop("font").absent() ? t->text("WidgetFont") : prop("font").toText();
  auto shadow = makeCaptionText(prop("caption").toText(), font);
  shadow->color = {0, 0, 0, 0.5f};
  insert(shadow);
  insert(makeCaptionText(prop("caption").toText(), font));
  const int icon = static_cast<int>(numProp("icon"));
  insert(g.newSprite(t->SetIcons, icon > 0 ? icon : 1));
  _update();
  fadeInOnce();
}

void Label::_update() {
  if (!alive() || numChildren() < 4) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  const float M = static_cast<float>(t->num("MarginX"));
  engine::Color color = toColor(prop("textColor"), t->colorOf("WidgetTextColor"));
  color.a = 1;
  applyAlphaAndScale();
  const std::string caption = prop("caption").toText();
  auto shadow = shadowText(), cap = captionText();

  // Auto width measures the caption on the shadow text at full scale and halves it, as the text is
  // shown at half scale. A measured 200 with F 32 gives 100 + 32 + 4 = 136, times the scale. The
  // number is stored just long enough for _CheckProps to work out the shape; then "auto" goes
  // back, so the next redraw measures again.
  if (prop("width").isText() && prop("width").text() == "auto") {
    shadow->setScale(1, 1);
    shadow->setText(caption);
    Props->set("width", (std::round(g._Measure(*shadow) / 2) + F + 4) * numProp("scale", 1));
    g._CheckProps(*this);
    if (!alive()) return;
    Props->set("width", "auto");
    shadow->setScale(0.5f, 0.5f);
  }
  const float W = static_cast<float>(shape()->get("w").num());
  g._AddBorder(*this);

  cap->setText(caption);
  cap->color = color;
  g._WrapGadgetText(*cap, W - 8);
  cap->anchorX = 0;
  cap->anchorY = 0.5f;
  cap->y = F / 2 + static_cast<float>(t->num("WidgetTextYOffset"));
  const std::string align = prop("textAlign").toText();
  shadow->setText(cap->text());

  auto ic = iconSprite();
  const int icon = static_cast<int>(numProp("icon"));
  const float iconSize = static_cast<float>(numProp("iconSize"));
  const float iconFrame = static_cast<float>(t->num("iconFrameSize", 1));
  ic->setFrame(icon > 0 ? icon : 1);
  ic->isVisible = icon > 0;
  ic->anchorX = ic->anchorY = 0.5f;
  ic->xScale = iconSize / iconFrame * (prop("flipIconX").isTrue() ? -1.0f : 1.0f);
  ic->yScale = iconSize / iconFrame * (prop("flipIconY").isTrue() ? -1.0f : 1.0f);
  // Half the icon's shown width; a flipped icon has a negative xScale, hence fabs.
  const float H = std::fabs(ic->width() * ic->xScale) / 2;
  alignCaptionAndIcon(*cap, g._Measure(*cap) / 2, *ic, H, icon > 0 && !caption.empty(), W, M, 8);
  ic->y = F / 2;

  if (icon > 0 && !caption.empty()) {
    const std::string iconAlign = prop("iconAlign").toText();
    if (iconAlign == "left") {
      ic->x = M + H;
      if (align == "center") cap->x -= H + 2;
      else if (align == "right") cap->x += 2 * H + 8;
    } else if (iconAlign == "right") {
      ic->x = W - H - M;
      if (align == "left") cap->x -= 2 * H + 4;
    }
  }

  shadow->anchorX = cap->anchorX;
  shadow->anchorY = cap->anchorY;
  shadow->x = cap->x + 2;
  shadow->y = cap->y + 2;
  if (!prop("blend").absent()) {
    const engine::BlendMode b = toBlend(prop("blend").toText());
    // Children 2 to 4 are both texts and the icon; the border layer keeps its own blend.
    for (int i = 2; i <= 4; ++i) child(i)->blend = b;
  }
}

void Label::setText(const std::string& text) {
  if (!alive()) return;
  Props->set("caption", text);
  _update();
}

void Label::destroy() {
  if (!alive()) return;
  // Holds the object until the method ends, even if removal drops the last other reference.
  auto keep = self();
  if (isContainer) {
    onTap = nullptr;
    if (auto b = gui().GetHandle(borderName)) b->destroy();
  }
  gui()._RemoveWidget(name());
}

}  // namespace glasswing
