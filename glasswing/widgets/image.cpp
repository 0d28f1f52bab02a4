#include "glasswing/widgets/image.h"

#include <utility>

#include "glasswing/core/glasswing.h"

namespace glasswing {

namespace {
constexpr double kMinSide = 16, kMaxSide = 9999;
// Large pictures must not linger between swaps: collect until the cycles are gone too.
constexpr int kCollections = 4;
}  // namespace

std::shared_ptr<ImageWidget> Glasswing::NewImage(std::shared_ptr<engine::DisplayObject> object, TablePtr props,
                                                 std::shared_ptr<engine::Group> group) {
  Glasswing& gui = *this;
  if (!props) props = Table::make();
  if (!gui._CheckCreateName("NewImage", props)) return nullptr;
  if (props->get("theme").absent()) {
    if (gui.Themes.empty()) {
      gui.error("!!! WIDGET ERROR: NewImage(): No themes loaded. Load at least one theme.");
      return nullptr;
    }
    props->set("theme", gui.theme(gui.defaultTheme) ? gui.defaultTheme : gui.Themes.front().first);
  }
  // A named theme that is not loaded is refused like in every other kind.
  auto w = ImageWidget::create();
  w->ImgObj = std::move(object);
  w->ImgGroup = std::move(group);
  if (!gui._BeginWidget(w, "NewImage", props, TYPE_IMAGE, kMinSide, kMinSide, kMaxSide, kMaxSide)) return nullptr;
  if (w->takesTouches()) w->attachTouch(true);
  w->_create();
  gui.print("--> Widgets.NewImage(): Created new widget '" + w->name() + "'.");
  return w;
}

void ImageWidget::_create() {
  if (!alive()) return;
  // The wrapped object survives the clearing (a removed object could not come back).
  for (int i = numChildren(); i >= 1; --i)
    if (child(i) != ImgObj) removeChild(i);
  insertAt(1, engine::Group::create());
  // The record names the wrapped object too (held weakly: the widget is its owner).
  Props->set("ImgObj", Value(ImgObj));
  if (ImgObj) insertAt(2, ImgObj);
  else gui().error("!!! WIDGET ERROR: NewImage(): Invalid image object specified (nil).");
  _update();
  fadeInOnce();
}

void ImageWidget::_update() {
  if (!alive() || numChildren() < 1) return;
  applyAlphaAndScale();
  gui()._AddBorder(*this);
  if (!ImgObj || ImgObj->parent() != this) return;
  const auto S = shape();
  const float W = static_cast<float>(S->get("w").num()), H = static_cast<float>(S->get("h").num());
  engine::DisplayObject& o = *ImgObj;
  o.anchorX = o.anchorY = 0;
  // Stretched to the shape: the object's own proportions are not kept. An object without
  // a natural size (a group) keeps its scale.
  const float nw = o.width(), nh = o.height();
  const float sx = nw > 0 ? W / nw : 1, sy = nh > 0 ? H / nh : 1;
  const bool fx = prop("flipX").isTrue(), fy = prop("flipY").isTrue();
  o.xScale = fx ? -sx : sx;
  o.yScale = fy ? -sy : sy;
  // A mirrored object hangs from its far edge, so it covers the same rectangle.
  o.x = fx ? W : 0;
  o.y = fy ? H : 0;
}

void ImageWidget::release(bool keep) {
  auto obj = std::exchange(ImgObj, nullptr);
  auto grp = std::exchange(ImgGroup, nullptr);
  if (!obj) return;
  Glasswing& g = gui();
  if (keep) {
    g.Stage->insert(obj);
    return;
  }
  if (grp)
    for (int i = grp->numChildren(); i >= 1; --i) g.runtime().remove(grp->child(i));
  g.runtime().remove(obj);
  obj.reset();
  grp.reset();
  for (int i = 0; i < kCollections; ++i) g.runtime().system.collectGarbage();
}

void ImageWidget::setImage(std::shared_ptr<engine::DisplayObject> object, bool keep, std::shared_ptr<engine::Group> group) {
  if (!alive()) return;
  // Swapping an object for itself must not delete it.
  if (object && object == ImgObj) {
    if (group) ImgGroup = std::move(group);
    _create();
    return;
  }
  release(keep);
  ImgObj = std::move(object);
  ImgGroup = std::move(group);
  _create();
}

void ImageWidget::destroy(bool keep) {
  if (!alive()) return;
  release(keep);
  Widget::destroy();
}

}  // namespace glasswing
