/*
 * Draws a one-line bubble with an optional arrow and icon, and places it beside a point or a named
 * widget. _create builds the parts, and _update sizes them, fits the caption and then places the
 * bubble through one of the position overloads, which end in placeAt. Two things run on their own
 * between updates: a tween that swings the arrow and a timer that scrolls a caption too long for
 * its room. Both are stopped before the parts they move are replaced or laid out again. While
 * myTarget holds a name, each full update looks that widget up again, so the bubble follows it.
 */
#include "glasswing/widgets/info_bubble.h"

#include <cmath>
#include <memory>
#include <utility>

#include "glasswing/core/glasswing.h"

namespace glasswing {

namespace {
constexpr float kArrowInset = 1.25f;  ///< the arrow overlaps the bubble's edge by this much
constexpr float kBobReach = 5;        ///< units the arrow swings either side of its rest
// One leg is one way, so a full swing there and back takes 500 ms.
constexpr double kBobLegMs = 250;
constexpr float kTickerStep = 2;      ///< units the ticker moves per frame
}  // namespace

std::shared_ptr<InfoBubble> Glasswing::NewInfoBubble(TablePtr props) {
  Glasswing& gui = *this;
  auto w = InfoBubble::create();
  if (!props) props = Table::make();
  if (props->get("width").absent()) props->set("width", "auto");
  Theme* t = gui.theme(props->get("theme").absent() ? gui.defaultTheme : props->get("theme").text());
  const double F = t ? t->num("widgetFrameSize") : 0;
  // The width has to hold three slices of one frame each, and the height is fixed at one frame.
  if (!gui._BeginWidget(w, "NewInfoBubble", props, 0, 3 * F, F, 9999, F)) return nullptr;
  t = w->theme();
  // Must be ready before _create, which copies it onto the caption group.
  w->Mask = gui.runtime().resources.makeMask(t->folderPath + t->text("maskImage"));
  w->attachTouch(true);
  w->_create();
  gui.print("--> Widgets.NewInfoBubble(): Created new widget '" + w->name() + "'.");
  return w;
}

void InfoBubble::_create() {
  if (!alive()) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  // Both are stopped before clear(), because the tween holds the old arrow and the timer would go
  // on moving the caption.
  stopTicker();
  stopArrow();
  clear();
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  // The right slice hangs from its right edge, so _update can put it at the full width without
  // knowing the slice's size.
  const std::pair<const char*, float> frame[] = {{"Frame_InfoBubble_L", 0.0f}, {"Frame_InfoBubble_M", 0.0f},
                                                 {"Frame_InfoBubble_R", 1.0f}};
  for (const auto& [key, anchorX] : frame) {
    auto s = g.newSprite(t->Set, t->frame(key));
    s->anchorX = anchorX;
    s->anchorY = 0;
    insert(s);
  }
  middle()->x = F;
  insert(g.newSprite(t->Set, t->frame("Frame_InfoBubble_Arrow")));

  auto cap = engine::Group::create();
  auto txt = makeCaptionText("", t->text("WidgetFont"));
  txt->anchorX = 0;
  txt->anchorY = 0.5f;
  cap->insert(txt);
  engine::Mask m = Mask;
  // The mask is squeezed to the frame's height: with a frame of 32 and a mask of 256 the scale is
  // 0.125. Its horizontal scale depends on the caption and is set in _update.
  m.yScale = static_cast<float>(F / t->num("maskImageSize", 256));
  m.y = F / 2;
  cap->mask = m;
  insert(cap);

  auto ic = g.newSprite(t->SetIcons, 1);
  ic->anchorX = ic->anchorY = 0.5f;
  if (ic->width() > 0 && ic->height() > 0) ic->setScale((F - 8) / ic->width(), (F - 8) / ic->height());
  insert(ic);
  _update();
  fadeInOnce();
}

void InfoBubble::_update() {
  if (!alive() || numChildren() < 6) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  const float marginX = static_cast<float>(t->num("MarginX"));
  engine::Color textColor = toColor(prop("textColor"), t->colorOf("ButtonTextColor"));
  textColor.a = 1;

  applyAlphaAndScale();
  Props->set("includeInLayout", false);
  // Written back because bob, position and placeAt read the side from the properties again.
  if (prop("position").absent()) Props->set("position", "top");
  const std::string side = prop("position").toText();
  auto txt = captionText();

  // The width is set as a number just long enough for _CheckProps to work out the shape, then
  // turned back into "auto" so that the next update measures again. A caption measuring 200 is
  // shown 100 wide; with a frame of 32 and scale 1 the width becomes 136.
  if (prop("width").toText() == "auto") {
    txt->setText(prop("caption").toText());
    const double shown = std::round(g._Measure(*txt) / 2.0);
    Props->set("width", (shown + F + 4) * numProp("scale", 1));
    g._CheckProps(*this);
    if (!alive()) return;
    Props->set("width", "auto");
  }

  const float w = static_cast<float>(shape()->get("w").num());
  engine::Color tint = toColor(prop("color"));
  tint.a = 1;
  const float frameAlpha = static_cast<float>(numProp("bubbleAlpha", 1));
  for (int i = 1; i <= 4; ++i) {
    sprite(i)->tint = tint;
    sprite(i)->alpha = frameAlpha;
  }
  // The middle slice fills what the two ends leave: at width 136 and frame 32 it is stretched 72 /
  // 32 = 2.25 times.
  middle()->xScale = (w - 2 * F) / F;
  rightCap()->x = w;

  // A swing still running would overwrite the resting place set below.
  stopArrow();
  auto ar = arrow();
  ar->isVisible = prop("showArrow").isTrue();
  if (ar->isVisible) {
    // The side says where the bubble stands from its target, so the arrow goes on the opposite
    // edge: a bubble below its target has it on top. An unknown word is treated as "top".
    if (side == "bottom") {
      ar->rotation = 180;
      ar->x = w / 2, ar->y = kArrowInset;
    } else if (side == "left") {
      ar->rotation = 270;
      ar->x = w - kArrowInset, ar->y = F / 2;
    } else if (side == "right") {
      ar->rotation = 90;
      ar->x = kArrowInset, ar->y = F / 2;
    } else {
      ar->rotation = 0;
      ar->x = w / 2, ar->y = F - kArrowInset;
    }
    if (prop("animation").isTrue()) {
      arrowRestX = ar->x;
      arrowRestY = ar->y;
      // bob flips the direction before it moves, so the first leg goes towards minus.
      animDir = 1;
      bob();
    }
  }

  txt->color = textColor;
  txt->setText(prop("caption").toText());
  txt->setScale(0.5f, 0.5f);
  txt->y = F / 2 + static_cast<float>(t->num("WidgetTextYOffset"));
  const int iconFrame = static_cast<int>(numProp("icon"));
  const float shown = g._Measure(*txt) / 2;
  // An icon takes one frame plus 4 units from the caption's room: at width 136 and frame 32, 100
  // units remain, against 132 without it. A shorter caption then shrinks room to its own width, so
  // that alignment works on the visible text.
  float room = iconFrame != 0 ? w - F - 4 : w - 4;
  const bool longer = shown > room;
  if (!longer) room = shown;
  // Ends the old ticker even when the new caption fits and no other is started.
  stopTicker();

  const std::string align = prop("textAlign").toText();
  float capX = marginX;
  if (align == "right") capX = w - marginX - room;
  else if (align == "center") capX = w / 2 - room / 2;

  auto ic = icon();
  const float i = ic->width() * std::fabs(ic->xScale) / 2;
  ic->setFrame(iconFrame > 0 ? iconFrame : 1);
  ic->isVisible = iconFrame > 0;
  ic->x = align == "right" ? w - i - marginX : align == "center" ? w / 2 : i + marginX;
  ic->y = F / 2;
  if (iconFrame > 0 && !prop("caption").toText().empty()) {
    // Icon and caption are centred as a pair, 4 units apart. With w = 136, room = 60 and i = 12,
    // capX goes from 38 to 52 and the icon to 36; together they cover 24 to 112, whose middle is
    // 68.
    if (align == "center") {
      capX += i + 2;
      ic->x = capX - i - 4;
    } else if (align == "right") {
      ic->x = w - i - marginX;
      capX -= 2 * i + 4;
    } else {
      capX = ic->x + i + 4;
    }
  }
  txt->x = capX;

  // Only a strip `room` wide from the caption's start shows through the mask.
  auto grp = captionGroup();
  if (grp->mask) {
    grp->mask->xScale = static_cast<float>(room / t->num("maskImageSize", 256));
    grp->mask->x = capX + room / 2;
  }

  // The caption enters at the right end of its window and moves left until its whole length has
  // passed the left end. With leftX = 40, room = 100 and 150 units of text it runs from 140 to
  // -112, then starts again at 140.
  if (longer) {
    leftX = capX;
    rightX = leftX + room;
    txt->x = rightX;
    // A strong pointer in the timer would keep a removed bubble alive.
    std::weak_ptr<InfoBubble> weak = std::static_pointer_cast<InfoBubble>(self());
    // The callback needs its own id to cancel itself, but the id exists only once performWithDelay
    // has returned; the shared cell passes it in.
    auto id = std::make_shared<engine::TimerId>(0);
    engine::TimerManager& timers = g.runtime().timers;
    // A bubble removed without its own destroy (RemoveAllWidgets) ends its ticker here.
    Timer = *id = timers.performWithDelay(g.runtime().now(), engine::Runtime::kFrameMs, [weak, id, &timers] {
      auto b = weak.lock();
      if (!b || !b->alive()) {
        timers.cancel(*id);
        return;
      }
      auto c = b->captionText();
      if (!c) return;
      // Out of the window on the left: enter again at its right end.
      if (c->x < b->leftX - b->gui()._Measure(*c) / 2) c->x = b->rightX;
      else c->x -= kTickerStep;
    }, 0);
  }

  if (myTarget.empty()) position();
  else position(myTarget);
}

// Runs one leg of the swing and starts the next from its completion, so it goes on until stopArrow
// cancels the tween or the bubble is gone. Legs aim at the resting place plus or minus the reach,
// so errors do not add up.
void InfoBubble::bob() {
  if (!alive()) return;
  auto ar = arrow();
  if (!ar) return;
  animDir = -animDir;
  const std::string side = prop("position").toText();
  engine::TweenSpec spec;
  spec.time = kBobLegMs;
  const bool alongY = side != "left" && side != "right";
  if (alongY) spec.to.y = arrowRestY + kBobReach * static_cast<float>(animDir);
  else spec.to.x = arrowRestX + kBobReach * static_cast<float>(animDir);
  // The leg towards the target speeds up, the leg away from it slows down.
  const bool towardsOnPlus = side == "top" || side == "left" || side.empty();
  // On "top" the target lies towards plus y, so the plus leg speeds up; on "bottom" the minus leg
  // does.
  const bool easeIn = (animDir > 0) == towardsOnPlus;
  spec.easing = easeIn ? engine::Easing::InCubic : engine::Easing::OutCubic;
  std::weak_ptr<InfoBubble> weak = std::static_pointer_cast<InfoBubble>(self());
  spec.onComplete = [weak] {
    if (auto b = weak.lock()) {
      // The finished tween's id is dropped before bob stores the next one.
      b->ArrowTrans = 0;
      b->bob();
    }
  };
  ArrowTrans = gui().runtime().tweenTo(ar, std::move(spec));
}

// Places the bubble again at its last point and stops following a widget. The stored x and y are
// the point aimed at, not the bubble's corner, so repeated calls do not make it drift.
void InfoBubble::position() {
  if (!alive()) return;
  myTarget.clear();
  auto S = shape();
  placeAt(S->get("x").num(), S->get("y").num());
}

void InfoBubble::position(double px, double py) {
  if (!alive()) return;
  myTarget.clear();
  placeAt(px, py);
}

// Aims at the side of the named widget where the bubble is to stand. An unknown name leaves the
// bubble where it is, but the former target is already forgotten.
void InfoBubble::position(const std::string& targetIn) {
  if (!alive()) return;
  const std::string target = targetIn;  // may be myTarget itself, which is forgotten now
  myTarget.clear();
  Glasswing& g = gui();
  auto tw = g.GetHandle(target);
  if (!tw || !tw->alive()) {
    g._Console("!!! GLASSWING: InfoBubble:position(): INVALID WIDGET NAME SPECIFIED.");
    return;
  }
  myTarget = target;
  Theme* t = theme();
  const double F = t ? t->num("widgetFrameSize") : 0;
  auto TS = tw->shape();
  const double ts = tw->numProp("scale", 1);
  const double tx = TS->get("x").num(), ty = TS->get("y").num();
  const double TW = TS->get("w").num() * ts, TH = TS->get("h").num() * ts;
  const std::string side = prop("position").toText();
  double px = tx + TW / 2, py = ty + TH / 2;
  // The point lies half a frame inside the target's edge, and placeAt adds that half frame to its
  // gap. With frame 32, the target's left edge at 200, targetDistance 10 and no arrowOffset, px is
  // 216, the gap 26, and the bubble ends at 190, 10 units clear.
  if (side == "left") px = tx + F / 2;
  else if (side == "right") px = tx + TW - F / 2;
  if (side == "top") py = ty + F / 2;
  else if (side == "bottom") py = ty + TH - F / 2;
  // From the target's parent's coordinates into the bubble's parent's.
  if (tw->parent() && parent() && tw->parent() != parent()) {
    const engine::Point c = tw->parent()->localToContent(static_cast<float>(px), static_cast<float>(py));
    const engine::Point l = parent()->contentToLocal(c.x, c.y);
    px = l.x;
    py = l.y;
  }
  placeAt(px, py);
}

void InfoBubble::position(const Value& target) {
  if (target.isText()) position(target.text());
  else position();
}

// Turns the point aimed at into the bubble's top left corner, using its scaled size. The object
// gets the corner, while the properties and the shape keep the point for the next placement.
void InfoBubble::placeAt(double px, double py) {
  Theme* t = theme();
  const double F = t ? t->num("widgetFrameSize") : 0;
  const double gap = numProp("arrowOffset") + F / 2 + numProp("targetDistance", 10);
  auto S = shape();
  const double scale = numProp("scale", 1);
  const double W = S->get("w").num() * scale, H = S->get("h").num() * scale;
  const std::string side = prop("position").toText();
  double bx = px - W / 2, by = py - H - gap;
  if (side == "bottom") by = py + gap;
  else if (side == "right") bx = px + gap, by = py - H / 2;
  else if (side == "left") bx = px - W - gap, by = py - H / 2;
  x = static_cast<float>(bx);
  y = static_cast<float>(by);
  Props->set("x", px);
  Props->set("y", py);
  S->set("x", px);
  S->set("y", py);
}

// An id of 0 means no ticker, so calling this twice does no harm.
void InfoBubble::stopTicker() {
  if (Timer && gui_) gui_->runtime().timers.cancel(Timer);
  Timer = 0;
}

void InfoBubble::stopArrow() {
  if (ArrowTrans && gui_) gui_->runtime().tweens.cancel(ArrowTrans);
  ArrowTrans = 0;
}

// The ticker and the swing are stopped while the bubble still has its parts and its runtime; the
// base class removes the widget last.
void InfoBubble::destroy() {
  if (!alive()) return;
  stopTicker();
  if (auto grp = captionGroup()) grp->mask.reset();
  Mask = {};
  stopArrow();
  Widget::destroy();
}

}  // namespace glasswing
