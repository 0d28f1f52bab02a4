/*
 * Shows one page at a time above a fixed page turner and can dump the result as JSON. build() sets
 * up the theme and the turner, records the widget names present at that point in chrome_, and only
 * then shows page 0. From there each turn goes through show(), which removes every widget not in
 * chrome_, opens a fresh page window under the same name and lets the page's own function fill it.
 * state() reads the toolkit's widget table, so it reports the turner as well as the page.
 */
#include "glasswing/gallery/gallery.h"

#include <algorithm>
#include <vector>

#include "engine/display/shapes.h"
#include "glasswing/core/widget.h"
#include "glasswing/core/window.h"
#include "glasswing/widgets/button.h"
#include "glasswing/widgets/text.h"

namespace glasswing::gallery {

namespace {

// Reused for every page, so the old window has to be gone before show() opens the next one. It
// must stay out of chrome_, or removePage() would keep it.
constexpr const char* kPageWindow = "GAL_PAGE";
constexpr float kGap = 6;
constexpr float kTitleRoom = 18;

// A dark backdrop so the theme's light parts show as they do over the app's scene.
void backdrop(engine::Runtime& rt) {
  auto bg = engine::RectShape::create(rt.stage.deviceW, rt.stage.deviceH);
  bg->anchorX = bg->anchorY = 0;
  bg->fill = engine::Paint::linear({0.05f, 0.07f, 0.16f, 1}, {0.16f, 0.05f, 0.2f, 1}, 0);
  // Child positions count from 1, so this puts the backdrop at the back, behind whatever is added
  // later.
  rt.display()->insertAt(1, bg);
}

// Keeps booleans and numbers typed in the JSON; whatever is neither is written as its text.
nlohmann::json scalar(const Value& v) {
  if (v.isBool()) return v.isTrue();
  if (v.isNumber()) return v.num();
  return v.toText();
}

}  // namespace

// Compares the whole id, case included, and returns the first match. Check for -1 before passing
// the result to show(), which would wrap it round to the last page.
int Gallery::find(const std::string& id) {
  const auto& all = pages();
  for (size_t i = 0; i < all.size(); ++i)
    if (id == all[i].id) return static_cast<int>(i);
  return -1;
}

bool Gallery::build(const Value& tint) {
  backdrop(gui_.runtime());
  gui_.LoadTheme("theme_1", "themes/theme_1/");
  // The load is judged by looking the theme up afterwards; the calls below all need it to be
  // there.
  if (!gui_.theme("theme_1")) return false;
  gui_.SetTheme("theme_1");
  gui_.SetThemeColor("theme_1", tint);
  gui_.ShowTouches(true, 256, tint);

  // The page turner stays at the bottom while the pages change above it.
  auto nav = gui_.NewWindow(Table::make({{"name", "GAL_NAV"}, {"x", "center"}, {"y", gui_.screenH - kGap},
                                         {"width", gui_.screenW - 2 * kGap}, {"height", "auto"}, {"noTitle", true},
                                         {"margin", 8}, {"windowAlpha", 0.9}}));
  if (!nav) return false;
  gui_.NewButton(Table::make({{"name", "GAL_PREV"}, {"parentGroup", "GAL_NAV"}, {"width", "50%"}, {"caption", "Previous"},
                              {"textAlign", "center"},
                              {"onRelease", Value::fn([this](const Value&) { previous(); })}}));
  gui_.NewButton(Table::make({{"name", "GAL_NEXT"}, {"parentGroup", "GAL_NAV"}, {"width", "50%"}, {"caption", "Next"},
                              {"textAlign", "center"},
                              {"onRelease", Value::fn([this](const Value&) { next(); })}}));
  gui_.NewLabel(Table::make({{"name", "GAL_WHERE"}, {"parentGroup", "GAL_NAV"}, {"width", "100%"}, {"caption", ""},
                             {"textAlign", "center"}, {"newLayoutLine", true}, {"topMargin", 4}}));
  // The height is automatic, so it is only known after this layout. With screenH 960 and a
  // laid-out height of 100, y becomes 960 - 6 - 100 = 854, which leaves a gap of 6 below the
  // turner.
  nav->layout(true);
  // y was the bottom edge: hang the turner from it.
  nav->set("y", gui_.screenH - kGap - nav->shape()->get("h").num());
  // Must run after the turner is complete and before show(0): a name missing here is destroyed at
  // the next page turn, and a page widget recorded here would never be removed.
  for (const auto& [name, w] : gui_.Widgets) chrome_.insert(name);
  show(0);
  return true;
}

void Gallery::removePage() {
  // A dialog taken away with its page can no longer be answered.
  gui_.confirmOpen = false;
  // The names are copied first because destroying a widget changes the table being walked.
  std::vector<std::string> names;
  for (const auto& [name, w] : gui_.Widgets)
    if (!chrome_.count(name)) names.push_back(name);
  // Windows first: they take the widgets placed in them along.
  std::stable_partition(names.begin(), names.end(),
                        [this](const std::string& n) { return gui_.Widgets.at(n)->typ == TYPE_WINDOW; });
  for (const auto& n : names) {
    // Looked up again for each name, since a window destroyed earlier in this loop may have taken
    // this widget with it.
    auto it = gui_.Widgets.find(n);
    if (it != gui_.Widgets.end()) it->second->destroy();
  }
}

void Gallery::show(int index) {
  const auto& all = pages();
  if (all.empty()) return;
  const int n = static_cast<int>(all.size());
  // The remainder of a negative number is negative in C++, hence the added n. With 5 pages, -1
  // gives (-1 + 5) % 5 = 4, the last page, and 5 gives 0.
  index = ((index % n) + n) % n;
  removePage();
  current_ = index;
  const Page& page = all[static_cast<size_t>(index)];

  // The page window fills the room above the turner. With the turner at 854 its height is 854 - 6
  // - 18 = 830, so it runs from 18 to 848.
  const double navTop = gui_.GetHandle("GAL_NAV") ? gui_.GetHandle("GAL_NAV")->y : gui_.screenH;
  // The title's letters stand higher than its bar: leave them room at the top.
  auto win = gui_.NewWindow(Table::make({{"name", kPageWindow}, {"x", "center"}, {"y", kTitleRoom},
                                         {"width", gui_.screenW - 2 * kGap}, {"height", navTop - kGap - kTitleRoom},
                                         {"caption", page.title}, {"textAlign", "center"}, {"margin", 12},
                                         {"gradientColor1", Value::list({0.2, 0.3, 0.6, 0.35})},
                                         {"gradientColor2", Value::list({0.0, 0.0, 0.0, 0.0})},
                                         {"gradientDirection", "down"}}));
  if (!win) return;
  gui_.Set("GAL_WHERE", "caption", "Page " + std::to_string(index + 1) + " of " + std::to_string(n) + ": " + page.title);
  gui_.NewText(Table::make({{"name", "GAL_NOTE"}, {"parentGroup", kPageWindow}, {"width", "100%"}, {"fontSize", 20},
                            {"textAlign", "left"}, {"caption", page.note}, {"bottomMargin", 12},
                            {"textColor", Value::list({0.75, 0.85, 1.0})}}));
  // ctx ends with this call, so a page's callbacks that run later must not hold a reference to it.
  PageContext ctx{gui_, kPageWindow};
  page.build(ctx);
  // Fetched by name again rather than through win, so a page that removed its own window while
  // building is simply passed over.
  if (auto w = gui_.GetHandle(kPageWindow)) w->layout(true);
}

nlohmann::json Gallery::state() const {
  nlohmann::json j;
  const auto& all = pages();
  // Before the first show() current_ is -1, so the page and title keys are left out and index
  // reads -1.
  if (current_ >= 0) {
    j["page"] = all[static_cast<size_t>(current_)].id;
    j["title"] = all[static_cast<size_t>(current_)].title;
  }
  j["index"] = current_;
  j["count"] = all.size();
  for (const Page& p : all) j["pages"].push_back(p.id);
  nlohmann::json widgets = nlohmann::json::object();
  for (const auto& [name, w] : gui_.Widgets) {
    if (!w->alive()) continue;
    nlohmann::json e;
    e["typ"] = w->typ;
    const auto S = w->shape();
    const float W = static_cast<float>(S ? S->get("w").num() : 0), H = static_cast<float>(S ? S->get("h").num() : 0);
    // Both corners are converted, not just the origin, so the reported size includes scaling: a
    // shape 100 wide drawn at scale 0.8 gives w 80. A widget without a shape reports zero size.
    const engine::Point a = w->localToContent(0, 0), b = w->localToContent(W, H);
    e["screen"] = {{"x", a.x}, {"y", a.y}, {"w", b.x - a.x}, {"h", b.y - a.y}};
    e["visible"] = w->isVisible;
    // Tables and functions, such as colour lists and callbacks, are skipped. A widget with no
    // plain property gets no props key.
    for (const auto& [k, v] : w->Props->fields())
      if (v.isBool() || v.isNumber() || v.isText()) e["props"][k] = scalar(v);
    widgets[name] = e;
  }
  j["widgets"] = widgets;
  return j;
}

}  // namespace glasswing::gallery
