// Loading, tinting and switching themes; theme sprites.
#include <algorithm>
#include <cctype>
#include <fstream>

#include <nlohmann/json.hpp>

#include "glasswing/core/glasswing.h"
#include "glasswing/core/widget.h"
#include "glasswing/core/window.h"

namespace glasswing {

namespace {

// --- theme expressions: numbers, vw, vh, + - * / and parentheses -------------------------

struct ExprParser {
  // Recursive descent: sum() calls product(), which calls primary(), so * and / bind tighter than
  // + and -. With vh = 10, "2 + 3 * vh" gives 32. An error clears `ok` for good but does not stop
  // the parse, so the result counts only if `ok` still holds at the end.
  const std::string& s;
  double vw, vh;
  size_t i = 0;
  bool ok = true;

  void skip() { while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i; }
  double primary() {
    skip();
    // The sign belongs to the operand that follows, so "-0.4*vh" is read as (-0.4)*vh, and a sign
    // may also follow an operator, as in "2 * -3".
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
      const bool neg = s[i++] == '-';
      const double v = primary();
      return neg ? -v : v;
    }
    if (i < s.size() && s[i] == '(') {
      ++i;
      const double v = sum();
      skip();
      if (i >= s.size() || s[i] != ')') ok = false;
      else ++i;
      return v;
    }
    // compare() needs i <= s.size(), which holds because no step moves past the end. At the end of
    // the text both tests fail, strtod finds no number and `ok` is cleared.
    if (s.compare(i, 2, "vw") == 0) { i += 2; return vw; }
    if (s.compare(i, 2, "vh") == 0) { i += 2; return vh; }
    const char* start = s.c_str() + i;
    char* end = nullptr;
    const double v = std::strtod(start, &end);
    if (end == start) { ok = false; return 0; }
    i += static_cast<size_t>(end - start);
    return v;
  }
  double product() {
    // Works from left to right: "12 / 3 / 2" is 2.
    double v = primary();
    for (;;) {
      skip();
      if (i < s.size() && s[i] == '*') { ++i; v *= primary(); }
      else if (i < s.size() && s[i] == '/') { ++i; v /= primary(); }
      else return v;
    }
  }
  double sum() {
    double v = product();
    for (;;) {
      skip();
      if (i < s.size() && s[i] == '+') { ++i; v += product(); }
      else if (i < s.size() && s[i] == '-') { ++i; v -= product(); }
      else return v;
    }
  }
};

// JSON to a toolkit value; {"expr": "..."} objects are evaluated against the device.
Value fromJson(const nlohmann::json& j, double vw, double vh, bool& ok) {
  // `ok` is shared by the whole recursion and is only ever cleared, so one bad expression at any
  // depth makes LoadTheme reject the definition.
  if (j.is_null()) return {};
  if (j.is_boolean()) return Value(j.get<bool>());
  if (j.is_number()) return Value(j.get<double>());
  if (j.is_string()) return Value(j.get<std::string>());
  if (j.is_array()) {
    auto t = Table::make();
    for (const auto& e : j) t->push(fromJson(e, vw, vh, ok));
    return Value(t);
  }
  // "expr" must be the sole key; an object with further keys becomes an ordinary table. On a
  // device 400 wide vw is 4, so {"expr": "2*vw"} turns into the number 8.
  if (j.is_object() && j.size() == 1 && j.contains("expr") && j["expr"].is_string()) {
    double v = 0;
    if (!evalThemeExpression(j["expr"].get<std::string>(), vw, vh, v)) ok = false;
    return Value(v);
  }
  auto t = Table::make();
  for (auto it = j.begin(); it != j.end(); ++it) t->set(it.key(), fromJson(it.value(), vw, vh, ok));
  return Value(t);
}

// Frames are cut row by row and numbered from 1: a 512 sheet with 64 frames has 8 per row and 64
// in all, and frame 9 begins the second row. A frame size of 0 gives no frames instead of a
// division by zero, and a remainder at the right or bottom edge is left out.
SheetSet makeSheet(engine::Resources& res, const std::string& path, int sheetSize, int frameSize) {
  SheetSet set;
  set.frameSize = frameSize;
  const int perRow = frameSize > 0 ? sheetSize / frameSize : 0;
  std::vector<engine::ImageSheet::Frame> frames;
  frames.reserve(static_cast<size_t>(perRow * perRow));
  for (int r = 0; r < perRow; ++r)
    for (int c = 0; c < perRow; ++c) frames.push_back({c * frameSize, r * frameSize, frameSize, frameSize});
  set.sheet = engine::ImageSheet::create(res, path, std::move(frames));
  set.seq = engine::SpriteSequence{"all", 1, perRow * perRow, {}, 0, 0};
  return set;
}

}  // namespace

bool evalThemeExpression(const std::string& expr, double vw, double vh, double& out) {
  ExprParser p{expr, vw, vh};
  const double v = p.sum();
  p.skip();
  // The whole text must be used up: "2 vw" stops after the 2 and fails. `out` is written only on
  // success.
  if (!p.ok || p.i != expr.size()) return false;
  out = v;
  return true;
}

// Table positions start at 1. A list of three gets full opacity: {1, 0.5, 0} becomes {1, 0.5, 0,
// 1}.
engine::Color toColor(const Value& v, engine::Color otherwise) {
  auto t = v.table();
  if (!t || t->size() < 3) return otherwise;
  return {static_cast<float>(t->at(1).num()), static_cast<float>(t->at(2).num()), static_cast<float>(t->at(3).num()),
          static_cast<float>(t->size() >= 4 ? t->at(4).num(1) : 1)};
}

engine::BlendMode toBlend(const std::string& name) {
  if (name == "add") return engine::BlendMode::Add;
  if (name == "multiply") return engine::BlendMode::Multiply;
  if (name == "screen") return engine::BlendMode::Screen;
  return engine::BlendMode::Normal;
}

engine::Color Theme::colorOf(const std::string& key, engine::Color otherwise) const {
  return toColor(def->get(key), otherwise);
}

// The pointer is borrowed from Themes, so do not hold it across UnloadTheme. LoadTheme refuses a
// name already in use, which makes the first match the only one.
Theme* Glasswing::theme(const std::string& name) const {
  for (const auto& [n, t] : Themes)
    if (n == name) return t.get();
  return nullptr;
}

// The default applies only when the widget names no theme; a name that is not loaded gives null,
// not the default.
Theme* Glasswing::themeOf(const TablePtr& props) const {
  return theme(!props || props->get("theme").absent() ? defaultTheme : props->get("theme").text());
}

void Glasswing::LoadTheme(const std::string& name, const std::string& folder) {
  if (theme(name)) {
    error("!!! WIDGET ERROR: LoadTheme(): Theme '" + name + "' already loaded!");
    return;
  }
  // The definition lives beside the theme's sheets: <folder><name>.json.
  const std::string defPath = rt_.resources.path(folder + name + ".json");
  std::ifstream in(defPath, std::ios::binary);
  // With exceptions turned off, a missing file or broken JSON gives a discarded value, which is
  // not an object and so ends in the error below.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  bool ok = j.is_object();
  auto t = std::make_shared<Theme>();
  t->name = name;
  if (ok) {
    const double vw = rt_.stage.deviceW / 100.0, vh = rt_.stage.deviceH / 100.0;
    for (auto it = j.begin(); it != j.end(); ++it) t->def->set(it.key(), fromJson(it.value(), vw, vh, ok));
  }
  if (!ok) {
    // Without its definition a theme would give every widget a size of nothing.
    error("!!! WIDGET ERROR: LoadTheme(): Can't read theme definition '" + folder + name + ".json'.");
    return;
  }
  // A sound that fails to load still takes its place as 0; dropping it would shift the 1-based
  // numbers that _PlayThemeSound looks up.
  if (auto files = t->get("SoundFiles").table())
    for (const Value& f : files->items())
      t->Sounds.push_back(sounds_.load ? sounds_.load(rt_.resources.path(folder + f.toText())) : 0);
  t->Set = makeSheet(rt_.resources, folder + t->text("widgetGraphics"), static_cast<int>(t->num("widgetSheetSize")),
                     static_cast<int>(t->num("widgetFrameSize")));
  t->SetIcons = makeSheet(rt_.resources, folder + t->text("iconGraphics"), static_cast<int>(t->num("iconSheetSize")),
                          static_cast<int>(t->num("iconFrameSize")));
  t->folderPath = folder;
  t->color = Value::list({1, 1, 1, 1});
  // The theme is registered last, so a definition that fails leaves no entry behind and the same
  // name can be loaded again.
  Themes.emplace_back(name, t);
  print("--> Widgets.LoadTheme(): Loaded theme '" + name + "'.");
}

void Glasswing::UnloadTheme(const std::string& name) {
  auto it = std::find_if(Themes.begin(), Themes.end(), [&](const auto& p) { return p.first == name; });
  if (it == Themes.end()) {
    error("!!! WIDGET ERROR: UnloadTheme(): No theme named '" + name + "' found!");
    return;
  }
  Theme& t = *it->second;
  while (!t.Sounds.empty()) {
    if (sounds_.release && t.Sounds.back()) sounds_.release(t.Sounds.back());
    t.Sounds.pop_back();
  }
  t.Set = {};
  t.SetIcons = {};
  for (const char* k : {"SwitchOnColor", "SwitchRange", "WindowCaptionColor1", "WindowCaptionColor2", "WidgetTextColor",
                        "ButtonTextColor", "EmbossColorHigh", "EmbossColorLow", "BubbleTextColor",
                        "SliderTickStrokeColor", "SliderTickFillColor", "ListItemTextColor", "ListItemSelectedColor",
                        "InputTextColor", "CalendarTextColor"})
    t.def->erase(k);
  // `t` refers to the theme this entry owns and must not be used from here on.
  Themes.erase(it);
  print("--> Widgets.UnloadTheme(): Removed theme '" + name + "'.");
}

void Glasswing::SetThemeColor(const std::string& name, const Value& color, bool keepInputs) {
  Theme* t = theme(name);
  if (!t) {
    error("!!! WIDGET ERROR: SetThemeColor(): Theme '" + name + "' does not exist!");
    return;
  }
  t->color = color;
  // Works on a copy because an update may add or remove widgets, which would upset a walk over the
  // map itself. The shared pointers keep removed widgets valid until alive() has been asked.
  std::vector<std::shared_ptr<Widget>> all;
  for (const auto& [n, w] : Widgets) all.push_back(w);
  for (const auto& w : all) {
    if (!w->alive() || (keepInputs && w->typ == TYPE_INPUT)) continue;
    w->Props->set("color", color);
    w->_update();
  }
  rt_.system.collectGarbage();
}

void Glasswing::SetTheme(const std::string& name, bool applyAll, const Value& color) {
  Theme* t = theme(name);
  if (!t) {
    error("!!! WIDGET ERROR: SetTheme(): Theme '" + name + "' does not exist!");
    return;
  }
  // This takes effect even without applyAll: themeOf resolves widgets that name no theme through
  // it from now on.
  defaultTheme = name;
  if (!color.isNil()) t->color = color;
  if (!applyAll) return;
  std::vector<std::shared_ptr<Widget>> all;
  for (const auto& [n, w] : Widgets) all.push_back(w);
  for (const auto& w : all) {
    if (!w->alive()) continue;
    w->Props->set("theme", name);
    w->_create();
  }
  // A second pass, so that windows are laid out after all the widgets have been rebuilt, whatever
  // their order in the map.
  for (const auto& w : all)
    if (w->alive() && w->typ == TYPE_WINDOW) w->layout(false);
}

std::shared_ptr<engine::Sprite> Glasswing::newSprite(const SheetSet& set, int frame) {
  auto s = engine::Sprite::create(set.sheet, {set.seq});
  s->setSequence("all");
  // Theme::frame gives 0 for a missing key; such a sprite shows the first frame, as numbering
  // starts at 1.
  s->setFrame(frame > 0 ? frame : 1);
  return s;
}

}  // namespace glasswing
