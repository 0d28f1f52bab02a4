// Screen metrics and their renewal when the device turns.
#include <algorithm>
#include <cmath>

#include "glasswing/core/glasswing.h"
#include "glasswing/core/orientation.h"
#include "glasswing/core/widget.h"

namespace glasswing {

OrientationWatch::OrientationWatch(Glasswing& g) : g_(g) {
  const auto& st = g.runtime().stage;
  landscape_ = st.deviceW > st.deviceH;
  listener_ = g.runtime().addResizeListener([this] { onResize(); });
}

OrientationWatch::~OrientationWatch() { g_.runtime().removeResizeListener(listener_); }

void OrientationWatch::onResize() {
  const auto& st = g_.runtime().stage;
  const bool now = st.deviceW > st.deviceH;
  if (now == landscape_) return;  // a resize that keeps the aspect is no turn
  landscape_ = now;
  g_._onRotate(now ? "landscapeRight" : "portrait");
}

void Glasswing::SetAllowedOrientations(std::vector<std::string> orientations) {
  allowedOrientations = std::move(orientations);
}

void Glasswing::_SetScreenMetrics() {
  screenW = rt_.stage.deviceW;
  screenH = rt_.system.model == "Kindle Fire" ? rt_.stage.deviceH - 20 : rt_.stage.deviceH;
  left = top = 0;  // the content area is aligned to the screen's top-left corner
  physicalW = std::round(screenW - 2 * left);
  physicalH = std::round(screenH - 2 * top);
  right = left + physicalW;
  bottom = top + physicalH;
}

void Glasswing::_onRotate(const std::string& orientation) {
  if (std::find(allowedOrientations.begin(), allowedOrientations.end(), orientation) == allowedOrientations.end())
    return;
  _SetScreenMetrics();  // deviceW and deviceH keep their load-time values

  // Names first: a widget's hooks may add or remove widgets while we walk.
  std::vector<std::string> windows, others;
  for (const auto& [n, w] : Widgets) (w->typ == TYPE_WINDOW ? windows : others).push_back(n);
  auto live = [this](const std::string& n) -> std::shared_ptr<Widget> {
    auto it = Widgets.find(n);
    return it != Widgets.end() && it->second->alive() && it->second->Props ? it->second : nullptr;
  };
  for (const auto& n : windows) {
    auto w = live(n);
    if (!w) continue;
    _CheckProps(*w);
    if (!w->alive()) continue;
    w->_update();
    if (w->alive()) _ArrangeWidgets(*w, true);
  }
  for (const auto& n : others) {
    auto w = live(n);
    if (!w) continue;
    _CheckProps(*w);
    if (w->alive()) w->_update();
  }
  if (Fader) _createFader(false);
}

}  // namespace glasswing
