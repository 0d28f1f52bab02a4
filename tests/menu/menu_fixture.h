#pragma once
// The real app on the harness, run past the splash into its first director frames, with
// helpers that touch menu elements where they are drawn.
#include <memory>
#include <string>

#include "app/app.h"
#include "glasswing/core/glasswing.h"
#include "glasswing/core/widget.h"
#include "menu/menu.h"
#include "scene/anim.h"
#include "scene/planet_maker.h"
#include "tests/harness/app_harness.h"

namespace menutest {

struct MenuApp {
  explicit MenuApp(harness::HarnessOptions o = {}) : h(std::move(o)) {
    h.start();
    while (!h.app->directorAttached() || h.app->Anim->justStarted) h.rt->step();
    h.runFor(3000);  // the first body has flown in
  }
  app::App& a() { return *h.app; }
  menu::Menu& m() { return *h.app->Menu; }

  /// Taps the middle of an object as drawn.
  void tapOn(const engine::DisplayObject& o) {
    const engine::Bounds b = o.contentBounds();
    h.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  void tapMenu() { tapOn(*m().menuButton()); }
  void tapBar(const std::string& id) { tapOn(*m().button(id)); }
  void openMenu() {
    tapMenu();
    h.runFor(400);
  }
  /// Drags a widget's knob from one point to another, as fractions of its width and height.
  void drag(const glasswing::Widget& w, float fx0, float fy0, float fx1, float fy1) {
    const auto s = w.Props->get("Shape");
    const float sw = static_cast<float>(s["w"].num()), sh = static_cast<float>(s["h"].num());
    const engine::Point p0 = w.localToContent(fx0 * sw, fy0 * sh), p1 = w.localToContent(fx1 * sw, fy1 * sh);
    h.touch(engine::TouchPhase::Began, p0.x, p0.y);
    h.runFrames(1);
    h.touch(engine::TouchPhase::Moved, (p0.x + p1.x) / 2, (p0.y + p1.y) / 2);
    h.touch(engine::TouchPhase::Moved, p1.x, p1.y);
    h.touch(engine::TouchPhase::Ended, p1.x, p1.y);
    h.runFrames(1);
  }
  void tapWidget(const glasswing::Widget& w) {
    const auto s = w.Props->get("Shape");
    const engine::Point c = w.localToContent(static_cast<float>(s["w"].num() / 2), static_cast<float>(s["h"].num() / 2));
    h.tap(c.x, c.y);
  }
  /// Lines of the info panel now in GrpInfo.
  int infoLines() const {
    int n = 0;
    for (const auto& c : h.app->GrpInfo->children()) n += c->name == "infoLine";
    return n;
  }

  harness::AppHarness h;
};

}  // namespace menutest
