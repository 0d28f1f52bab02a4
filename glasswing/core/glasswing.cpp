/*
 * Keeps a registry of named GUI widgets, completes their property records and carries out changes
 * asked for by name. A new widget goes through _BeginWidget, which checks theme and name, puts it
 * on the stage, has _CheckProps fill the record and then registers it. Later changes go through
 * Set, which writes into the same record, runs _CheckProps again and then rebuilds or redraws the
 * widget. Removal empties the record and sets Props to null, which the other operations read as a
 * widget that is gone.
 */
#include "glasswing/core/glasswing.h"

#include <cmath>

#include "glasswing/core/widget.h"
#include "glasswing/core/window.h"
#include "glasswing/keyboard/input_field.h"
#include "glasswing/keyboard/keyboard.h"

namespace glasswing {

namespace {

// _CheckProps copies an entry from here only where a widget's record lacks that key, so a value
// given by the caller wins.
TablePtr makeDefaults() {
  return Table::make({
      {"alpha", 1},
      {"visible", true},
      {"x", "auto"},
      {"y", "auto"},
      {"width", "auto"},
      {"height", "auto"},
      {"scale", 1},
      {"zindex", 0},
      {"icon", 0},
      {"toggleButton", false},
      {"toggleState", false},
      {"group", ""},
      {"enabled", true},
      {"textAlign", "left"},
      {"lineSpacing", 0},
      {"border", Table::list({})},
      {"value", 0},
      {"percent", 0},
      {"minValue", 0},
      {"maxValue", 1},
      {"includeInLayout", true},
      {"newLayoutLine", false},
      {"rightMargin", 0},
      {"bottomMargin", 0},
      {"leftMargin", 0},
      {"topMargin", 0},
      {"caption", ""},
      {"slideOut", 0.92},
      {"scrollbarColor", Table::list({1, 1, 1, 1})},
      {"scrollbarBGColor", Table::list({0, 0, 0, 0.5})},
      {"gradientDirection", "left"},
      {"shadow", false},
      {"dragX", false},
      {"dragY", false},
      {"stayOnTop", false},
      {"closeButton", false},
      {"resizable", false},
      {"margin", 0},
      {"tapToFront", true},
  });
}

// The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty, because an empty string matches at every position and the loop
// would not end.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
  return s;
}

}  // namespace

// Stage is taken from the parameter because rt_ is declared after it and is not yet bound at that
// point. SetLogLevel fills `print` and `error`; calling either while it is still empty would throw
// std::bad_function_call.
Glasswing::Glasswing(engine::Runtime& rt) : Defaults(makeDefaults()), Stage(rt.display()), rt_(rt) {
  deviceW = rt.stage.deviceW;
  deviceH = rt.stage.deviceH;
  _SetScreenMetrics();
  SetLogLevel(1);
  KeyboardDefaults = makeKeyboardDefaults();
}

Glasswing::~Glasswing() {
  // Widgets hold a pointer to this module: take them all off the tree first.
  _DropTextEntry();
  // Themes stay loaded here, so the loop below still finds their sound handles.
  RemoveAllWidgets(false);
  if (Fader) rt_.remove(Fader);
  if (Highlight) rt_.remove(Highlight);
  // A handle of 0 means the sound failed to load, so there is nothing to release.
  for (auto& [name, t] : Themes)
    if (sounds_.release)
      for (int h : t->Sounds) if (h) sounds_.release(h);
}

// --- log levels ----------------------------------------------------------------------------

void Glasswing::SetLogLevel(int level) {
  if (rt_.system.environment != "simulator") level = 1;
  auto console = [this](const std::string& line) { rt_.console.print(line); };
  auto silent = [](const std::string&) {};
  // The two lambdas have different types, so one branch is cast to std::function to give the
  // conditional a common type. Level 1 silences `print` but leaves `error` on the console; level 0
  // silences both.
  print = (level == 0 || level == 1) ? std::function<void(const std::string&)>(silent) : console;
  error = level == 0 ? std::function<void(const std::string&)>(silent) : console;
  for (const char* line : {"", "*** GLASSWING INITIALIZED ***", "USE SetLoglevel(1) TO SHOW GLASSWING ERRORS ONLY (DEFAULT).",
                           "USE SetLoglevel(2) TO SHOW ALL GLASSWING MESSAGES.", ""})
    rt_.console.print(line);
}

// --- accessors -------------------------------------------------------------------------------

void Glasswing::Set(const std::string& name, const std::string& key, Value value) {
  auto it = Widgets.find(name);
  if (it == Widgets.end()) {
    error("!!! WIDGET ERROR: Set(): Widget '" + name + "' does not exist!");
    return;
  }
  // _CheckProps later refills a key that has a default: clearing "alpha" brings back 1.
  if (value.isNil() && it->second->Props) it->second->Props->erase(key);  // storing nil removes the key
  auto pairs = Table::make();
  pairs->set(key, value);
  // The key-and-value form passes the value on as the flag: a value of true also sets
  // the key on every widget of a window.
  Set(name, pairs, value);
}

void Glasswing::Set(const std::string& name, const TablePtr& pairs, Value flag) {
  auto it = Widgets.find(name);
  if (it == Widgets.end()) {
    error("!!! WIDGET ERROR: Set(): Widget '" + name + "' does not exist!");
    return;
  }
  // This shared pointer keeps the widget object valid even if a step below takes it out of the
  // registry.
  std::shared_ptr<Widget> w = it->second;
  if (!w->Props || !pairs) return;
  bool themeChanged = false;
  for (const auto& [k, v] : pairs->fields()) {
    w->Props->set(k, v);
    if (k == "theme") themeChanged = true;
  }
  _CheckProps(*w);
  if (!w->alive()) return;
  // A new theme needs the widget's parts built afresh; other properties only need a redraw.
  if (themeChanged) w->_create();
  else w->_update();
  if (flag.isTrue() && w->typ == TYPE_WINDOW) {
    auto win = std::static_pointer_cast<Window>(w);
    // Names are collected before any child is changed, so the loop below doesn't depend on the
    // child list staying as it was. Each name is looked up again, and a widget that has vanished
    // meanwhile gives an error line instead of a stale pointer.
    std::vector<std::string> names;
    for (const auto& c : win->Widgets->children())
      if (auto cw = std::dynamic_pointer_cast<Widget>(c); cw && cw->alive()) names.push_back(cw->name());
    for (const auto& n : names) Set(n, pairs, flag);
    // Children may have changed size, so the flow is computed once after all of them. The false
    // leaves the window's own position alone.
    if (win->alive()) _ArrangeWidgets(*win, false);
  }
  print("--> Widgets.Set(): Updated properties of widget '" + name + "'.");
}

// Nil keys give a copy of the record, so adding or replacing entries in it doesn't touch the
// widget. A list gives a new table with the named keys, skipping entries that aren't text; any
// other kind of key gives an empty table.
Value Glasswing::Get(const std::string& name, const Value& keys) {
  auto it = Widgets.find(name);
  if (it == Widgets.end() || !it->second->Props) {
    error("!!! WIDGET ERROR: get(): Widget '" + name + "' does not exist!");
    return {};
  }
  const TablePtr& p = it->second->Props;
  if (keys.isNil()) return Value(p->copy());
  if (keys.isText()) return p->get(keys.text());
  auto out = Table::make();
  if (auto list = keys.table())
    for (const Value& k : list->items())
      if (k.isText()) out->set(k.text(), p->get(k.text()));
  return Value(out);
}

void Glasswing::Show(const std::string& name, bool visible, Value fade) {
  auto it = Widgets.find(name);
  if (it == Widgets.end()) {
    error("!!! WIDGET ERROR: show(): Widget '" + name + "' does not exist!");
    return;
  }
  std::shared_ptr<Widget> w = it->second;
  if (!w->Props || w->isVisible == visible) return;
  // Remembers that a fade was cut short, as when a widget is hidden while still fading in. Its
  // alpha is then somewhere between 0 and its target and has to be restored if no new fade
  // follows.
  bool cancelled = false;
  if (w->FadeTrans) {
    rt_.tweens.cancel(w->FadeTrans);
    w->FadeTrans = 0;
  }
  if (w->isFading) {
    // A cancelled fade must not leave the widget half transparent for good.
    w->isFading = false;
    cancelled = true;
  }
  // A negative time means no fade. True gives 300 ms and a number is taken as milliseconds; any
  // other value leaves -1 and switches at once.
  double ms = -1;
  if (fade.isTrue()) ms = 300;
  else if (fade.isNumber()) ms = fade.num();
  if (ms < 0) {
    w->isVisible = visible;
    if (cancelled) w->alpha = w->restAlpha();
    return;
  }
  const float target = static_cast<float>(w->numProp("alpha", 1));
  // The widget has to be visible during a fade-out as well; the completion handler hides it at the
  // end.
  w->isVisible = true;
  w->alpha = visible ? 0.0f : target;
  w->isFading = true;
  // The tween's handler holds only a weak reference, so a running fade doesn't keep a removed
  // widget alive.
  std::weak_ptr<Widget> weak = w;
  engine::TweenSpec spec;
  spec.to.alpha = visible ? target : 0.0f;
  spec.time = ms;
  spec.easing = engine::Easing::Linear;
  spec.onComplete = [weak, visible] {
    auto ww = weak.lock();
    if (!ww || !ww->Props) return;
    // The alpha is read again from the record, so a change made during the fade counts. After a
    // fade-out this also puts back the full alpha while hiding the widget, since a later Show
    // without a fade only flips isVisible.
    ww->alpha = static_cast<float>(ww->numProp("alpha", 1));
    ww->isVisible = visible;
    ww->isFading = false;
    ww->FadeTrans = 0;
  };
  w->FadeTrans = rt_.tweenTo(w, std::move(spec));
}

void Glasswing::Enable(const std::string& name, bool enabled) {
  auto it = Widgets.find(name);
  if (it == Widgets.end()) {
    error("!!! WIDGET ERROR: Enable(): Widget '" + name + "' does not exist!");
    return;
  }
  Widget& w = *it->second;
  if (!w.Props) return;
  w.Props->set("enabled", enabled);
  // Recomputed after the property is stored, so that the resting alpha can reflect the new state.
  w.alpha = w.restAlpha();
}

TablePtr Glasswing::GetShape(const std::string& name) {
  auto it = Widgets.find(name);
  if (it == Widgets.end()) {
    error("!!! WIDGET ERROR: GetShape(): Widget '" + name + "' does not exist!");
    return nullptr;
  }
  return it->second->shape();
}

// Unlike the other lookups this one logs nothing, so it can be used to test whether a name exists.
std::shared_ptr<Widget> Glasswing::GetHandle(const std::string& name) {
  auto it = Widgets.find(name);
  return it == Widgets.end() ? nullptr : it->second;
}

std::optional<int> Glasswing::GetDepth(const std::string& name) {
  auto it = Widgets.find(name);
  if (it == Widgets.end()) {
    error("!!! WIDGET ERROR: GetDepth(): Widget '" + name + "' does not exist!");
    return std::nullopt;
  }
  const int d = it->second->indexInParent();
  // Positions count from 1, so 0 means the widget has no place in a parent.
  if (d == 0) return std::nullopt;
  return d;
}

// --- removal -----------------------------------------------------------------------------------

void Glasswing::_RemoveWidget(const std::string& nameIn) {
  const std::string name = nameIn;  // the argument may live in the record we are about to empty
  auto it = Widgets.find(name);
  if (it == Widgets.end()) {
    error("!!! WIDGET ERROR: RemoveWidget(): No widget named '" + name + "' found!");
    return;
  }
  // Keeps the object alive until the end of this function, after the registry has let go of it.
  std::shared_ptr<Widget> w = it->second;
  // Only an explicit boolean false makes a widget non-interactive; a missing or non-boolean value
  // counts as interactive. This must be read before the record is cleared.
  const bool interactive = !(w->Props && w->Props->get("interactive").isBool() && !w->Props->get("interactive").truthy());
  if (w->takesTouches() && interactive) w->attachTouch(false);
  // The overlay is closed while its field still has a filled record and a registry entry.
  if (Input && Input->MyObject.lock() == w) _CloseInput();
  // The record is the caller's own table, so the caller is left with an empty table too.
  if (w->Props) w->Props->clear();
  if (w->FadeTrans) rt_.tweens.cancel(w->FadeTrans);
  w->FadeTrans = 0;
  w->isFading = false;
  w->makeDraggable();
  w->_StripMethods();
  w->Props = nullptr;
  rt_.remove(w);
  Widgets.erase(name);
  print("--> Widgets: Removed widget '" + name + "'.");
}

void Glasswing::RemoveAllWidgets(bool unloadThemes) {
  if (unloadThemes) {
    std::vector<std::string> names;
    for (const auto& [n, t] : Themes) names.push_back(n);
    for (const auto& n : names) UnloadTheme(n);
  }
  // _RemoveWidget erases from the map, which would invalidate an iterator walking it, so the names
  // are copied first.
  std::vector<std::string> names;
  for (const auto& [n, w] : Widgets) names.push_back(n);
  // Removing one widget may take others with it; the check avoids an error line for those already
  // gone.
  for (const auto& n : names)
    if (Widgets.count(n)) _RemoveWidget(n);
  rt_.system.collectGarbage();
}

// --- completion ------------------------------------------------------------------------------------

void Glasswing::_CheckProps(Widget& w) {
  // The order matters: theme first, then defaults, parent and limits, and last size and position,
  // which build on these. With an unknown theme the record is left as it was.
  TablePtr P = w.Props;
  if (!P) return;
  Theme* t = theme(P->get("theme").text());
  if (!t) {
    error("!!! WIDGET ERROR: _CheckProps(): Unknown theme '" + P->get("theme").toText() + "' for widget '" +
          P->get("name").toText() + "'.");
    return;
  }
  // With a count of 3 the name is "Widget3"; if another widget holds that, "Widget3_2" is tried,
  // then "Widget3_3".
  std::string generated = "Widget" + std::to_string(widgetCount);
  if (P->get("name").absent()) {
    // A generated name never takes over an explicitly named widget's registry entry.
    for (int k = 2; Widgets.count(generated) && Widgets.at(generated).get() != &w; ++k)
      generated = "Widget" + std::to_string(widgetCount) + "_" + std::to_string(k);
  }
  // Defaults is shared, and these five entries are overwritten for each widget just before the
  // merge below. They are meaningful only during this call.
  Defaults->set("name", generated);
  Defaults->set("minWidth", P->get("minW"));
  Defaults->set("maxWidth", P->get("maxW"));
  Defaults->set("minHeight", P->get("minH"));
  Defaults->set("maxHeight", P->get("maxH"));

  // Set before the merge, so the theme's colour wins over a "color" entry in Defaults. For
  // fontSize and iconSize, looked up after the merge, an entry in Defaults wins.
  if (P->get("color").absent()) P->set("color", t->color);
  for (const auto& [k, v] : Defaults->fields())
    if (P->get(k).absent()) P->set(k, v);
  if (P->get("fontSize").absent()) P->set("fontSize", t->get("WidgetFontSize"));
  if (P->get("iconSize").absent()) {
    const char* key = (w.typ == TYPE_LIST || w.typ == TYPE_CUSTOMLIST) ? "ListIconSize"
                      : w.typ == TYPE_WINDOW                            ? "WindowIconSize"
                                                                        : "ButtonIconSize";
    P->set("iconSize", t->get(key));
  }

  // The requested parent is replaced by the actual one, which must be settled before _SetPos
  // places the widget in it.
  P->set("parentGroup", _SetWidgetParent(w, P->get("parentGroup")));

  const Value cap = P->get("caption");
  P->set("caption", replaceAll(cap.toText(), "\n", "|"));

  const double scale = P->get("scale").num(1);
  const double minW = P->get("minW").num(), minH = P->get("minH").num();
  const double maxW = P->get("maxW").num(9999), maxH = P->get("maxH").num(9999);
  // With scale 1, a minWidth of 30 under a minW of 50 is raised to 50, while 60 stays.
  if (P->get("minWidth").num() < minW) P->set("minWidth", minW * scale);
  if (P->get("minHeight").num() < minH) P->set("minHeight", minH * scale);
  // Compared with the minimum settled just above, so the minimum wins a conflict: with scale 1,
  // minWidth 50 and maxWidth 20 give a maxWidth of 50.
  if (P->get("maxWidth").num() < P->get("minWidth").num()) P->set("maxWidth", P->get("minWidth").num() * scale);
  else if (P->get("maxWidth").num() > maxW) P->set("maxWidth", maxW * scale);
  if (P->get("maxHeight").num() < P->get("minHeight").num()) P->set("maxHeight", P->get("minHeight").num() * scale);
  else if (P->get("maxHeight").num() > maxH) P->set("maxHeight", maxH * scale);

  // An existing table is kept, so a Shape handed out earlier stays the live one.
  if (!P->get("Shape").isTable()) P->set("Shape", Table::make());
  _SetSize(w);
  _SetPos(w);
}

// --- creation ---------------------------------------------------------------------------------------

Theme* Glasswing::_CheckCreateTheme(const char* ctor, const TablePtr& props) {
  // The default is written into the record, so a later change of defaultTheme alone doesn't alter
  // this widget.
  if (props->get("theme").absent()) props->set("theme", defaultTheme);
  Theme* t = theme(props->get("theme").text());
  if (!t) error(std::string("!!! WIDGET ERROR: ") + ctor + "(): Invalid theme specified.");
  return t;
}

// An absent name passes, since _CheckProps generates a free one. Other names are compared in text
// form, as the registry is keyed by strings.
bool Glasswing::_CheckCreateName(const char* ctor, const TablePtr& props) {
  const Value n = props->get("name");
  if (!n.absent() && Widgets.count(n.toText())) {
    error(std::string("!!! WIDGET ERROR: ") + ctor + "(): Widget name '" + n.toText() +
          "' is already in use. Try a unique one.");
    return false;
  }
  return true;
}

bool Glasswing::_BeginWidget(const std::shared_ptr<Widget>& w, const char* ctor, TablePtr& props, int typ,
                             double minW, double minH, double maxW, double maxH) {
  // `props` is a reference, so the calling constructor also sees the new table.
  if (!props) props = Table::make();
  // Both checks come before the counter, stage and registry are touched, so a refused widget
  // leaves no trace there.
  if (!_CheckCreateTheme(ctor, props) || !_CheckCreateName(ctor, props)) return false;
  if (props->get("name").isNumber()) props->set("name", props->get("name").toText());
  ++widgetCount;
  Stage->insert(w);  // a new widget starts on the stage, like any new display group
  w->_Bind(*this);
  w->typ = typ;
  w->Props = props;
  props->set("minW", minW);
  props->set("minH", minH);
  props->set("maxW", maxW);
  props->set("maxH", maxH);
  // Needs the four limits stored above, and must run before registration because it may supply the
  // name used as the key.
  _CheckProps(*w);
  w->_ApplyWidgetMethods();
  Widgets[w->name()] = w;
  return true;
}

std::shared_ptr<Window> Glasswing::_WindowOf(const Widget& w) const {
  const std::string win = w.prop("myWindow").text();
  if (win.empty()) return nullptr;
  auto it = Widgets.find(win);
  // The type test is what makes the static cast below valid. A name left over from a removed
  // window gives nullptr.
  if (it == Widgets.end() || it->second->typ != TYPE_WINDOW || !it->second->alive()) return nullptr;
  return std::static_pointer_cast<Window>(it->second);
}


}  // namespace glasswing
