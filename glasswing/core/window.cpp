// Windows: frame, title bar, dragging and gliding, wheel, close button, sliding, modal
// dimming and removal.
#include "glasswing/core/window.h"

#include <algorithm>
#include <cmath>

#include "engine/display/shapes.h"
#include "glasswing/core/glasswing.h"

namespace glasswing {

namespace {

// Gradient direction words: the way the gradient runs from its first colour to its second.
float gradientAngle(const Value& dir) {
  // A number is taken as the angle itself; the words below are shorthand for four fixed angles.
  if (dir.isNumber()) return static_cast<float>(dir.num());
  const std::string d = dir.toText();
  if (d == "down") return 0;
  if (d == "up") return 180;
  if (d == "right") return 270;
  return 90;  // "left" and anything else
}

void setBlendDeep(engine::DisplayObject& o, engine::BlendMode m) {
  // A group passes the mode on to its children and keeps its own blend unchanged, so only the
  // leaves are altered.
  if (auto* g = dynamic_cast<engine::Group*>(&o)) {
    for (const auto& c : g->children()) setBlendDeep(*c, m);
    return;
  }
  o.blend = m;
}

std::shared_ptr<engine::Sprite> sprite(const std::shared_ptr<engine::DisplayObject>& o) {
  return std::dynamic_pointer_cast<engine::Sprite>(o);
}

}  // namespace

// --- creation and drawing -------------------------------------------------------------------

std::shared_ptr<Window> Glasswing::NewWindow(TablePtr props) {
  auto w = Window::create();
  if (!props) props = Table::make();
  // The theme is looked up from the raw properties because _BeginWidget already needs sizes
  // derived from its frame size. Without a theme F is 0.
  Theme* t = themeOf(props);
  const double F = t ? t->num("widgetFrameSize") : 0;
  if (!_BeginWidget(w, "NewWindow", props, TYPE_WINDOW, 3 * F, 3 * F, 9999, 9999)) return nullptr;
  w->Shadow = engine::Group::create();
  w->Parts = engine::Group::create();
  w->Widgets = WidgetsGroup::create();
  w->Widgets->window = w;
  // Insertion order is drawing order: the shadow lies behind the frame, and the frame behind the
  // window's widgets.
  w->insert(w->Shadow);
  w->insert(w->Parts);
  w->insert(w->Widgets);
  w->attachTouch(true);
  Window* raw = w.get();  // Parts dies with the window; the router keeps it alive while calling
  w->Parts->onTouch = [raw](const engine::TouchEvent& e) { return raw->onFrameTouch(e); };
  w->Parts->onWheel = [raw](const engine::WheelEvent& e) { return raw->onWheel(e); };
  w->_create();
  // The window is checked again because _create runs toolkit calls that may remove it. destroy()
  // tests the same property before it lowers numModals, so the two conditions have to stay alike.
  if (w->alive() && w->prop("modal").truthy()) {
    if (!Fader) _createFader(true);
    ++numModals;
  }
  // Runs for each new window while a fader exists, modal or not, to put the dimming back at its
  // depth. With 5 stage children and 1 modal window the index is 4; the lower bound of 1 is the
  // first valid position.
  if (Fader) Stage->insertAt(std::max(1, Stage->numChildren() - numModals), Fader);
  print("--> Widgets.NewWindow(): Created new window '" + w->name() + "'.");
  return w;
}

// Builds the frame from nothing and then lets _update place it. The insertion order is a contract,
// because _update and onCloseButton address the parts by index: 1 to 9 are the background, edges
// and corners, 10 the gradient group, 11 the close button, 12 the resize button, 13 the icon and
// 14 the caption. Without a theme it returns before clearing, so existing parts stay.
void Window::_create() {
  if (!alive() || !Parts) return;
  Theme* t = theme();
  if (!t) return;
  Parts->clear();
  Glasswing& g = gui();
  for (const char* key : {"Frame_Win_BG", "Frame_Win_R", "Frame_Win_L", "Frame_Win_T", "Frame_Win_B", "Frame_Win_BR",
                          "Frame_Win_TL", "Frame_Win_TR", "Frame_Win_BL"})
    Parts->insert(g.newSprite(t->Set, t->frame(key)));
  Parts->insert(engine::Group::create());  // gradient
  auto close = g.newSprite(t->Set, t->frame("Frame_Win_CloseButton"));
  close->onTouch = [this](const engine::TouchEvent& e) { return onCloseButton(e); };
  Parts->insert(close);
  auto resize = g.newSprite(t->Set, t->frame("Frame_Win_ResizeButton"));
  resize->onTouch = [this](const engine::TouchEvent&) {
    gui()._CloseInput();
    return true;
  };
  Parts->insert(resize);
  const int icon = static_cast<int>(numProp("icon"));
  // The icon sprite is created even when no icon is wanted, because leaving it out would shift the
  // caption's index. Frame 1 is then a placeholder that _update hides.
  Parts->insert(g.newSprite(t->SetIcons, icon > 0 ? icon : 1));
  // The text is made at twice the caption size and halved by the scale below, which keeps it crisp
  // when the window is scaled up.
  auto cap = createOutlinedText(g.runtime().fonts, Parts, prop("caption").toText(), 0, 0, t->text("WindowCaptionFont"),
                                static_cast<float>(2 * captionSize(*t)));
  cap->setScale(0.5f, 0.5f);
  _update();
  fadeInOnce();
}

double Window::captionSize(const Theme& t) const {
  return prop("captionSize").isNumber() ? numProp("captionSize") : t.num("WindowFontSize");
}

void Window::_update() {
  // Fewer than 14 parts means _create has not completed the frame, and the fixed indices used
  // below would miss.
  if (!alive() || !Parts || Parts->numChildren() < 14) return;
  Theme* t = theme();
  if (!t) return;
  applyAlphaAndScale();
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  auto S = shape();
  const float w = static_cast<float>(S->get("w").num()), h = static_cast<float>(S->get("h").num());

  engine::Color tint = toColor(prop("color"));
  // The tint is kept opaque; the frame's transparency comes from the alpha of the whole Parts
  // group instead.
  tint.a = 1;
  // Index 10 is left out because the gradient group brings its own colours, and the caption gets
  // its colour from setText.
  for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}) part(i)->tint = tint;

  Widgets->x = 0;
  // Child widgets start below the title bar, which is F high. The noTitle step further down sets
  // this back to 0.
  Widgets->y = F;
  Parts->alpha = static_cast<float>(prop("windowAlpha").isNumber() ? numProp("windowAlpha") : t->num("WindowFrameAlpha", 1));

  // The shadow is rebuilt on each update, so it follows the current size and goes away when
  // `shadow` is no longer true.
  Shadow->clear();
  if (prop("shadow").isTrue()) {
    auto sh = engine::RoundedRect::create(w, h, static_cast<float>(t->num("WindowShadowCornerSize")));
    sh->anchorX = sh->anchorY = 0;
    sh->x = sh->y = static_cast<float>(t->num("WindowShadowOffset"));
    sh->fill = engine::Paint::solid({0, 0, 0, static_cast<float>(t->num("WindowShadowAlpha"))});
    sh->strokeWidth = 0;
    Shadow->insert(sh);
  }

  // The nine frame parts: anchor, place and stretch (frames are F square).
  auto put = [&](int i, float ax, float ay, float px, float py, float sw, float shh) {
    auto p = part(i);
    p->anchorX = ax;
    p->anchorY = ay;
    p->x = px;
    p->y = py;
    // The scale is the wanted size over the natural one: a 160 wide edge with F 20 gets xScale 8.
    p->xScale = sw / F;
    p->yScale = shh / F;
  };
  // With w 200, h 100 and F 20 the background fills 160 by 60 from (20, 20), the edges stretch
  // along one axis only, and the corners keep their size. A window narrower or lower than 2 * F
  // would make the stretch negative.
  put(1, 0, 0, F, F, w - 2 * F, h - 2 * F);
  put(2, 1, 0, w, F, F, h - 2 * F);
  put(3, 0, 0, 0, F, F, h - 2 * F);
  put(4, 0, 0, F, 0, w - 2 * F, F);
  put(5, 0, 1, F, h, w - 2 * F, F);
  put(6, 1, 1, w, h, F, F);
  put(7, 0, 0, 0, 0, F, F);
  put(8, 1, 0, w, 0, F, F);
  put(9, 0, 1, 0, h, F, F);

  auto grad = std::static_pointer_cast<engine::Group>(part(10));
  // Only the content is replaced; the group itself stays so that the indices after it hold.
  grad->clear();
  if (!prop("gradientColor1").absent() && !prop("gradientColor2").absent()) {
    const float m = static_cast<float>(t->num("WindowGradientMargin"));
    // The margin is taken off both sides, so w 100 and m 10 leave 80. The floor of 0 covers
    // windows smaller than their margins.
    auto rr = engine::RoundedRect::create(std::max(0.0f, w - 2 * m), std::max(0.0f, h - 2 * m), 8);
    rr->anchorX = rr->anchorY = 0;
    rr->x = rr->y = m;
    rr->strokeWidth = 0;
    rr->fill = engine::Paint::linear(toColor(prop("gradientColor1")), toColor(prop("gradientColor2")),
                                     gradientAngle(prop("gradientDirection")));
    grad->insert(rr);
  }

  auto close = part(11);
  close->anchorX = 1;
  close->anchorY = 0;
  close->x = w + static_cast<float>(t->num("CloseButtonXOffset"));
  close->y = static_cast<float>(t->num("CloseButtonYOffset"));
  close->xScale = close->yScale = static_cast<float>(t->num("CloseButtonScale", 1));
  close->isVisible = prop("closeButton").isTrue();
  auto resize = part(12);
  resize->anchorX = resize->anchorY = 1;
  resize->x = w;
  resize->y = h;
  resize->isVisible = prop("resizable").isTrue();

  auto icon = sprite(part(13));
  const int iconFrame = static_cast<int>(numProp("icon"));
  const float iconSize = static_cast<float>(numProp("iconSize"));
  const float iconFrameSize = static_cast<float>(t->num("iconFrameSize", 1));
  icon->anchorX = icon->anchorY = 0.5f;
  icon->x = F / 2 + static_cast<float>(t->num("WindowIconOffsetX"));
  icon->y = F / 2 + static_cast<float>(t->num("WindowIconOffsetY"));
  icon->rotation = static_cast<float>(t->num("WindowIconRotation"));
  // An icon size of 16 on a 32 unit frame gives scale 0.5. The default of 1 for the frame size
  // avoids a division by zero when the theme has no entry.
  icon->xScale = icon->yScale = iconSize / iconFrameSize;
  icon->isVisible = iconFrame > 0;
  if (iconFrame > 0) icon->setFrame(iconFrame);

  auto cap = caption();
  const std::string text = prop("caption").toText();
  cap->setText(text, t->colorOf("WindowCaptionColor1"));
  cap->isVisible = true;
  // Half of the caption's width as shown, needed because x is its centre. A raw width of 120 at
  // scale 0.5 shows as 60, so half is 30.
  const float half = cap->textWidth() * cap->xScale * 0.5f;
  cap->x = w / 2;
  // The theme lifts the caption above the bar's middle; it never rises past the window's
  // top edge (a title drawn half outside its window reads as a fault).
  cap->y = std::max(F / 2 + static_cast<float>(t->num("WindowCaptionOffsetY")), static_cast<float>(captionSize(*t) / 2));
  // Alignment depends on the visibility of icon and close button set above. With half 30, "left"
  // gives x 34, or 54 beside a 16 unit icon; "right" in a 200 wide window with F 20 and a close
  // button gives 142. An empty caption stays centred.
  if (!text.empty()) {
    const std::string align = prop("textAlign").toText();
    if (align == "left") cap->x = 4 + (icon->isVisible ? iconSize + 4 : 0) + half;
    else if (align == "right") cap->x = w - 4 - (close->isVisible ? F + 4 : 0) - half;
  }

  // Comes after the normal layout because it overrides the visibility and the widget offset set
  // there.
  if (prop("noTitle").isTrue()) {
    Widgets->y = 0;
    close->isVisible = icon->isVisible = cap->isVisible = false;
  }
  // Applied last so that the newly made gradient rectangle receives the mode too.
  if (!prop("blend").absent()) setBlendDeep(*Parts, toBlend(prop("blend").toText()));
}

// --- pressing, dragging and gliding -------------------------------------------------------------

void Window::storePos() {
  // Copies the live position into the shape table, which does not follow x and y by itself.
  if (auto S = shape()) {
    S->set("x", x);
    S->set("y", y);
  }
}

bool Window::onFrameTouch(const engine::TouchEvent& e) {
  // The callbacks below may destroy the window, and this reference keeps the object valid until
  // the method returns.
  auto keep = self();
  if (!alive()) return true;
  Glasswing& g = gui();
  engine::Point p{e.x, e.y};
  if (parent()) p = parent()->contentToLocal(e.x, e.y);
  // Built once, so the callbacks get the property table even if the window drops its own reference
  // while one of them runs.
  const Value args[2] = {Value(keep), Value(Props)};
  if (e.phase == engine::TouchPhase::Began) {
    // On a disabled window holding_ is not set, so the moves and the release that follow do
    // nothing.
    if (prop("enabled").isTrue()) {
      if (prop("tapToFront").isTrue()) toFront();
      g._CloseInput();
      holding_ = true;
      g.runtime().input.setFocus(Parts, e.id);
      sx = sy = 0;
      lx = x;
      ly = y;
      // The distance from finger to window origin, added back on each move so that the window does
      // not jump to the finger.
      ox = x - p.x;
      oy = y - p.y;
      prop("onPress").call(args);
      // onPress may have removed the window, in which case no new ticker may be started.
      if (!alive()) return true;
      // A ticker left from an earlier glide has to go first, or two would move the window at once.
      stopGlide();
      if (prop("slideOut").truthy()) {
        // A ticker once a frame: a 1 ms timer would fire many times at the same instant
        // within one frame and measure a speed of 0 on all but the first.
        std::weak_ptr<Window> weak = std::static_pointer_cast<Window>(keep);
        // The ticker must know its own id to remove itself, but the id exists only after
        // addEnterFrame returns, so both share this cell.
        auto id = std::make_shared<int>(0);
        engine::Runtime* rt = &g.runtime();
        *id = rt->addEnterFrame([weak, id, rt] {
          if (auto win = weak.lock()) win->glideTick();
          else rt->removeEnterFrame(*id);  // the window is gone without a destroy
        });
        DragTimer = *id;
      }
    }
  } else if (holding_ && e.phase == engine::TouchPhase::Moved) {
    if (prop("dragX").isTrue()) x = std::ceil(p.x + static_cast<float>(ox));
    if (prop("dragY").isTrue()) y = std::ceil(p.y + static_cast<float>(oy));
    // The position is limited before onDrag runs, so the callback sees the final x and y. The
    // shape table is updated only afterwards by storePos.
    if (!prop("dragArea").absent()) _keepInsideArea();
    prop("onDrag").call(args);
  } else if (holding_) {
    // Clearing the flag is what switches glideTick from measuring the speed to coasting with it.
    holding_ = false;
    g.runtime().input.setFocus(nullptr, e.id);
    prop("onRelease").call(args);
  }
  if (alive()) storePos();
  return true;
}

// Runs once a frame and has two modes. While the window is held it records the distance moved
// since the last frame as the speed; after release it adds that speed each frame and lets it decay
// until the glide ends.
void Window::glideTick() {
  if (!alive()) {
    stopGlide();
    return;
  }
  if (holding_) {
    sx = x - lx;
    sy = y - ly;
    lx = fx = x;
    ly = fy = y;
    return;
  }
  if (prop("dragX").isTrue()) {
    // fx holds the position without rounding. From 100 with speed 2.4 it becomes 102.4 while x
    // shows 103; adding to the rounded x instead would gain distance on every frame.
    fx += sx;
    x = static_cast<float>(std::ceil(fx));
  }
  if (prop("dragY").isTrue()) {
    fy += sy;
    y = static_cast<float>(std::ceil(fy));
  }
  // The factor must be below 1 for the glide to end. At 0.95 a speed of 10 drops to 9.5 after one
  // frame and falls below 0.1 after 90.
  const double f = prop("slideOut").isNumber() ? numProp("slideOut") : 0.95;
  sx *= f;
  sy *= f;
  // Only x and y are limited, not fx and fy, so a window that reaches the border rests there until
  // the speed has died down.
  if (!prop("dragArea").absent()) _keepInsideArea();
  if (std::fabs(sx) < 0.1 && std::fabs(sy) < 0.1) {
    stopGlide();
    x = std::ceil(x);
    y = std::ceil(y);
    // During the glide the shape table keeps the position from the release; it catches up here.
    storePos();
  }
}

void Window::stopGlide() {
  if (DragTimer) gui().runtime().removeEnterFrame(DragTimer);
  // 0 stands for no ticker, which makes repeated calls harmless.
  DragTimer = 0;
}

void Window::_keepInsideArea() {
  if (!alive()) return;
  auto S = shape();
  const double w = S->get("w").num(), h = S->get("h").num();
  const double mx = numProp("dragMarginX"), my = numProp("dragMarginY");
  const Value area = prop("dragArea");
  const double devW = gui().runtime().stage.deviceW, devH = gui().runtime().stage.deviceH;
  const double originX = gui().left, originY = gui().top;
  double l, t, aw, ah;
  if (area.isTable()) {
    // A table gives left, top, width and height, in that order.
    l = area[1].num();
    t = area[2].num();
    aw = area[3].num();
    ah = area[4].num();
  } else if (area.isText() && area.text() == "auto") {
    l = mx;
    t = my;
    aw = devW - mx;
    ah = devH - my;
    // A window taller than the screen gets a range that lets both ends be brought into view. With
    // h 600, screen height 480, margin 10 and origin 0, t is -140 and ah is 760, so y may run from
    // -140 to 20. The width is handled likewise.
    if (h > devH) {
      t = -(h + 2 * my - devH) - originY;
      ah = h + 2 * my + std::fabs(t) + originY;
    }
    if (w > devW) {
      l = -(w + 2 * mx - devW) - originX;
      aw = w + 2 * mx + std::fabs(l) + originX;
    }
  } else {
    // Other kinds of `dragArea` set no limits.
    return;
  }
  if (x < l) x = static_cast<float>(l);
  else if (x + w > l + aw) x = static_cast<float>(l + aw - w);
  if (y < t) y = static_cast<float>(t);
  else if (y + h > t + ah) y = static_cast<float>(t + ah - h);
}

bool Window::onWheel(const engine::WheelEvent& e) {
  if (!alive() || e.dy == 0 || !prop("dragY").isTrue()) return false;
  Glasswing& g = gui();
  const float devH = g.runtime().stage.deviceH;
  // Only a window at least as tall as the screen is scrolled by the wheel; the event is otherwise
  // declined with false.
  if (shape()->get("h").num() < devH) return false;
  const float from = y;
  // y is moved only for a moment, so that _keepInsideArea can limit the target; it is then put
  // back, and the tween starts from the real position. On a 480 high screen one step is 120.
  y = from + (e.dy > 0 ? devH / 4 : -devH / 4);
  if (!prop("dragArea").absent()) _keepInsideArea();
  const float target = y;
  y = from;
  g.runtime().tweens.cancel(this);
  FadeTrans = 0;
  // Cancelling the window's tweens also ends a running fade, so its flag is cleared and the
  // resting alpha restored, or the window would stay half faded.
  if (isFading) {
    isFading = false;
    alpha = restAlpha();
  }
  engine::TweenSpec spec;
  spec.to.y = target;
  spec.time = 150;
  spec.easing = engine::Easing::OutQuad;
  g.runtime().tweenTo(self(), std::move(spec));
  return true;
}

// --- close button -------------------------------------------------------------------------------

bool Window::onCloseButton(const engine::TouchEvent& e) {
  auto keep = self();
  Glasswing& g = gui();
  g._CloseInput();
  // Closing the input may have led to the window's removal, so this is tested before the theme and
  // parts are used.
  if (!alive()) return true;
  Theme* t = theme();
  auto btn = sprite(part(11));
  if (!t || !btn) return true;
  const int up = t->frame("Frame_Win_CloseButton"), down = t->frame("Frame_Win_CloseButtonDown");
  if (e.phase == engine::TouchPhase::Began) {
    if (!prop("enabled").isTrue()) return true;
    if (prop("tapSound").isNumber() && numProp("tapSound") > 0) g._PlayThemeSound(t, prop("tapSound"));
    if (prop("tapToFront").isTrue()) toFront();
    // Marks a press that began on the enabled button; without it, later phases are ignored.
    closeFocus_ = true;
    g.runtime().input.setFocus(btn, e.id);
    btn->setFrame(down);
    g._ShowTouch(e.x, e.y);
    return true;
  }
  if (!closeFocus_) return true;
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  const engine::Point lp = btn->contentToLocal(e.x, e.y);
  // The button's centre relative to its anchor. With anchors (1, 0) and a 20 by 20 button it is
  // (-10, 10), so F 20 accepts local x from -20 to 0 and y from 0 to 20.
  const float cx = (0.5f - btn->anchorX) * btn->width(), cy = (0.5f - btn->anchorY) * btn->height();
  const bool over = std::fabs(lp.x - cx) <= F / 2 && std::fabs(lp.y - cy) <= F / 2;
  btn->setFrame(over ? down : up);
  if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) {
    closeFocus_ = false;
    g.runtime().input.setFocus(nullptr, e.id);
    // The frame set just above tells whether the finger was over the button at the end.
    if (btn->frame() == down) {
      g._PlayThemeSound(t, prop("releaseSound"));
      close();
      // The onClose callback may have destroyed the window; the button is reset only if it is
      // still there.
      if (alive()) btn->setFrame(up);
    }
  }
  return true;
}

// Does not remove the window itself. It hands a record to onClose and leaves the decision to that
// callback; without one, nothing happens.
void Window::close() {
  if (!alive()) return;
  auto rec = Table::make({{"Widget", Value(self())}, {"Props", Value(Props)}, {"name", name()}});
  prop("onClose")(Value(rec));
}

// --- sliding ---------------------------------------------------------------------------------------

void Window::slideIn(const std::string& side, double delay) {
  if (!alive()) return;
  Glasswing& g = gui();
  g.runtime().tweens.cancel(this);
  // The fade state is reset along with the cancelled tweens so that the window slides at its
  // resting alpha.
  FadeTrans = 0;
  isFading = false;
  alpha = restAlpha();
  g.Show(name(), true);
  const float dw = static_cast<float>(shape()->get("w").num() * numProp("scale", 1));
  // The start position is set at once, before the delay, so the window waits outside the screen. A
  // side other than "left" means the right.
  x = side == "left" ? -dw : g.runtime().stage.deviceW;
  engine::TweenSpec spec;
  // Centres the scaled width: with left 0, a 320 wide screen and dw 200 the target is 60.
  spec.to.x = g.left + g.runtime().stage.deviceW * 0.5f - dw / 2;
  spec.delay = delay;
  spec.time = 400;
  spec.easing = engine::Easing::OutCirc;
  g.runtime().tweenTo(self(), std::move(spec));
}

void Window::slideOut(const std::string& side, double delay, bool destroyAfter) {
  if (!alive()) return;
  Glasswing& g = gui();
  g.runtime().tweens.cancel(this);
  FadeTrans = 0;
  isFading = false;
  alpha = restAlpha();
  const float dw = static_cast<float>(shape()->get("w").num() * numProp("scale", 1));
  engine::TweenSpec spec;
  spec.to.x = side == "left" ? -dw : g.runtime().stage.deviceW;
  spec.delay = delay;
  spec.time = 300;
  spec.easing = engine::Easing::InCirc;
  // The tween keeps only a weak reference, so a pending slide does not hold the window in memory,
  // and the end handler checks that it still exists.
  std::weak_ptr<Window> weak = std::static_pointer_cast<Window>(self());
  spec.onComplete = [weak, destroyAfter] {
    auto win = weak.lock();
    if (!win || !win->alive()) return;
    if (destroyAfter) win->destroy();
    else win->gui().Show(win->name(), false);
  };
  g.runtime().tweenTo(self(), std::move(spec));
}

// --- removal -------------------------------------------------------------------------------------------

void Window::destroy() {
  if (!alive()) return;
  // Removal from the toolkit may release the last other owner, and the code below still uses
  // members.
  auto keep = self();
  Glasswing& g = gui();
  if (prop("modal").truthy() && g.numModals > 0) {
    // The dimming is shared by all modal windows and goes away with the last one.
    if (--g.numModals == 0 && g.Fader) {
      g.runtime().remove(g.Fader);
      g.Fader = nullptr;
    }
  }
  // Child widgets are destroyed through their own destroy() before their group is removed, so each
  // kind can do its own cleanup. The first child is taken each time because the list shrinks.
  while (Widgets && Widgets->numChildren() > 0) {
    auto c = Widgets->child(1);
    if (auto cw = std::dynamic_pointer_cast<Widget>(c); cw && cw->alive()) cw->destroy();
    if (Widgets->numChildren() > 0 && Widgets->child(1) == c) c->removeSelf();  // never loop on a stuck child
  }
  if (Parts) {
    // These handlers hold a raw pointer to the window, so they are cleared before the parts are
    // given up.
    Parts->onTouch = nullptr;
    Parts->onWheel = nullptr;
  }
  for (auto* grp : {static_cast<engine::Group*>(Widgets.get()), Shadow.get(), Parts.get()})
    if (grp) g.runtime().remove(std::static_pointer_cast<engine::DisplayObject>(grp->shared_from_this()));
  stopGlide();
  // The name is read from Props, so this has to happen while the record is still attached.
  g._RemoveWidget(name());
  g.runtime().system.collectGarbage();
}

// --- modal dimming ----------------------------------------------------------------------------------------

void Glasswing::_createFader(bool fadeIn) {
  // The group and its handlers are made once; later calls replace just the rectangle, which picks
  // up the current screen size.
  if (!Fader) {
    Fader = engine::Group::create();
    Fader->name = "glasswingFader";
    Stage->insert(Fader);
    Fader->onTouch = [this](const engine::TouchEvent&) {
      _CloseInput();
      return true;
    };
    Fader->onTap = [this](const engine::TapEvent&) {
      _CloseInput();
      return true;
    };
  } else {
    Fader->clear();
  }
  Fader->x = left;
  Fader->y = top;
  auto r = engine::RectShape::create(rt_.stage.deviceW, rt_.stage.deviceH);
  r->anchorX = r->anchorY = 0;
  r->setFillColor(0, 0, 0, 0.35f);
  Fader->insert(r);
  if (fadeIn) {
    // The group fades from 0 to 1 while the rectangle keeps its own 0.35, so the dimming settles
    // at 0.35.
    Fader->alpha = 0;
    engine::TweenSpec spec;
    spec.to.alpha = 1;
    spec.time = 300;
    rt_.tweenTo(Fader, std::move(spec));
  }
}

}  // namespace glasswing
