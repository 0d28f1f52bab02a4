// The scroll view: content, clipping, limits, dragging, gliding, paging and scroll bars.
#include "glasswing/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "glasswing/core/glasswing.h"

namespace glasswing {

namespace {

// Units per glide tick; a glide ends once both axis speeds are below this. At the default factor
// 0.92, a release at 20 units per tick ends after 20 ticks, with the speed down to about 3.8.
constexpr double kStopSpeed = 4;
constexpr double kPageMs = 350;
constexpr float kThumbAlpha = 0.75f;
constexpr float kMinThumb = 12;     ///< shortest thumb, content units
constexpr double kWheelStep = 120;  ///< content units a wheel notch scrolls

// The box that a group's visible children cover, in the group's own (unscaled) units.
engine::Bounds ownBounds(const engine::DisplayObject& o) {
  // The scale of the object asked about is left out of the result, so _update multiplies it in
  // itself.
  engine::Bounds b = o.localBounds();
  if (o.kind() == engine::Kind::Group)
    for (const auto& c : static_cast<const engine::Group&>(o).children())
      if (c->isVisible) {
        const engine::Bounds cb = ownBounds(*c);
        if (!cb.empty()) b.add(c->localTransform().map(cb));
      }
  return b;
}

// A NaN or infinite scale would slip past the stretch test in _update into contentW, contentH and
// the scroll limits, so it becomes 1, as does zero.
float finiteScale(float s) { return std::isfinite(s) && s != 0 ? s : 1; }

}  // namespace

std::shared_ptr<ScrollView> Glasswing::NewScrollView(TablePtr props) {
  auto w = ScrollView::create();
  if (!props) props = Table::make();
  Theme* t = themeOf(props);
  const double F = t ? t->num("widgetFrameSize") : 0;
  // Set before _create, because the _update it runs copies Mask onto the content area.
  if (t) w->Mask = rt_.resources.makeMask(t->folderPath + t->text("maskImage"));
  if (!_BeginWidget(w, "NewScrollView", props, TYPE_SCROLLVIEW, 2 * F, 2 * F, 99999, 99999)) return nullptr;
  w->attachTouch(true);
  w->_create();
  print("--> Widgets.NewScrollView(): Created new widget '" + w->name() + "'.");
  return w;
}

void ScrollView::_create() {
  if (!alive()) return;
  if (numChildren() < 4) {
    // The content survives a rebuild: the four groups are made once.
    clear();
    for (int i = 0; i < 4; ++i) insert(engine::Group::create());
    // The handler is stored in the view itself, so a strong pointer would form a cycle and keep
    // the view alive.
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(self());
    onWheel = [weak](const engine::WheelEvent& e) {
      auto v = weak.lock();
      return v && v->wheel(e);
    };
  }
  _update();
  fadeInOnce();
}

void ScrollView::_update() {
  if (!built()) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  engine::Runtime& rt = g.runtime();
  applyAlphaAndScale();
  g._AddBorder(*this);
  const auto S = shape();
  W_ = static_cast<float>(S->get("w").num());
  H_ = static_cast<float>(S->get("h").num());
  const float m = static_cast<float>(margin());
  auto area = contentArea();

  // The content: a new group replaces (and deletes) the one inserted before.
  auto content = prop("content").as<engine::Group>();
  // An update that finds the same group skips this branch, so the content is neither inserted
  // again nor put back to its start.
  if (!content || content != oldContent) {
    if (oldContent) {
      rt.remove(oldContent);
      oldContent = nullptr;
      rt.system.collectGarbage();
    }
    if (!content) {
      content = engine::Group::create();
      auto black = engine::RectShape::create(W_, H_);
      black->anchorX = black->anchorY = 0;
      black->fill = engine::Paint::solid({0, 0, 0, 1});
      content->insert(black);
      // Written back so that the next _update finds the same group and does not build another
      // default.
      Props->set("content", Value(content));
    }
    area->insert(content);
    content->x = paging() ? 0 : m;
    content->y = paging() ? 0 : m;
    oldContent = content;
  }

  // Clipped to the inner area.
  area->mask = Mask;
  if (area->mask && area->mask->width > 0) {
    // The mask picture is scaled to the inner area: a view 200 wide with margin 10 and a 256-wide
    // picture gives 180 / 256, about 0.7. The floor of 1 keeps the scale positive when the margins
    // use up the view.
    area->mask->xScale = std::max(1.0f, W_ - 2 * m) / static_cast<float>(area->mask->width);
    area->mask->yScale = std::max(1.0f, H_ - 2 * m) / static_cast<float>(area->mask->height);
    area->mask->x = W_ / 2;
    area->mask->y = H_ / 2;
  }

  // Content smaller than the view is stretched to fill it.
  content->xScale = finiteScale(content->xScale);
  content->yScale = finiteScale(content->yScale);
  const engine::Bounds b = ownBounds(*content);
  // Extents count from the group's origin, the point that positions refer to: a box from 20 to 120
  // measures 120, one from -10 to 100 measures 110.
  const float nw = b.empty() ? 0 : b.xMax - std::min(0.0f, b.xMin), nh = b.empty() ? 0 : b.yMax - std::min(0.0f, b.yMin);
  // Each axis is stretched on its own, so proportions can change: content of 100 × 400 in a view
  // of 200 × 300 gets xScale 2 and keeps yScale 1.
  if (nw > 0 && nw * content->xScale < W_) content->xScale = W_ / nw;
  if (nh > 0 && nh * content->yScale < H_) content->yScale = H_ / nh;
  contentW = nw > 0 ? nw * content->xScale : W_;
  contentH = nh > 0 ? nh * content->yScale : H_;
  // At the limit the content's far edge meets the inner edge of the view: with contentH 400, H_
  // 300 and margin 10, minContentY is -110, and -110 + 400 = 290 = H_ - margin.
  minContentX = -(contentW - W_) - m;
  minContentY = -(contentH - H_) - m;

  buildBar(true);
  buildBar(false);
  if (numProp("currPage") < 1 || prop("currPage").absent()) Props->set("currPage", 1);
  if (paging()) scrollToPage(-1);
  _positionScrollbars();
}

void ScrollView::buildBar(bool vertical) {
  auto bar = vertical ? barV() : barH();
  bar->clear();
  const std::string mode = prop(vertical ? "scrollbarV" : "scrollbarH").toText();
  // The group stays empty, which placeBar notices by its child count and answers by hiding it.
  if (mode == "never") return;
  const float m = static_cast<float>(margin());
  const float track = vertical ? H_ - 2 * m : W_ - 2 * m;
  // The thumb's share of the track is track / content size: with H_ 300, margin 10 and contentH
  // 1400 the track is 280, the ratio 0.2, the thumb 56 and the travel 224.
  double r = track / (vertical ? contentH : contentW);
  r = std::min(r, 1.0);
  // Written as a negation so that NaN is caught along with zero and negative ratios.
  if (!(r > 0)) r = 0.001;
  // Content many times the view's size would get a thumb too short to see.
  const float thumb = std::min(track, std::max(static_cast<float>(track * r), kMinThumb));
  bar->x = vertical ? W_ - m - 4 : m;
  bar->y = vertical ? m : H_ - m - 4;
  auto trackRect = vertical ? engine::RectShape::create(4, track) : engine::RectShape::create(track, 4);
  trackRect->anchorX = trackRect->anchorY = 0;
  const engine::Color bg = toColor(prop("scrollbarBGColor"), {0, 0, 0, 0.5f});
  trackRect->fill = engine::Paint::solid({bg.r, bg.g, bg.b, static_cast<float>(prop("scrollbarAlpha").num(1))});
  bar->insert(trackRect);
  auto thumbRect = vertical ? engine::RectShape::create(4, thumb) : engine::RectShape::create(thumb, 4);
  thumbRect->anchorX = thumbRect->anchorY = 0;
  engine::Color c = toColor(prop("scrollbarColor"));
  c.a = kThumbAlpha;
  thumbRect->fill = engine::Paint::solid(c);
  // Has to be the second child, since placeBar moves child 2.
  bar->insert(thumbRect);
  (vertical ? travelV_ : travelH_) = track - thumb;
  if (mode == "onScroll") bar->isVisible = false;
}

void ScrollView::placeBar(bool vertical) {
  auto bar = vertical ? barV() : barH();
  if (!bar) return;
  const Value& mode = Props->ref(vertical ? "scrollbarV" : "scrollbarH");
  const bool drags = prop(vertical ? "dragY" : "dragX").isTrue();
  if (mode.absent() || mode.text() == "never" || !drags || bar->numChildren() < 2) {
    bar->isVisible = false;
    return;
  }
  // An "onScroll" bar at rest is left as it is, so a fade already running can finish.
  if (!(mode.text() == "always" || (mode.text() == "onScroll" && isSliding))) return;
  // A fade still running would go on lowering the alpha set below.
  gui().runtime().tweens.cancel(bar.get());
  bar->isVisible = true;
  bar->alpha = 1;
  if (!oldContent) return;
  const double m = margin();
  const double pos = vertical ? oldContent->y : oldContent->x;
  // Position margin maps to 0 and the minimum to 1. With margin 10, minContentY -1110 and travel
  // 224, content at -550 gives -560 / -1120 = 0.5, so the thumb sits at 112.
  const double range = (vertical ? minContentY : minContentX) - m;
  // Content that does not exceed the inner area keeps its thumb at the start.
  const double at = range != 0 ? std::clamp((pos - m) / range, 0.0, 1.0) : 0;
  auto& thumb = *bar->child(2);
  (vertical ? thumb.y : thumb.x) = static_cast<float>(at * (vertical ? travelV_ : travelH_));
}

void ScrollView::_positionScrollbars() {
  if (!built()) return;
  placeBar(true);
  placeBar(false);
}

// Keeps both axes between their minimum and the margin; callers move the content first, then call
// this before placing the bars. The speeds are left alone, so a glide that meets a limit runs on
// until they decay.
void ScrollView::hold() {
  if (!oldContent) return;
  const float m = static_cast<float>(margin());
  auto clampAxis = [m](float& v, double minV) {
    if (v >= m) v = m;
    else if (v < minV) v = static_cast<float>(minV);
  };
  clampAxis(oldContent->x, minContentX);
  clampAxis(oldContent->y, minContentY);
}

// --- methods ---------------------------------------------------------------------------------

void ScrollView::setContent(const std::shared_ptr<engine::Group>& group) {
  if (!built()) return;
  // Stored first, because _update detects the swap by comparing the property with oldContent.
  Props->set("content", Value(group));
  _update();
}

void ScrollView::setPage(int page, double ms) {
  if (!built() || !paging()) return;
  Props->set("currPage", page > 0 ? page : 1);
  scrollToPage(ms);
}

void ScrollView::positionContent(double x, double y) {
  if (!built() || paging() || !oldContent) return;
  oldContent->x = static_cast<float>(margin() + x);
  oldContent->y = static_cast<float>(margin() + y);
  hold();
  _positionScrollbars();
}

void ScrollView::moveContent(double dx, double dy) {
  if (!built() || paging() || !oldContent) return;
  oldContent->x += static_cast<float>(dx);
  oldContent->y += static_cast<float>(dy);
  hold();
  _positionScrollbars();
}

void ScrollView::placeContent(double fx, double fy) {
  if (!built() || paging() || !oldContent) return;
  const double m = margin();
  // Linear between the limits: with margin 10 and minContentX -110, fx 0.5 gives 10 - 60 = -50.
  // Fractions outside 0..1 are brought back by hold.
  oldContent->x = static_cast<float>(m + (minContentX - m) * fx);
  oldContent->y = static_cast<float>(m + (minContentY - m) * fy);
  hold();
  _positionScrollbars();
}

void ScrollView::scrollToPage(double ms) {
  if (!oldContent) return;
  // Otherwise the glide timer and the tween would both move the content.
  stopGlide();
  const double page = numProp("currPage", 1);
  double tx = 0, ty = 0;
  // Pages run horizontally when the content is at least two views wide, else vertically when it is
  // two views high; with neither, both targets stay 0. Page 3 of a 200-wide view lies at -400.
  if (contentW >= 2 * W_) tx = -(page - 1) * W_;
  else if (contentH >= 2 * H_) ty = -(page - 1) * H_;
  engine::Runtime& rt = gui().runtime();
  rt.tweens.cancel(oldContent.get());
  engine::TweenSpec spec;
  spec.to.x = static_cast<float>(tx);
  spec.to.y = static_cast<float>(ty);
  spec.time = ms >= 0 ? ms : kPageMs;
  spec.easing = engine::Easing::OutCubic;
  rt.tweenTo(oldContent, std::move(spec));
}

void ScrollView::destroy(bool keep) {
  if (!alive()) return;
  Glasswing& g = gui();
  if (auto area = contentArea()) area->mask.reset();
  Mask.reset();
  if (oldContent) {
    g.runtime().tweens.cancel(oldContent.get());
    if (keep) {
      // Moved to the stage before Widget::destroy, so the content is no longer part of the view
      // when that goes.
      g.Stage->insert(oldContent);
      oldContent->x = oldContent->y = 0;
    } else {
      g.runtime().remove(oldContent);
    }
  }
  oldContent = nullptr;
  Props->erase("content");
  stopGlide();
  onWheel = nullptr;
  Widget::destroy();
}

// --- touches and gliding -------------------------------------------------------------------

void ScrollView::_drawPressed(const TablePtr& event) {
  if (!event || !built()) return;
  if (oldContent) gui().runtime().tweens.cancel(oldContent.get());
  stopGlide();
  // Zeroed so that a press without a drag, or an axis that may not be dragged, adds no movement
  // after the release.
  speedX = speedY = 0;
  lastPage = getCurrPage();
  lastX = event->get("lx").num();
  lastY = event->get("ly").num();
  event->set("currPage", lastPage);
  isSliding = true;
  _positionScrollbars();
}

void ScrollView::_drawDragged(const TablePtr& event) {
  if (!event || !built() || !oldContent) return;
  const double lx = event->get("lx").num(), ly = event->get("ly").num();
  if (prop("dragX").isTrue()) {
    // The speed is the latest move alone, and glideTick reuses it as units per tick: a last move
    // of 8 gives steps of 8, then 7.36 at the default factor.
    speedX = lx - lastX;
    oldContent->x += static_cast<float>(speedX);
    lastX = lx;
  }
  if (prop("dragY").isTrue()) {
    speedY = ly - lastY;
    oldContent->y += static_cast<float>(speedY);
    lastY = ly;
  }
  hold();
  isSliding = true;
  _positionScrollbars();
}

void ScrollView::_drawReleased(const TablePtr& event) {
  if (!event || !built()) return;
  stopGlide();
  std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(self());
  // Started even at zero speed, since the end of the glide is where the bars fade, the page snaps
  // and onDidScroll is called.
  Timer = gui().runtime().after(engine::Runtime::kFrameMs, [weak] {
    if (auto v = weak.lock()) v->glideTick();
  }, 0);
}

void ScrollView::stopGlide() {
  if (Timer) gui().runtime().timers.cancel(Timer);
  Timer = 0;
}

void ScrollView::glideTick() {
  if (!built() || !oldContent) {
    stopGlide();
    return;
  }
  oldContent->x += static_cast<float>(speedX);
  oldContent->y += static_cast<float>(speedY);
  isSliding = true;
  const double slide = Props->ref("slideOut").num(0.92);
  speedX *= slide;
  speedY *= slide;
  hold();
  _positionScrollbars();
  if (std::fabs(speedX) >= kStopSpeed || std::fabs(speedY) >= kStopSpeed) return;
  stopGlide();
  // Cleared before the fade: while it is set, placeBar would show an "onScroll" bar again and
  // cancel the tween.
  isSliding = false;
  for (bool vertical : {true, false}) {
    auto bar = vertical ? barV() : barH();
    if (prop(vertical ? "scrollbarV" : "scrollbarH").toText() == "always") continue;
    engine::TweenSpec fade;
    fade.to.alpha = 0;
    fade.time = 300;
    gui().runtime().tweenTo(bar, std::move(fade));
  }
  if (paging()) {
    int page = getCurrPage();
    // Rounds to the nearest page: with W_ 200, x -250 gives floor(-0.75) = -1, so page 2, and x
    // -350 gives floor(-1.25) = -2, so page 3.
    if (contentW >= 2 * W_) page = static_cast<int>(std::fabs(std::floor((oldContent->x + W_ / 2) / W_))) + 1;
    else if (contentH >= 2 * H_) page = static_cast<int>(std::fabs(std::floor((oldContent->y + H_ / 2) / H_))) + 1;
    Props->set("currPage", page);
    scrollToPage(-1);
  }
  const int page = getCurrPage();
  if (prop("onDidScroll").isCallback() && page != lastPage) {
    lastPage = page;
    // Holds the view through the callback, which may drop the last other reference to it.
    auto keep = self();
    prop("onDidScroll")(Value(Table::make({{"Widget", Value(keep)}, {"Props", Value(Props)}, {"name", name()},
                                           {"currPage", page}})));
  }
}

bool ScrollView::wheel(const engine::WheelEvent& e) {
  if (!built() || !oldContent || e.dy == 0) return false;
  if (paging()) {
    const int page = getCurrPage() + (e.dy > 0 ? -1 : 1);
    if (page < 1) return false;
    // A partial last page counts: contentW 500 and W_ 200 give 3 pages. Turning past either end
    // returns false, which leaves the event unhandled.
    const int pages = contentW >= 2 * W_   ? static_cast<int>(std::ceil(contentW / W_))
                      : contentH >= 2 * H_ ? static_cast<int>(std::ceil(contentH / H_))
                                           : 1;
    if (page > pages) return false;
    lastPage = getCurrPage();
    Props->set("currPage", page);
    scrollToPage(-1);
    if (prop("onDidScroll").isCallback()) {
      lastPage = page;
      auto keep = self();
      prop("onDidScroll")(Value(Table::make({{"Widget", Value(keep)}, {"Props", Value(Props)}, {"name", name()},
                                             {"currPage", page}})));
    }
    return true;
  }
  const bool vertical = prop("dragY").isTrue();
  if (!vertical && !prop("dragX").isTrue()) return false;
  stopGlide();
  const float before = vertical ? oldContent->y : oldContent->x;
  (vertical ? oldContent->y : oldContent->x) += static_cast<float>(e.dy * kWheelStep);
  hold();
  if ((vertical ? oldContent->y : oldContent->x) == before) return false;  // at its end: let the window have it
  // Raised just for this one call, so that placeBar shows an "onScroll" bar; the wheel starts no
  // glide.
  isSliding = true;
  _positionScrollbars();
  isSliding = false;
  return true;
}

}  // namespace glasswing
