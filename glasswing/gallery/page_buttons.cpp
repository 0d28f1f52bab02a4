// Push buttons: plain, with an icon, a toggle group and a disabled one.
#include "glasswing/gallery/gallery.h"

namespace glasswing::gallery {

namespace {

// Fills the page's window with push buttons, all made from property tables and parented to that
// window. The buttons flow from left to right by their percentage widths, and newLayoutLine starts
// the next row. No callbacks are attached; pageButtons() pairs the builder with the page's id,
// title and sample text.
void build(PageContext& p) {
  Glasswing& gui = p.gui;
  const Value in = Value(p.window);
  gui.NewButton(Table::make({{"name", "GAL_PUSH"}, {"parentGroup", in}, {"width", "50%"}, {"caption", "Push"},
                             {"textAlign", "center"}, {"bottomMargin", 8}}));
  gui.NewButton(Table::make({{"parentGroup", in}, {"width", "50%"}, {"caption", "Icon"}, {"icon", 3},
                             {"textAlign", "center"}}));
  const char* speeds[] = {"Slow", "Normal", "Fast"};
  // Counts from 1 so that the names run from GAL_SPEED1 to GAL_SPEED3, hence speeds[i - 1]. The
  // shared toggleGroup ties the three together; i == 2 starts with "Normal" on, and only i == 1
  // opens a new row.
  for (int i = 1; i <= 3; ++i)
    gui.NewButton(Table::make({{"name", std::string("GAL_SPEED") + std::to_string(i)}, {"parentGroup", in},
                               {"width", "33%"}, {"caption", speeds[i - 1]}, {"textAlign", "center"},
                               {"toggleButton", true}, {"toggleGroup", "speed"}, {"toggleState", i == 2},
                               {"newLayoutLine", i == 1}, {"bottomMargin", 8}}));
  gui.NewButton(Table::make({{"parentGroup", in}, {"width", "100%"}, {"caption", "Disabled"}, {"enabled", false},
                             {"textAlign", "center"}, {"newLayoutLine", true}, {"bottomMargin", 8}}));
}

}  // namespace

Page pageButtons() {
  return {"buttons", "Buttons",
          "gui.NewButton({caption, icon, textAlign = \"center\", toggleButton = true, toggleGroup, enabled = false})",
          build};
}

}  // namespace glasswing::gallery
