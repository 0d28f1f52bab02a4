// Sliders and progress bars, with formatters that answer the text they show.
#include <cmath>
#include <string>

#include "glasswing/gallery/gallery.h"

namespace glasswing::gallery {

namespace {

// Turns a fraction into a whole percentage, 0.65 into "65 %". It rounds because the product can
// fall just short: 0.29 * 100 is 28.999... in a double, and a bare cast would show 28.
std::string percent(const Value& v) { return std::to_string(static_cast<int>(std::lround(v.num() * 100))) + " %"; }

// Stacks four full-width widgets, each opening its own layout line.
void build(PageContext& p) {
  Glasswing& gui = p.gui;
  const Value in = Value(p.window);
  // Whole steps from 0 to 10 with a tick at every second one; it has no formatter, unlike GAL_ZOOM
  // below.
  gui.NewSlider(Table::make({{"name", "GAL_STEPS"}, {"parentGroup", in}, {"width", "100%"}, {"minValue", 0},
                             {"maxValue", 10}, {"value", 4}, {"step", 1}, {"tickStep", 2}, {"newLayoutLine", true},
                             {"bottomMargin", 8}}));
  // The bubble rides two frames above its knob: leave it room.
  gui.NewSlider(Table::make({{"name", "GAL_ZOOM"}, {"parentGroup", in}, {"width", "100%"}, {"value", 0.65},
                             {"alwaysShowBubble", true}, {"textFormatter", Value::fn(percent)}, {"newLayoutLine", true},
                             {"topMargin", 72}, {"bottomMargin", 16}}));
  // The formatter is the one GAL_ZOOM uses, so 0.62 reads "62 %" here.
  gui.NewProgBar(Table::make({{"name", "GAL_LOAD"}, {"parentGroup", in}, {"width", "100%"}, {"value", 0.62},
                              {"allowDrag", true}, {"textFormatter", Value::fn(percent)}, {"newLayoutLine", true},
                              {"bottomMargin", 8}}));
  // The bare form for comparison: no name, no dragging and no formatter.
  gui.NewProgBar(Table::make({{"parentGroup", in}, {"width", "100%"}, {"value", 0.3}, {"newLayoutLine", true}}));
}

}  // namespace

Page pageValues() {
  return {"values", "Values",
          "gui.NewSlider({minValue, maxValue, step, tickStep, alwaysShowBubble, textFormatter}) and "
          "gui.NewProgBar({value, allowDrag, textFormatter}); a formatter is Value::fn(value -> text)",
          build};
}

}  // namespace glasswing::gallery
