/*
 * Builds a bar of equal slots, lays out a picture and a caption in each, and puts a highlight on
 * the slot that is touched. _create makes a fixed set of child groups, then _update does the
 * layout, calling rebuildParts first when the icon list is not the one the parts were made from.
 * Picture i, caption i and baseScales_[i - 1] belong to slot i, so the three must stay in step. A
 * press leaves its result in the selectedIcon property, which the release event and the next
 * _update read back.
 */
#include "glasswing/widgets/icon_bar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "glasswing/core/glasswing.h"
#include "glasswing/widgets/picture_file.h"

namespace glasswing {

namespace {

constexpr double kMaxSide = 9999;
constexpr double kDefaultGloss = 0.125;
constexpr float kPressedScale = 0.85f;
constexpr double kMarkerSlideMs = 250;
constexpr engine::Color kDisabledTint{0.39f, 0.39f, 0.39f, 0.5f};

TablePtr defaultMarker() { return Table::list({8, 1, 1, 0, 0, 0.19, 0.72, 0.72, 0.72, 0.58}); }

float f(const Value& v, double otherwise = 0) { return static_cast<float>(v.num(otherwise)); }

}  // namespace

std::shared_ptr<IconBar> Glasswing::NewIconBar(TablePtr props) {
  auto w = IconBar::create();
  if (!props) props = Table::make();
  Theme* t = themeOf(props);
  const double F = t ? t->num("widgetFrameSize") : 0;
  if (!_BeginWidget(w, "NewIconBar", props, TYPE_ICONBAR, F, F, kMaxSide, kMaxSide)) return nullptr;
  // A bar without slots draws only its border and selects nothing.
  if (!w->prop("icons").table() || w->prop("icons").table()->size() < 1)
    error("!!! WIDGET ERROR: NewIconBar(): No icons specified.");
  props->set("selectedIcon", 1);
  w->attachTouch(true);
  w->_create();
  print("--> Widgets.NewIconBar(): Created new widget '" + w->name() + "'.");
  return w;
}

int IconBar::count() const {
  auto l = icons();
  return l ? l->size() : 0;
}

bool IconBar::horizontal() const {
  auto S = shape();
  return S && S->get("h").num() < S->get("w").num();
}

TablePtr IconBar::entry(int i) const {
  auto l = icons();
  return l ? l->at(i).table() : nullptr;
}

// Groups are found by their position among the children, so the order of insertion matters: the
// five groups first, the touch catcher sixth.
void IconBar::_create() {
  if (!alive()) return;
  clear();
  for (int i = 0; i < 5; ++i) insert(engine::Group::create());
  // The slots are touchable over their whole length, not only where a picture or caption is.
  auto catcher = engine::RectShape::create(0, 0);
  catcher->anchorX = catcher->anchorY = 0;
  catcher->isVisible = false;
  catcher->isHitTestable = true;
  insert(catcher);
  // The new groups are empty. Without this a second call with the same list would find lastIcons
  // equal, skip rebuildParts and leave the slots without pictures and captions.
  Props->erase("lastIcons");
  _update();
  fadeInOnce();
}

// Refills both groups with one object per slot, still unplaced; _update then sets their position,
// scale, frame and text.
void IconBar::rebuildParts() {
  Theme* t = theme();
  Glasswing& g = gui();
  auto pics = pictures(), caps = captions();
  pics->clear();
  caps->clear();
  const float iconSize = f(prop("iconSize"));
  for (int i = 1; i <= count(); ++i) {
    auto e = entry(i);
    const Value image = e ? e->get("image") : Value();
    std::shared_ptr<engine::DisplayObject> pic;
    if (!image.absent()) {
      pic = engine::Image::create(g.runtime().resources, picturePath(g, e->get("baseDir"), image.toText()), iconSize, iconSize);
    } else {
      const int icon = e ? static_cast<int>(e->get("icon").num()) : 0;
      // A slot without an icon number still gets a sprite, on frame 1, so that child i remains
      // slot i; _update hides it.
      pic = g.newSprite(t->SetIcons, icon > 0 ? icon : 1);
    }
    pic->anchorX = pic->anchorY = 0.5f;
    pics->insert(pic);
    auto cap = makeCaptionText("", t->text("WidgetFont"));
    caps->insert(cap);
  }
  Props->set("lastIcons", prop("icons"));
}

void IconBar::_update() {
  if (!alive() || numChildren() < 5) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  applyAlphaAndScale();
  if (!(prop("lastIcons") == prop("icons"))) rebuildParts();
  g._AddBorder(*this);

  const auto S = shape();
  const float w = f(S->get("w")), h = f(S->get("h"));
  const bool across = horizontal();
  if (auto catcher = std::dynamic_pointer_cast<engine::RectShape>(child(6))) {
    catcher->w = w;
    catcher->h = h;
  }
  if (auto first = group(1)->child(1)) {
    if (across) first->x = 0;
    else first->y = 0;
  }
  const int n = count();
  // Besides having nothing to lay out, an empty bar would divide by zero in the next step.
  if (n < 1) return;
  // Four units stay free at both ends. A bar 308 long with 3 slots gives s = 100; with the groups'
  // offset of s / 2 + 4 the slot centres fall at 54, 154 and 254.
  const float s = ((across ? w : h) - 8) / n;
  const float iconSize = f(prop("iconSize"));
  const std::string iconAlign = prop("iconAlign").toText(), textAlign = prop("textAlign").toText();
  engine::Color textColor = toColor(prop("textColor"), t->colorOf("ButtonTextColor"));
  textColor.a = 1;

  auto pics = pictures(), caps = captions();
  baseScales_.assign(static_cast<size_t>(n), {1.0f, 1.0f});
  for (int i = 1; i <= n; ++i) {
    auto e = entry(i);
    // A missing entry is laid out like an empty one: hidden picture, blank caption.
    if (!e) e = Table::make();
    auto pic = pics->child(i);
    auto cap = std::dynamic_pointer_cast<engine::Text>(caps->child(i));
    if (!pic || !cap) continue;
    const float c = (i - 1) * s;
    // The floor of 1 keeps the scale finite for a picture that reports no size.
    const float pw = std::max(1.0f, pic->width()), ph = std::max(1.0f, pic->height());
    const float bx = iconSize / pw * (e->get("flipX").isTrue() ? -1.0f : 1.0f);
    const float by = iconSize / ph * (e->get("flipY").isTrue() ? -1.0f : 1.0f);
    // The resting scale keeps its mirror sign. A mirrored picture 64 wide at iconSize 32 rests at
    // -0.5, is pressed to -0.425, and _drawReleased puts -0.5 back.
    baseScales_[static_cast<size_t>(i - 1)] = {bx, by};
    pic->setScale(bx, by);
    const int icon = static_cast<int>(e->get("icon").num());
    const bool hasImage = !e->get("image").absent();
    pic->isVisible = icon > 0 || hasImage;
    // An entry with an image holds an Image, so the cast fails and its icon number changes
    // nothing.
    if (auto sp = std::dynamic_pointer_cast<engine::Sprite>(pic); sp && icon > 0) sp->setFrame(icon);

    cap->setText(e->get("text").absent() ? std::string() : e->get("text").toText());
    g._WrapGadgetText(*cap, s);
    cap->color = textColor;
    cap->anchorX = cap->anchorY = 0.5f;
    cap->setScale(0.5f, 0.5f);
    const bool disabled = e->get("disabled").truthy();
    pic->tint = disabled ? kDisabledTint : engine::Color{1, 1, 1, 1};
    cap->alpha = disabled ? 0.5f : 1.0f;

    // Captions are drawn at half scale, so a quarter of the full height is half of the height
    // seen. A caption 40 high in a bar 50 high gives q = 10, and "top" puts its centre at -11,
    // which leaves 4 units to the edge.
    const float q = cap->height() / 4;
    if (across) {
      cap->rotation = 0;
      pic->x = cap->x = c;
      pic->y = cap->y = 0;
      if (iconAlign == "top") pic->y = -h / 2 + iconSize / 2 + 4;
      else if (iconAlign == "bottom") pic->y = h / 2 - iconSize / 2 - 4;
      if (textAlign == "top") cap->y = -h / 2 + q + 4;
      else if (textAlign == "bottom") cap->y = h / 2 - q - 4;
    } else {
      // The quarter turn lays the caption's height across the bar, which is why q is used on x
      // here.
      cap->rotation = 270;
      pic->x = cap->x = 0;
      pic->y = cap->y = c;
      if (iconAlign == "left") pic->x = -w / 2 + iconSize / 2 + 4;
      else if (iconAlign == "right") pic->x = w / 2 - iconSize / 2 - 4;
      if (textAlign == "left") cap->x = -w / 2 + q + 4;
      else if (textAlign == "right") cap->x = w / 2 - q - 4;
    }
  }
  // The groups sit on the centre of the first slot, so slot i needs only the offset (i - 1) * s
  // along the bar.
  const float gx = across ? s / 2 + 4 : w / 2, gy = across ? h / 2 : s / 2 + 4;
  pics->x = caps->x = gx;
  pics->y = caps->y = gy;

  // The highlight: one rounded rectangle, remade to the slot size.
  TablePtr m = prop("marker").table();
  if (!m) m = defaultMarker();
  auto mg = markerGroup();
  // A running slide moves the rectangle that is about to be cleared, so it is ended first.
  if (markerSlide_) g.runtime().tweens.cancel(markerSlide_);
  markerSlide_ = 0;
  mg->x = gx;
  mg->y = gy;
  mg->clear();
  auto rect = engine::RoundedRect::create(std::max(0.0f, across ? s : w - 8), std::max(0.0f, across ? h - 8 : s), f(m->at(1)));
  rect->anchorX = rect->anchorY = 0.5f;
  rect->fill = engine::Paint::solid({f(m->at(3)), f(m->at(4)), f(m->at(5)), f(m->at(6))});
  rect->strokeColor = {f(m->at(7)), f(m->at(8)), f(m->at(9)), f(m->at(10))};
  rect->strokeWidth = f(m->at(2));
  rect->x = rect->y = 0;
  mg->insert(rect);
  mg->isVisible = false;
  // Has to follow the picture layout and the insertion of the rectangle, since setMarker copies
  // the picture's position to it. It also replaces the plain caption colour set in the loop.
  setMarker(prop("selectedIcon"), false);

  auto gl = gloss();
  gl->clear();
  if (prop("border").table() && !prop("border").table()->empty()) {
    auto strip = engine::RoundedRect::create(std::max(0.0f, across ? w - 8 : 16), std::max(0.0f, across ? 16 : h - 8), 4);
    strip->anchorX = strip->anchorY = 0;
    strip->x = strip->y = 4;
    strip->strokeWidth = 0;
    strip->fill = engine::Paint::solid({1, 1, 1, static_cast<float>(numProp("glossy", kDefaultGloss))});
    gl->insert(strip);
  }

  // The empty event carries no lx or ly, so _drawPressed returns before it resets selectedIcon,
  // and a redraw under a held finger keeps the selection.
  if (isFocus && inside) _drawPressed(Table::make());
  else _drawReleased(nullptr);
  // Comes last because the marker and the gloss strip are new objects after every full update.
  if (!prop("blend").absent()) {
    const engine::BlendMode b = toBlend(prop("blend").toText());
    for (int i = 2; i <= 5; ++i)
      for (const auto& c : group(i)->children()) c->blend = b;
  }
}

void IconBar::_drawPressed(const TablePtr& event) {
  if (!alive() || numChildren() < 5 || !event) return;
  if (!event->get("lx").isNumber() || !event->get("ly").isNumber()) return;
  // Cleared before the slot is looked up, so a press that selects nothing reports 0 in both the
  // press and the release event.
  Props->set("selectedIcon", 0);
  const int n = count();
  const auto S = shape();
  const bool across = horizontal();
  const double len = across ? S->get("w").num() : S->get("h").num();
  const double at = across ? event->get("lx").num() : event->get("ly").num();
  // The touch is divided over the full length, end margins included. On a bar 308 long with 3
  // slots a touch at 110 gives 110 / 102.67 = 1.07, rounded up to slot 2; a touch at exactly 0
  // gives 0, no slot.
  const int k = n > 0 && len > 0 ? static_cast<int>(std::ceil(at / (len / n))) : 0;
  if (k >= 1 && k <= n) {
    auto e = entry(k);
    if (!e || !e->get("disabled").truthy()) {
      Props->set("selectedIcon", k);
      if (auto pic = pictures()->child(k); pic && static_cast<size_t>(k) <= baseScales_.size()) {
        const auto [bx, by] = baseScales_[static_cast<size_t>(k - 1)];
        pic->setScale(bx * kPressedScale, by * kPressedScale);
      }
      setMarker(k, false);
    }
  }
  event->set("selectedIcon", prop("selectedIcon"));
}

// Restores the scale of every slot, so the pressed one need not be remembered.
void IconBar::_drawReleased(const TablePtr& event) {
  if (!alive() || numChildren() < 5) return;
  auto pics = pictures();
  for (int i = 1; i <= pics->numChildren() && static_cast<size_t>(i) <= baseScales_.size(); ++i) {
    const auto [bx, by] = baseScales_[static_cast<size_t>(i - 1)];
    pics->child(i)->setScale(bx, by);
  }
  // Reports the slot chosen at the press, wherever the finger is lifted.
  if (event) event->set("selectedIcon", prop("selectedIcon"));
}

void IconBar::setMarker(const Value& kv, bool animate) {
  if (!alive() || numChildren() < 5) return;
  Theme* t = theme();
  if (!t) return;
  const int n = count();
  int k = kv.isNumber() ? static_cast<int>(kv.num()) : 0;
  if (k < 0 || k > n) k = 0;
  engine::Color normal = toColor(prop("textColor"), t->colorOf("ButtonTextColor"));
  engine::Color active = toColor(prop("textColorActive"), t->colorOf("ButtonTextColor"));
  normal.a = active.a = 1;
  auto caps = captions();
  // Runs before the check for 0, so hiding the marker also returns the captions to the normal
  // colour.
  for (int i = 1; i <= caps->numChildren(); ++i)
    if (auto cap = std::dynamic_pointer_cast<engine::Text>(caps->child(i))) cap->color = i == k ? active : normal;
  auto mg = markerGroup();
  if (k == 0) {
    mg->isVisible = false;
    return;
  }
  mg->isVisible = true;
  auto rect = mg->child(1);
  auto pic = pictures()->child(k);
  if (rect && pic) {
    const bool across = shape()->get("w").num() > shape()->get("h").num();
    // The marker group and the picture group share the same origin, so the picture's coordinate
    // can be used unchanged.
    const float tx = across ? pic->x : 0, ty = across ? 0 : pic->y;
    Glasswing& g = gui();
    // Two slides at once would both write the rectangle's position.
    if (markerSlide_) g.runtime().tweens.cancel(markerSlide_);
    markerSlide_ = 0;
    if (animate) {
      engine::TweenSpec spec;
      spec.to.x = tx;
      spec.to.y = ty;
      spec.time = kMarkerSlideMs;
      spec.easing = engine::Easing::OutBack;
      markerSlide_ = g.runtime().tweenTo(rect, std::move(spec));
    } else {
      rect->x = tx;
      rect->y = ty;
    }
  }
  // Stored at once, even while the highlight is still sliding.
  Props->set("selectedIcon", k);
}

void IconBar::updateIcon(int k, const TablePtr& rec) {
  if (!alive()) return;
  if (k < 1 || k > count()) {
    gui().error("!!! WIDGET ERROR: updateIcon() - Invalid icon number specified.");
    return;
  }
  TablePtr e = entry(k);
  if (!e) {
    e = Table::make();
    // items() counts from 0 and slots from 1. The new entry must go into the list itself, or the
    // redraw would not see it.
    icons()->items()[static_cast<size_t>(k - 1)] = e;
  }
  for (const char* key : {"image", "imageFilter", "imageOptions", "baseDir", "icon", "disabled", "flipX", "flipY", "text"}) {
    const Value v = rec ? rec->get(key) : Value();
    // A nil field is removed, while an explicit false is stored; without a record all nine fields
    // are cleared.
    if (v.isNil()) e->erase(key);
    else e->set(key, v);
  }
  // The list is still the same one, so the comparison in _update would not notice the change.
  Props->erase("lastIcons");
  _update();
  gui().runtime().system.collectGarbage();
}

}  // namespace glasswing
