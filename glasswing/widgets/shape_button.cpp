/*
 * Builds a touch button from a press rectangle, an optional shine, a caption, an icon and an
 * optional picture, and switches it between a pressed and a released look. NewShapeButton makes
 * it; _create inserts the parts in the order the child accessors expect and then calls _update,
 * which sizes, colours and places them from Props and the theme. _update also stores the rest
 * positions that the press, drag and release hooks place the parts from, so it has to run before
 * them. A drag switches the look as the touch leaves or re-enters the button.
 */
#include "glasswing/widgets/shape_button.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/display/shapes.h"
#include "glasswing/core/glasswing.h"
#include "glasswing/widgets/picture_file.h"

namespace glasswing {

namespace {

constexpr double kMinSide = 16, kMaxSide = 9999;
constexpr double kDefaultShine = 0.125;
// Alpha a press colour without one gets; it saturates to fully opaque when drawn.
constexpr double kDefaultPressAlpha = 100;

// The offset of 4 goes with callers that pass W - 8: a 200 × 40 button gets a 192 × 32 body with 4
// units free on each side. Negative sides become 0.
std::shared_ptr<engine::RoundedRect> roundedAt4(float w, float h, engine::Color c) {
  auto r = engine::RoundedRect::create(std::max(0.0f, w), std::max(0.0f, h), 4);
  r->anchorX = r->anchorY = 0;
  r->x = r->y = 4;
  r->strokeWidth = 0;
  r->fill = engine::Paint::solid(c);
  return r;
}

float saturate(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

}  // namespace

std::shared_ptr<ShapeButton> Glasswing::NewShapeButton(TablePtr props) {
  auto w = ShapeButton::create();
  if (!props) props = Table::make();
  if (!_BeginWidget(w, "NewShapeButton", props, TYPE_SHAPEBUTTON, kMinSide, kMinSide, kMaxSide, kMaxSide)) return nullptr;
  w->attachTouch(true);
  w->_create();
  print("--> Widgets.NewShapeButton(): Created new shape button '" + w->name() + "'.");
  return w;
}

std::shared_ptr<engine::DisplayObject> ShapeButton::pressRect() const {
  auto g = pressGroup();
  return g ? g->child(1) : nullptr;
}

void ShapeButton::_create() {
  if (!alive()) return;
  Theme* t = theme();
  if (!t) return;
  clear();
  // clear() has removed the picture; with the old name kept, _update would see an unchanged image
  // and not make it again.
  shownImage.clear();
  insert(engine::Group::create());
  insert(engine::Group::create());
  insert(makeCaptionText(prop("caption").toText(), t->text("WidgetFont")));
  const int icon = static_cast<int>(numProp("icon"));
  // Made even without an icon, so that the picture stays child 5; _update then hides it.
  insert(gui().newSprite(t->SetIcons, icon > 0 ? icon : 1));
  _update();
  fadeInOnce();
}

void ShapeButton::_update() {
  if (!alive() || numChildren() < 4) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  const float M = static_cast<float>(t->num("MarginX"));
  auto cap = captionText();
  const std::string caption = prop("caption").toText();

  // 1. The press colour, completed and written back.
  TablePtr pc = prop("pressColor").table();
  if (!pc) pc = Table::make();
  auto& items = pc->items();
  // A colour of {1} becomes {1, 0, 0, 100}, while one with four components keeps its own alpha.
  if (items.size() < 3) items.resize(3, Value(0.0));
  if (items.size() < 4) items.emplace_back(kDefaultPressAlpha);
  Props->set("pressColor", pc);

  // 2. Auto width, as the push button's.
  if (!fitAutoWidth(*cap, caption, F + 4)) return;

  // 3. Caption colour, enabled look, scale, border.
  const engine::Color textColor = buttonTextColor(*t);
  applyAlphaAndScale();
  g._AddBorder(*this);

  const auto S = shape();
  const float W = static_cast<float>(S->get("w").num()), H = static_cast<float>(S->get("h").num());

  // 4. Press rectangle and shine.
  auto pg = pressGroup();
  pg->clear();
  auto body = roundedAt4(W - 8, H - 8, {saturate(pc->at(1).num()), saturate(pc->at(2).num()), saturate(pc->at(3).num()),
                                        saturate(pc->at(4).num())});
  body->isHitTestable = true;  // the button's touchable body, also while the rectangle is hidden
  pg->insert(body);
  if (prop("border").table() && !prop("border").table()->empty())
    pg->insert(roundedAt4(W - 8, H / 2 - 8, {1, 1, 1, static_cast<float>(numProp("shineAlpha", kDefaultShine))}));

  // 5. Caption.
  cap->setText(caption);
  cap->color = textColor;
  g._WrapGadgetText(*cap, W - F - 4);
  cap->anchorX = 0;
  cap->anchorY = 0.5f;
  cap->y = H / 2 + static_cast<float>(t->num("WidgetTextYOffset"));

  // 6. to 8. Icon: beside the caption, or filling the button.
  auto ic = iconSprite();
  const int icon = static_cast<int>(numProp("icon"));
  ic->setFrame(icon > 0 ? icon : 1);
  ic->isVisible = icon > 0;
  ic->anchorX = ic->anchorY = 0.5f;
  // The fallback of 1 keeps the scales below finite when the theme has no iconFrameSize.
  const float iconFrame = static_cast<float>(t->num("iconFrameSize", 1));
  const float iconSize = static_cast<float>(numProp("iconSize"));
  alignCaptionAndIcon(*cap, g._Measure(*cap) / 2, *ic, iconSize / 2, icon > 0 && !caption.empty(), W, M);
  if (!caption.empty()) {
    // A 24-unit icon from a 48-unit frame gets scale 0.5; a negative sign mirrors it.
    ic->xScale = iconSize / iconFrame * (prop("flipIconX").isTrue() ? -1.0f : 1.0f);
    ic->yScale = iconSize / iconFrame * (prop("flipIconY").isTrue() ? -1.0f : 1.0f);
    ic->y = cap->y;
  } else {
    ic->xScale = (W - 8) / iconFrame;
    ic->yScale = (H - 8) / iconFrame;
    ic->x = W / 2;
    ic->y = H / 2;
  }

  // 9. The picture, remade only when `image` changed.
  const std::string image = prop("image").absent() ? std::string() : prop("image").toText();
  if (image != shownImage) {
    if (numChildren() >= 5) removeChild(5);
    shownImage = image;
    if (!image.empty()) {
      auto pic = engine::Image::create(g.runtime().resources, picturePath(g, prop("baseDir"), image));
      insert(pic);
    }
  }
  if (auto pic = picture()) {
    // The icon is hidden but still supplies the picture's position below.
    ic->isVisible = false;
    pic->anchorX = pic->anchorY = 0.5f;
    pic->setSize(W, H);
    pic->xScale = prop("flipIconX").isTrue() ? -1.0f : 1.0f;
    pic->yScale = prop("flipIconY").isTrue() ? -1.0f : 1.0f;
    pic->x = ic->x;
    pic->y = ic->y;
  }

  // 10. Rest positions, state look, blend.
  captionX = cap->x;
  captionY = cap->y;
  iconX = ic->x;
  iconY = ic->y;
  pictureX = ic->x;
  pictureY = ic->y;
  // Reapplies the current look, since the press rectangle was just made anew; an update in the
  // middle of a press keeps the button pressed.
  if (isFocus && inside) _drawPressed(nullptr);
  else _drawReleased(nullptr);
  if (!prop("blend").absent()) {
    const engine::BlendMode b = toBlend(prop("blend").toText());
    // Starts at 2 to leave out the border layer; the next line gives the mode to the press
    // rectangle and shine one by one.
    for (int i = 2; i <= numChildren(); ++i) child(i)->blend = b;
    for (const auto& c : pg->children()) c->blend = b;
  }
}

// Positions are computed from the stored rest values, not added to the current ones, so repeated
// presses do not make the parts drift.
void ShapeButton::placeParts(float d) {
  captionText()->x = captionX + d;
  captionText()->y = captionY + d;
  iconSprite()->x = iconX + d;
  iconSprite()->y = iconY + d;
  if (auto pic = picture()) {
    pic->x = pictureX + d;
    pic->y = pictureY + d;
  }
}

void ShapeButton::_drawPressed(const TablePtr&) {
  if (!Props || numChildren() < 4) return;
  if (auto r = pressRect()) r->isVisible = true;
  placeParts(prop("disableOffset").isTrue() ? 0.0f : 1.0f);
}

void ShapeButton::_drawDragged(const TablePtr& event) {
  if (event && event->get("inside").isTrue()) _drawPressed(event);
  else _drawReleased(event);
}

void ShapeButton::_drawReleased(const TablePtr& event) {
  if (!Props || numChildren() < 4) return;
  // Runs before toggleState is read, so the look follows the state it leaves behind.
  releaseToggle(event);
  const bool on = prop("toggleState").isTrue();
  if (auto r = pressRect()) r->isVisible = on;
  placeParts(0);
}

}  // namespace glasswing
