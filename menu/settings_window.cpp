/*
 * Builds the settings window on demand and applies its controls while it is open.
 * Menu::toggleSettings() keeps no flag of its own: the window counts as open as long as the GUI
 * finds it by name. Each control passes its row number to onVolume() or onSwitch(), which change
 * the options and, where needed, the running mixer or display at once. Storing the options waits
 * for closeWindow(), which the close button, onClose and toggleSettings() share.
 */
#include "menu/settings_window.h"

#include <string>

#include "app/app.h"
#include "glasswing/core/glasswing.h"
#include "glasswing/core/window.h"
#include "glasswing/widgets/button.h"
#include "glasswing/widgets/checkbox.h"
#include "glasswing/widgets/label.h"
#include "glasswing/widgets/slider.h"
#include "menu/menu.h"
#include "menu/slider_wheel.h"
#include "scene/anim.h"

namespace menu {

using glasswing::Table;
using glasswing::Value;

namespace {

constexpr const char* kTheme = "theme_1";
constexpr const char* kSoundGroup = "GRP_SOUND";

/// Stores the options, then takes the window down with its widgets. A failed save has been
/// reported by the store; the window closes all the same.
void closeWindow(app::App& a) {
  // Without a GUI or an open window this returns before saving, so a request to close is allowed
  // at any time.
  auto win = a.GUI ? a.GUI->GetHandle(kSettingsWindowName) : nullptr;
  if (!win) return;
  a.saveOptions();
  win->destroy();
}

// row is the slider's num, 1 to 3 in the order of the captions in buildWindow(); v runs from 0 to
// 1. Other rows are ignored.
void onVolume(app::App& a, int row, double v) {
  switch (row) {
    case 1:
      a.Options.setMainVolume(v);
      a.rt.mixer.setMasterVolume(static_cast<float>(v));
      break;
    case 2:
      a.Options.setMusicVolume(v);
      // All four music channels take the full value at once; a hit already sounding is
      // therefore louder until the next hit sets its channel back to half.
      for (int ch = 1; ch <= 4; ++ch) a.rt.mixer.setVolume(ch, static_cast<float>(v));
      break;
    case 3:
      a.Options.setFxVolume(v);  // taken up by effects and loops started from now on
      break;
    default: break;
  }
}

// box follows the order of the switches array in buildWindow(). Boxes 1 and 2 only set an option
// here; 3 and 4 also change the overlay group or the status bar directly.
void onSwitch(app::App& a, int box, bool on) {
  switch (box) {
    case 1: a.Options.setShowInfo(on); break;
    case 2: a.Options.setShowAsteroids(on); break;
    case 3:
      a.Options.setShowOverlay(on);
      a.GrpOverlay->isVisible = on;
      break;
    case 4:
      a.Options.setStatusBar(on);
      a.rt.setStatusBar(on);
      break;
    default: break;
  }
}

// The window comes first because the widgets name it as their parentGroup. If it cannot be made,
// nothing else is built.
void buildWindow(app::App& a) {
  glasswing::Glasswing& gui = *a.GUI;
  const shell::Texts& T = *a.Texts;
  auto win = gui.NewWindow(Table::make({
      {"x", "center"},
      {"y", "5%"},
      {"parentGroup", Value(a.GrpWindows)},
      {"width", "75%"},  // German captions need it: "Zusätzliche Hintergrundeffekte"
      {"height", "auto"},
      {"scale", a.GUIScale},
      {"theme", kTheme},
      {"name", kSettingsWindowName},
      {"caption", T["SETTINGS"]},
      {"captionSize", a.dialogTitleSize()},
      {"textAlign", "center"},
      {"icon", 0},
      {"margin", 15},
      {"shadow", true},
      {"windowAlpha", a.winAlpha},
      {"closeButton", false},
      {"dragX", false},
      {"dragY", false},
      {"onClose", Value::fn([&a](const Value&) { closeWindow(a); })},
  }));
  if (!win) return;

  const double fontSize = a.dialogFontSize();
  // Adds the fields shared by all the window's widgets after the caller's own. It returns a table
  // made anew on each call, so no two widgets share one.
  auto common = [fontSize](std::initializer_list<std::pair<const std::string, Value>> fields) {
    auto t = Table::make(fields);
    t->set("fontSize", fontSize);
    t->set("parentGroup", kSettingsWindowName);
    t->set("theme", kTheme);
    t->set("blend", "add");
    return t;
  };

  // The theme border mixes strings and numbers, so each entry is copied by its own type and in its
  // original order.
  Value border = Value::list({});
  for (const auto& v : a.labelBorder) {
    if (v.is_string()) border.table()->push(v.get<std::string>());
    else border.table()->push(v.get<double>());
  }
  gui.NewBorder(common({{"group", kSoundGroup}, {"border", border}}));

  const char* captions[3] = {"VOLUME_MAIN", "VOLUME_MUSIC", "VOLUME_FX"};
  const double volumes[3] = {a.Options.mainVolume(), a.Options.musicVolume(), a.Options.fxVolume()};
  // Label and slider take half the width each and form one row. Captions, volumes and num all
  // follow i, so a new row has to be added to both arrays and to onVolume().
  for (int i = 1; i <= 3; ++i) {
    gui.NewLabel(common({{"group", kSoundGroup}, {"x", "0%"}, {"y", "auto"}, {"width", "50%"},
                         {"caption", T[captions[i - 1]]}, {"textAlign", "left"}, {"bottomMargin", 10}}));
    stepOnWheel(gui.NewSlider(common({
        {"group", kSoundGroup},
        {"x", "50%"},
        {"y", "auto"},
        {"width", "50%"},
        {"name", "SLD_VOLUME" + std::to_string(i)},
        {"scale", 1},
        {"vertical", false},
        {"minValue", 0},
        {"maxValue", 1},
        {"step", 0.1},
        {"value", volumes[i - 1]},
        {"reversed", false},
        {"hideBubble", true},
        {"num", i},
        {"onChange", Value::fn([&a](const Value& e) {
           // The slider's own num tells which row moved, so the same handler code serves all
           // three.
           onVolume(a, static_cast<int>(e["Props"]["num"].num()), e["value"].num());
         })},
    })));
  }

  const char* switches[4] = {"SHOW_INFO", "SHOW_ASTEROIDS", "SHOW_OVERLAYS", "SHOW_STATUSBAR"};
  const bool states[4] = {a.Options.showInfo(), a.Options.showAsteroids(), a.Options.showOverlay(),
                          a.Options.statusBar()};
  for (int i = 1; i <= 4; ++i) {
    gui.NewCheckbox(common({
        {"x", "0%"},
        {"y", "auto"},
        {"width", "100%"},
        {"caption", T[switches[i - 1]]},
        {"toggleState", states[i - 1]},
        {"textAlign", "right"},
        {"bottomMargin", 10},
        {"num", i},
        {"onRelease", Value::fn([&a](const Value& e) {
           onSwitch(a, static_cast<int>(e["Props"]["num"].num()), e["toggleState"].truthy());
         })},
    }));
  }

  gui.NewButton(common({
      {"x", "center"},
      {"y", "auto"},
      {"width", "50%"},
      {"caption", T["CLOSE"]},
      {"textAlign", "center"},
      {"bottomMargin", 10},
      {"onRelease", Value::fn([&a](const Value&) { closeWindow(a); })},
  }));

  // Runs last, once every widget with an automatic y or height is in place.
  win->layout(true);
}

}  // namespace

void Menu::toggleSettings(std::optional<bool> show) {
  auto& a = app_;
  if (!a.GUI) return;
  // The lookup by name decides what a call without an argument does: it closes the window if one
  // is found and builds a new one otherwise. With false and no window, closeWindow() simply
  // returns.
  if ((show && !*show) || a.GUI->GetHandle(kSettingsWindowName)) {
    closeWindow(a);
    return;
  }
  a.Anim->clearPlanetInfo();
  buildWindow(a);
}

}  // namespace menu
