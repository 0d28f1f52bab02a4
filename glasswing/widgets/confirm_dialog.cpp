// The confirmation dialog: window, message text and answer buttons in one call.
#include "glasswing/widgets/confirm_dialog.h"

#include <cstdio>

#include "glasswing/core/window.h"
#include "glasswing/widgets/button.h"
#include "glasswing/widgets/text.h"

namespace glasswing {

namespace {

// "50%", "33.333333333333%": the share of one button in a row of n.
std::string shareOf(int n) {
  // 100.0 keeps the division fractional; n is at least 1 here, and the 16 characters for n = 3 fit
  // the buffer easily.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.14g%%", 100.0 / n);
  return buf;
}

// Only nil gives way to the default: a margin of 0 given by the application is kept.
Value orDefault(const TablePtr& d, const char* key, Value otherwise) {
  const Value v = d->get(key);
  return v.isNil() ? otherwise : v;
}

}  // namespace

// Builds the window first, then the message and the buttons as its children, and lays them out at
// the end. Returns the window, false while another dialog is open, or nil when the theme, the
// buttons or the window fail.
Value Glasswing::Confirm(TablePtr desc) {
  if (confirmOpen) return Value(false);
  if (!desc) desc = Table::make();
  // Written into the caller's table, so that window, message and buttons below all read the same
  // theme from it.
  if (desc->get("theme").absent()) desc->set("theme", defaultTheme);
  Theme* t = theme(desc->get("theme").text());
  if (!t) {
    error("!!! Widgets.Alert(): Specified theme does not exist.");
    return {};
  }
  // A missing list, or a value that is no table, counts as no buttons.
  const TablePtr buttons = desc->get("buttons").table();
  const int n = buttons ? buttons->size() : 0;
  if (n < 1) {
    // A dialog nobody can answer would stay modal for good.
    error("!!! Widgets.Alert(): No buttons specified.");
    return {};
  }
  // Set before anything is built, so a second call during the building is turned away; the failure
  // path below has to take it back.
  confirmOpen = true;
  _CloseInput();

  // The counter is read before it is raised: at 7 the default name is "AlertWin7", and the counter
  // moves on even when a name was given.
  const std::string name = desc->get("name").absent() ? "AlertWin" + std::to_string(widgetCount) : desc->get("name").toText();
  ++widgetCount;

  auto winProps = Table::make({
      {"name", name},
      {"x", "center"},
      {"y", orDefault(desc, "y", "center")},
      // A third of a portrait screen cannot hold two answers side by side: there the
      // default is most of the width.
      {"width", orDefault(desc, "width", screenW < screenH ? "80%" : "35%")},
      {"minHeight", 40},
      {"height", orDefault(desc, "height", "auto")},
      {"theme", desc->get("theme")},
      {"caption", orDefault(desc, "title", "ALERT")},
      {"noTitle", desc->get("noTitle").isTrue()},
      {"textAlign", "center"},
      {"fadeInTime", desc->get("fadeInTime")},
      {"alpha", orDefault(desc, "alpha", 1)},
      {"scale", orDefault(desc, "scale", 1)},
      {"icon", orDefault(desc, "icon", 0)},
      {"margin", orDefault(desc, "margin", 8)},
      {"shadow", !(desc->get("shadow").isBool() && !desc->get("shadow").truthy())},
      {"dragX", desc->get("dragX").isTrue()},
      {"dragY", desc->get("dragY").isTrue()},
      {"closeButton", desc->get("closeButton").isTrue()},
      {"onClose", desc->get("onClose")},
      {"blend", desc->get("blend")},
      {"modal", true},
      {"captionSize", desc->get("titleSize")},
      {"gradientColor1", desc->get("gradientColor1")},
      {"gradientColor2", desc->get("gradientColor2")},
  });
  auto win = NewWindow(winProps);
  if (!win) {
    confirmOpen = false;  // the window's own error is logged; nothing is open
    return {};
  }

  NewText(Table::make({{"parentGroup", Value(win)},
                       {"x", "center"},
                       {"y", "auto"},
                       {"width", "100%"},
                       {"height", "auto"},
                       {"textAlign", "center"},
                       {"caption", desc->get("caption")},
                       {"fontSize", desc->get("fontSize")},
                       {"theme", desc->get("theme")}}));

  const bool single = n == 1;
  // The share counts all answers, not those of one row: four buttons get 25% each even when
  // newLine splits them into two rows, unless an entry brings its own width.
  const Value width = single ? Value("75%") : Value(shareOf(n));
  const Value bx = single ? Value("center") : Value("auto");
  Value by = "auto";
  if (!(win->prop("height").isText() && win->prop("height").text() == "auto")) {
    const double F = t->num("widgetFrameSize");
    // In a window of fixed height the buttons are placed from its lower edge: with h 300, F 40 and
    // margin 8 they sit at 212, or at 252 without a title bar.
    double yy = win->shape()->get("h").num() - 2 * F - win->numProp("margin");
    if (win->prop("noTitle").isTrue()) yy += F;
    by = yy;
  }

  // The release callback belongs to a button inside the window; a strong pointer in it would let
  // the window keep itself alive.
  std::weak_ptr<Window> weakWin = win;
  for (int i = 1; i <= n; ++i) {
    const Value entry = buttons->at(i);
    // Each button's closure has its own copy of i but shares desc, so the handlers and customData
    // are looked up when the event comes, not when the dialog is made.
    auto wrap = [this, desc, i](const Value& ev, const char* key) {
      if (auto rec = ev.table()) {
        rec->set("button", i);
        rec->set("customData", desc->get("customData"));
      }
      desc->get(key)(ev);
    };
    auto onPress = Value::fn([wrap](const Value& ev) { wrap(ev, "onPress"); });
    auto onRelease = Value::fn([this, wrap, weakWin](const Value& ev) {
      // The application's handler runs while confirmOpen is still true, so a Confirm called from
      // inside it returns false. The window goes last, after the handler is done with it.
      wrap(ev, "onRelease");
      confirmOpen = false;
      if (auto w = weakWin.lock()) w->destroy();
    });
    NewButton(Table::make({{"parentGroup", Value(win)},
                           {"x", bx},
                           {"y", by},
                           {"width", entry["width"].isNil() ? width : entry["width"]},
                           {"textAlign", "center"},
                           {"theme", desc->get("theme")},
                           {"caption", entry["caption"]},
                           {"icon", entry["icon"]},
                           {"blend", entry["blend"]},
                           // a row after the first keeps a gap, or the rows' frames touch
                           {"topMargin", i == 1 || entry["newLine"].isTrue() ? 10 : 0},
                           {"fontSize", desc->get("fontSize")},
                           {"newLayoutLine", i == 1 || entry["newLine"].isTrue()},
                           {"includeInLayout", true},
                           {"customData", desc->get("customData")},
                           {"button", i},
                           {"onPress", onPress},
                           {"onRelease", onRelease}}));
  }
  // Runs once all the children exist, since the rows depend on every button's width and
  // newLayoutLine.
  win->layout(true);
  _PlayThemeSound(t, t->get("ConfirmSound"));
  print("--> Widgets.Confirm(): Created dialog window with " + std::to_string(n) + " buttons.");
  return Value(win);
}

}  // namespace glasswing
