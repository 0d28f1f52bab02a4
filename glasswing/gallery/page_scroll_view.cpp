// Scroll views: a star chart larger than the view, and three pages that snap.
#include <cmath>
#include <string>

#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "glasswing/gallery/gallery.h"
#include "glasswing/widgets/scroll_view.h"

namespace glasswing::gallery {

namespace {

// Shows two scroll views: a star chart that drags both ways and a strip of three pages that snaps
// sideways. starChart() and pages() each draw a complete display group, with label() making their
// texts, and build() puts each group on the stage before handing it to its view as content. The
// strip is drawn only after the window's inner width is known, because its pages must be as wide
// as the view. Its scroll callback writes the current page into a label below.
std::shared_ptr<engine::Text> label(engine::Runtime& rt, const std::string& s, const std::string& font, float size) {
  auto t = engine::Text::create(rt.fonts, s, font, size);
  t->color = {0.85f, 0.9f, 1, 1};
  return t;
}

// A chart of 1200 by 900 units: a grid, scattered stars and named points.
std::shared_ptr<engine::Group> starChart(engine::Runtime& rt, const std::string& font) {
  auto chart = engine::Group::create();
  auto sky = engine::RectShape::create(1200, 900);
  // Anchored at the top left, so the sky covers 0 to 1200 and 0 to 900, the range in which lines,
  // stars and names are placed.
  sky->anchorX = sky->anchorY = 0;
  sky->fill = engine::Paint::linear({0.02f, 0.03f, 0.1f, 1}, {0.1f, 0.04f, 0.16f, 1}, 270);
  chart->insert(sky);
  // Starts at 100 and stops before 1200, giving 11 lines and none on the chart's edges.
  for (int x = 100; x < 1200; x += 100) {
    auto l = engine::RectShape::create(1, 900);
    l->anchorX = l->anchorY = 0;
    l->x = static_cast<float>(x);
    l->fill = engine::Paint::solid({0.4f, 0.5f, 0.9f, 0.25f});
    chart->insert(l);
  }
  for (int y = 100; y < 900; y += 100) {
    auto l = engine::RectShape::create(1200, 1);
    l->anchorX = l->anchorY = 0;
    l->y = static_cast<float>(y);
    l->fill = engine::Paint::solid({0.4f, 0.5f, 0.9f, 0.25f});
    chart->insert(l);
  }
  // A fixed seed gives the same sky in every run. The unsigned arithmetic wraps by definition, and
  // the shift by 8 drops the low bits, which repeat soonest in such a generator. The first step
  // from 7 gives x = 277.
  unsigned seed = 7;
  for (int i = 0; i < 160; ++i) {
    seed = seed * 1103515245u + 12345u;
    const float x = static_cast<float>((seed >> 8) % 1200);
    seed = seed * 1103515245u + 12345u;
    const float y = static_cast<float>((seed >> 8) % 900);
    // i % 3 cycles through the sizes 1, 2 and 3.
    auto star = engine::Circle::create(1.0f + static_cast<float>(i % 3));
    star->x = x;
    star->y = y;
    chart->insert(star);
  }
  const char* names[] = {"Vega", "Deneb", "Altair", "Polaris", "Sirius", "Rigel"};
  for (int i = 0; i < 6; ++i) {
    auto t = label(rt, names[i], font, 26);
    // Each name moves 180 to the right; i % 3 steps it down by 120, and i / 3, a whole-number
    // division, lowers the second three by 60. "Sirius", i = 4, lands at x 870, y 300.
    t->x = 150.0f + 180 * i;
    t->y = 120.0f + 120 * (i % 3) + 60 * (i / 3);
    chart->insert(t);
  }
  return chart;
}

// Draws three pages side by side for a view of w by h. Page i starts at w * i, which is where
// paging by whole view widths comes to rest.
std::shared_ptr<engine::Group> pages(engine::Runtime& rt, const std::string& font, float w, float h) {
  auto strip = engine::Group::create();
  // Exactly three view widths, so that the last page lines up too.
  auto base = engine::RectShape::create(3 * w, h);
  base->anchorX = base->anchorY = 0;
  base->fill = engine::Paint::solid({0, 0, 0, 0.25f});
  strip->insert(base);
  const engine::Color colours[] = {{0.2f, 0.35f, 0.7f, 1}, {0.55f, 0.25f, 0.6f, 1}, {0.2f, 0.55f, 0.45f, 1}};
  for (int i = 0; i < 3; ++i) {
    // Each page is 16 smaller than the view and shifted by 8, leaving a rim of 8 on every side
    // without disturbing the step of w.
    auto page = engine::RoundedRect::create(w - 16, h - 16, 12);
    page->anchorX = page->anchorY = 0;
    page->x = w * i + 8;
    page->y = 8;
    page->fill = engine::Paint::solid(colours[i]);
    strip->insert(page);
    auto t = label(rt, "Page " + std::to_string(i + 1) + " of 3", font, 32);
    t->x = w * i + w / 2;
    t->y = h / 2;
    strip->insert(t);
  }
  return strip;
}

void build(PageContext& p) {
  Glasswing& gui = p.gui;
  engine::Runtime& rt = gui.runtime();
  const Theme* t = gui.theme("theme_1");
  const std::string font = t ? t->text("WidgetFont") : "";
  auto chart = starChart(rt, font);
  gui.Stage->insert(chart);
  gui.NewScrollView(Table::make({{"name", "GAL_CHART"}, {"parentGroup", Value(p.window)}, {"width", "100%"},
                                 {"height", 260}, {"content", Value(chart)}, {"dragX", true}, {"dragY", true},
                                 {"scrollbarV", "always"}, {"scrollbarH", "always"}, {"scrollbarAlpha", 0.35}, {"margin", 4},
                                 {"border", Value::list({"normal", 6, 2, 0.6, 0.7, 1, 0.6})}, {"bottomMargin", 12}}));
  auto win = gui.GetHandle(p.window);
  // The window's width less its margin on both sides, to match the view's width of 100%; 440
  // serves if the window has no handle. A wrong value here would make the pages drift from the
  // snap positions.
  const double innerW = win ? win->shape()->get("w").num() - 2 * win->numProp("margin") : 440;
  auto strip = pages(rt, font, static_cast<float>(innerW), 180);
  gui.Stage->insert(strip);
  gui.NewScrollView(Table::make({{"name", "GAL_PAGES"}, {"parentGroup", Value(p.window)}, {"width", "100%"},
                                 {"height", 180}, {"content", Value(strip)}, {"dragX", true}, {"pagingMode", true},
                                 {"newLayoutLine", true}, {"bottomMargin", 8},
                                 {"onDidScroll", Value::fn([&gui](const Value& e) {
                                   // Runs when scrolling has ended and names the label that is
                                   // created just below; its first caption, "Showing page 1",
                                   // holds until then.
                                   gui.Set("GAL_PAGE_NOW", "caption", "Showing page " + e["currPage"].toText());
                                 })}}));
  gui.NewLabel(Table::make({{"name", "GAL_PAGE_NOW"}, {"parentGroup", Value(p.window)}, {"width", "100%"},
                            {"caption", "Showing page 1"}, {"textAlign", "center"}, {"newLayoutLine", true}}));
}

}  // namespace

Page pageScrollView() {
  return {"scrollview", "Scroll views",
          "gui.NewScrollView({content = group, dragX, dragY, scrollbarV, scrollbarH}) and with pagingMode = true "
          "and onDidScroll: drag the chart, flick the pages.",
          build};
}

}  // namespace glasswing::gallery
