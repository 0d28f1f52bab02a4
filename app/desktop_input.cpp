/*
 * Turns key events of the runtime into actions on the app. The constructor registers onKey and the
 * destructor removes it by the stored id, so the App has to outlive this object. onKey answers
 * true only for a key it acted on, and "back" takes its answer from closeTopmost, which closes one
 * thing per call.
 */
#include "app/desktop_input.h"

#include "app/app.h"
#include "glasswing/core/glasswing.h"
#include "glasswing/core/widget.h"
#include "menu/menu.h"
#include "menu/settings_window.h"
#include "scene/anim.h"
#include "scene/planet_maker.h"

namespace app {

DesktopInput::DesktopInput(App& app) : app_(app) {
  listener_ = app_.rt.input.addKeyListener([this](const engine::KeyEvent& e) { return onKey(e); });
}

DesktopInput::~DesktopInput() { app_.rt.input.removeKeyListener(listener_); }

bool DesktopInput::closeTopmost() {
  auto& a = app_;
  if (a.GUI && a.GUI->confirmOpen) {
    // The open dialog (exit question or notice) goes unanswered, as its Cancel would.
    for (const auto& [name, widget] : a.GUI->Widgets) {
      // The prefix test finds a dialog whatever follows "AlertWin" in its name. The function
      // returns right after destroy(), so the loop does not go on over Widgets once a widget has
      // been destroyed.
      if (name.rfind("AlertWin", 0) == 0 && widget && widget->alive()) {
        a.GUI->confirmOpen = false;
        widget->destroy();
        return true;
      }
    }
    // The flag was set but no live dialog was found: it is cleared, and the search goes on to what
    // lies below.
    a.GUI->confirmOpen = false;
  }
  if (!a.Menu) return false;
  if (a.GUI && a.GUI->GetHandle(menu::kSettingsWindowName)) {
    a.Menu->toggleSettings(false);
    return true;
  }
  if (a.Menu->GrpOrbits && a.Menu->GrpOrbits->visible) {
    a.Menu->toggleOrbitsMenu(false);
    return true;
  }
  if (a.Menu->open) {
    a.Menu->open = false;
    a.Menu->closeMenu();
    return true;
  }
  return false;
}

bool DesktopInput::onKey(const engine::KeyEvent& e) {
  if (e.phase != engine::KeyPhase::Down || app_.textFieldHasKeyboard()) return false;
  auto& a = app_;
  const std::string& k = e.keyName;
  if (k == "back") return closeTopmost();  // the desktop's Escape
  if (k == "f11" || k == "alt+return" || k == "alt+keypad enter") {
    // Without a fullscreen handler the key counts as unused.
    if (!a.rt.system.toggleFullscreen) return false;
    a.rt.system.toggleFullscreen();
    return true;
  }
  if (k == "ctrl+q" || k == "q") {
    a.rt.system.requestExit();
    return true;
  }
  if (k == "left" || k == "right") {
    // Only once the scene stands, and not behind a dialog.
    if (!a.Anim || a.Anim->justStarted || !a.PlanetMaker || (a.GUI && a.GUI->numModals > 0)) return false;
    if (k == "left") a.PlanetMaker->removePrev();
    else a.PlanetMaker->removeNext();
    return true;
  }
  return false;
}

}  // namespace app
