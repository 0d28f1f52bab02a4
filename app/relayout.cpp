// Laying the content out again when the window's size changes: what start-up places by the
// screen's metrics is placed anew for the new ones, so no black band opens beyond the
// letterbox and every control sits where a window of that shape would have it. The toolkit's
// windows follow through its own resize handling.
#include "app/app.h"
#include "glasswing/core/glasswing.h"
#include "menu/menu.h"
#include "menu/settings_window.h"
#include "scene/anim.h"
#include "scene/planet_object.h"
#include "scene/space.h"

namespace app {

namespace {

// A drifting layer of two side-by-side copies of a picture, each stretched to the screen.
void restretchLayer(engine::Group& layer, float W, float H) {
  for (int i = 0; i < layer.numChildren() && i < 2; ++i) {
    auto pic = layer.child(i + 1);
    const float w = pic->width(), h = pic->height();
    if (w <= 0 || h <= 0) continue;
    pic->xScale = (pic->xScale < 0 ? -1 : 1) * W / w;
    pic->yScale = H / h;
    pic->x = static_cast<float>(i) * W;
  }
  layer.x = scene::Space::wrapLayer(layer.x, W);
}

void rescale(engine::DisplayObject& o, float fx, float fy) {
  o.xScale *= fx;
  o.yScale *= fy;
}

}  // namespace

void App::relayout() {
  const float oldW = deviceW, oldH = deviceH, oldCX = centerX, oldCY = centerY;
  computeMetrics();
  if (oldW == deviceW && oldH == deviceH) return;
  const float fx = oldW > 0 ? deviceW / oldW : 1, fy = oldH > 0 ? deviceH / oldH : 1;

  if (splash) {
    splash->x = centerX;
    splash->y = centerY;
    if (splash->numChildren() > 0) rescale(*splash->child(1), fx, fy);
    for (int i = 2; i <= splash->numChildren(); ++i) {
      splash->child(i)->x = 0.49f * deviceW;
      splash->child(i)->y = 0.49f * deviceH;
    }
  }
  // The toolkit keeps the area of a window layer from its first window: it is the new screen.
  if (GUI && GUI->GetGroupBounds(GrpWindows.get())) GUI->SetGroupBounds(GrpWindows, 0, 0, deviceW, deviceH);
  if (!Anim || Anim->justStarted) return;  // the director's first frame builds for these metrics

  // Backdrop and star field: the same pictures, stretched to the new screen.
  if (Space) {
    for (const auto& h : Space->Objects) {
      auto o = h.get();
      if (!o) continue;
      o->x = centerX;
      o->y = centerY;
      const int layers = o->isBG ? 2 : 1;
      for (int i = 1; i <= layers && i <= o->numChildren(); ++i)
        if (auto layer = std::dynamic_pointer_cast<engine::Group>(o->child(i))) restretchLayer(*layer, deviceW, deviceH);
    }
  }

  // The light overlay and its drifting mask cover the screen.
  GrpOverlay->x = centerX;
  GrpOverlay->y = centerY;
  if (GrpOverlay->mask) {
    GrpOverlay->mask->xScale = deviceW / 256;
    GrpOverlay->mask->yScale = deviceH / 256;
  }
  for (const auto& c : GrpOverlay->children()) rescale(*c, fx, fy);

  // The bodies keep their size and move with the centre (a flat body sits at a quarter
  // of the height).
  for (const auto& c : GrpPlanets->children()) {
    auto p = std::dynamic_pointer_cast<scene::PlanetObject>(c);
    c->x += centerX - oldCX;
    c->y += p && p->flat() ? 0.25f * (deviceH - oldH) : centerY - oldCY;
  }

  // The menu is built anew for the new shape, in the state it was in.
  if (Menu && Menu->GrpOrbits) {
    const bool wasOpen = Menu->open, orbits = Menu->GrpOrbits->visible;
    for (const char* name : {"SLD_1", "SLD_2", "SLD_3"})
      if (GUI && GUI->Widgets.count(name)) GUI->_RemoveWidget(name);
    for (const auto& c : std::vector(GrpMenu->children())) rt.remove(c);
    Menu->create();
    if (wasOpen) {
      Menu->open = true;
      Menu->openMenu();
    }
    if (orbits) Menu->toggleOrbitsMenu(true);
  }
  // The settings window is sized and placed by the screen's shape when it opens: it opens
  // again for the new one (closing stores the options, as always).
  if (Menu && GUI && GUI->GetHandle(menu::kSettingsWindowName)) {
    Menu->toggleSettings(false);
    if (!GUI->GetHandle(menu::kSettingsWindowName)) Menu->toggleSettings(true);
  }
}

}  // namespace app
