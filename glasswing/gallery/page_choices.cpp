// Checkboxes, radio buttons and switches as a view's options.
#include "glasswing/gallery/gallery.h"

namespace glasswing::gallery {

namespace {

// Fills the page's window with checkboxes, a group of radio buttons and two switches, each with
// its starting state in its property table. Widths of 50% and 33% put two or three widgets on a
// row, and newLayoutLine begins the next. pageChoices() hands this builder out together with the
// page's texts.
void build(PageContext& p) {
  Glasswing& gui = p.gui;
  const Value in = Value(p.window);
  gui.NewCheckbox(Table::make({{"name", "GAL_STARS"}, {"parentGroup", in}, {"width", "50%"}, {"caption", "Stars"},
                               {"toggleState", true}, {"newLayoutLine", true}}));
  gui.NewCheckbox(Table::make({{"name", "GAL_CLOUDS"}, {"parentGroup", in}, {"width", "50%"}, {"caption", "Clouds"},
                               {"bottomMargin", 12}}));
  const char* bodies[] = {"Sun", "Io", "Mars"};
  // Here i counts from 0 while the names count from 1: i == 1 makes GAL_BODY2, "Io", the one that
  // starts selected. Only one entry of the "body" group may start on, and only the first opens the
  // row.
  for (int i = 0; i < 3; ++i)
    gui.NewRadiobutton(Table::make({{"name", std::string("GAL_BODY") + std::to_string(i + 1)}, {"parentGroup", in},
                                    {"width", "33%"}, {"caption", bodies[i]}, {"toggleGroup", "body"},
                                    {"toggleState", i == 1}, {"newLayoutLine", i == 0}, {"bottomMargin", 12}}));
  gui.NewSwitch(Table::make({{"name", "GAL_ORBITS"}, {"parentGroup", in}, {"width", "100%"}, {"caption", "Orbits"},
                             {"toggleState", true}, {"newLayoutLine", true}, {"bottomMargin", 8}}));
  gui.NewSwitch(Table::make({{"parentGroup", in}, {"width", "100%"}, {"caption", "Music"}, {"textAlign", "right"},
                             {"newLayoutLine", true}}));
}

}  // namespace

Page pageChoices() {
  return {"choices", "Choices",
          "gui.NewCheckbox, NewRadiobutton ({caption, toggleState, toggleGroup}) and NewSwitch ({caption, textAlign})",
          build};
}

}  // namespace glasswing::gallery
