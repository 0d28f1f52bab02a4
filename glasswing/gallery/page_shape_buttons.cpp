// Shape, square and drag buttons: a segmented toggle, a launch button with shine, arrows
// and a map picture; a toolbar of square toggles; two knobs that set numbers by dragging.
#include <string>

#include "glasswing/core/window.h"
#include "glasswing/gallery/gallery.h"
#include "glasswing/widgets/drag_button.h"
#include "glasswing/widgets/label.h"
#include "glasswing/widgets/shape_button.h"
#include "glasswing/widgets/square_button.h"

namespace glasswing::gallery {

namespace {

// German is chosen for exactly "de"; any other language value falls back to the English text.
const char* tr(const Glasswing& gui, const char* en, const char* de) { return gui.language == "de" ? de : en; }

// Adds the page's widgets to p.window in reading order. A widget with newLayoutLine starts a row
// and those without it follow on the same one, so moving a call also moves its widget on screen.
void build(PageContext& p) {
  Glasswing& gui = p.gui;
  const Value in = Value(p.window);
  // Shared by the three span buttons and the map picture, so a change here shows on both.
  const Value glass = Value::list({"normal", 8, 1, 0, 0, 0, 0.3, 1, 1, 1, 0.45});
  const char* spans[][2] = {{"Day", "Tag"}, {"Week", "Woche"}, {"Month", "Monat"}};
  // Three buttons of 33% make 99% of the width and so fit one row, which i == 0 opens. The common
  // toggleGroup "span" ties them together, and i == 1 makes GAL_SPAN2, "Week", the one that starts
  // pressed.
  for (int i = 0; i < 3; ++i)
    gui.NewShapeButton(Table::make({{"name", std::string("GAL_SPAN") + std::to_string(i + 1)}, {"parentGroup", in},
                                    {"width", "33%"}, {"height", 52}, {"caption", tr(gui, spans[i][0], spans[i][1])},
                                    {"textAlign", "center"}, {"fontSize", 26}, {"toggleButton", true},
                                    {"toggleGroup", "span"}, {"toggleState", i == 1}, {"border", glass},
                                    {"pressColor", Value::list({0.3, 0.6, 1, 0.5})}, {"newLayoutLine", i == 0},
                                    {"bottomMargin", 10}}));
  // Takes half of a new row. The two arrow buttons after it set no newLayoutLine, so they stand to
  // its right.
  gui.NewShapeButton(Table::make({{"name", "GAL_LAUNCH"}, {"parentGroup", in}, {"width", "50%"}, {"height", 64},
                                  {"caption", tr(gui, "Launch", "Starten")}, {"icon", 12}, {"textAlign", "center"},
                                  {"fontSize", 28}, {"newLayoutLine", true},
                                  {"border", Value::list({"normal", 10, 2, 0.1, 0.35, 0.15, 0.7, 0.55, 1, 0.6, 1})},
                                  {"pressColor", Value::list({0, 0.2, 0})}, {"shineAlpha", 0.2}, {"rightMargin", 8}}));
  gui.NewShapeButton(Table::make({{"parentGroup", in}, {"width", 64}, {"height", 64}, {"icon", 16}, {"rightMargin", 4}}));
  // Last in its row, and the one of the three that carries the bottomMargin which keeps the map
  // below at a distance.
  gui.NewShapeButton(Table::make({{"parentGroup", in}, {"width", 64}, {"height", 64}, {"icon", 17}, {"bottomMargin", 10}}));
  // A picture button: the map of Mars.
  gui.NewShapeButton(Table::make({{"name", "GAL_MAP"}, {"parentGroup", in}, {"width", 160}, {"height", 80},
                                  {"image", "gfx/planet_mars.jpg"}, {"newLayoutLine", true}, {"border", glass},
                                  {"rightMargin", 10}, {"bottomMargin", 10}}));
  // No newLayoutLine here: the label stands beside the picture, and topMargin 20 lowers it against
  // the picture's 80 units of height.
  gui.NewLabel(Table::make({{"parentGroup", in}, {"width", 250}, {"fontSize", 24}, {"topMargin", 20},
                            {"caption", tr(gui, "Picture button: Mars", "Bild-Knopf: Mars")}}));

  gui.NewLabel(Table::make({{"parentGroup", in}, {"width", "100%"}, {"fontSize", 24}, {"newLayoutLine", true},
                            {"caption", tr(gui, "Toolbar of square buttons:", "Werkzeugleiste aus Quadrat-Knöpfen:")}}));
  // Icon indices, one a tool. The loop below runs to a fixed 4, so the array and that bound must
  // change together.
  const int tools[] = {9, 15, 10, 8};
  // Names run from GAL_TOOL1 to GAL_TOOL4. The first tool opens the row and starts pressed; the
  // others start released in the same toggleGroup.
  for (int i = 0; i < 4; ++i)
    gui.NewSquareButton(Table::make({{"name", std::string("GAL_TOOL") + std::to_string(i + 1)}, {"parentGroup", in},
                                     {"icon", tools[i]}, {"iconSize", 34}, {"toggleButton", true}, {"toggleGroup", "tools"},
                                     {"toggleState", i == 0}, {"newLayoutLine", i == 0}, {"rightMargin", 8}}));
  // Has neither toggleButton nor toggleGroup, so it stays a plain button outside the "tools"
  // choice; leftMargin 24 sets it apart from them.
  gui.NewSquareButton(Table::make({{"parentGroup", in}, {"icon", 18}, {"iconSize", 34}, {"leftMargin", 24},
                                   {"bottomMargin", 14}}));

  // Knobs: the bubble opens to their left while a finger moves up or down over them.
  const Value dark = Value::list({0.08, 0.1, 0.2});
  // Both knob labels are 330 wide and both knobs have leftMargin 60, which lines the knobs up
  // under each other.
  gui.NewLabel(Table::make({{"parentGroup", in}, {"width", 330}, {"fontSize", 24}, {"newLayoutLine", true},
                            {"caption", tr(gui, "Asteroids a minute", "Asteroiden pro Minute")}}));
  // Starts at 12 in a range of 0 to 30. No step is given here, unlike the zoom knob below.
  gui.NewDragButton(Table::make({{"name", "GAL_KNOB_RATE"}, {"parentGroup", in}, {"minValue", 0}, {"maxValue", 30},
                                 {"value", 12}, {"fontSize", 20}, {"textColor", dark}, {"leftMargin", 60},
                                 {"bottomMargin", 10},
                                 {"textFormatter", Value::fn([](const Value& v) {
                                    // The cast cuts a fraction instead of rounding it: 12.7 shows
                                    // as "12/min".
                                    return std::to_string(static_cast<int>(v.num())) + "/min";
                                  })}}));
  gui.NewLabel(Table::make({{"parentGroup", in}, {"width", 330}, {"fontSize", 24}, {"newLayoutLine", true},
                            {"caption", tr(gui, "Zoom (steps of 10 %)", "Zoom (in 10-%-Schritten)")}}));
  // The start value 100 and both ends, 50 and 200, are multiples of the step of 10, so the ends
  // lie on the grid too.
  gui.NewDragButton(Table::make({{"name", "GAL_KNOB_ZOOM"}, {"parentGroup", in}, {"minValue", 50}, {"maxValue", 200},
                                 {"value", 100}, {"step", 10}, {"fontSize", 20}, {"textColor", dark}, {"leftMargin", 60},
                                 {"textFormatter", Value::fn([](const Value& v) {
                                    // Cuts to a whole number like the formatter above; the start
                                    // value shows as "100 %".
                                    return std::to_string(static_cast<int>(v.num())) + " %";
                                  })}}));
}

}  // namespace

// Hands over the page's id, its title, the usage text and build as a function pointer. No widget
// exists until that function is called with a PageContext.
Page pageShapeButtons() {
  return {"shapebuttons", "Shapes",
          "gui.NewShapeButton({caption, icon, image, border, pressColor, toggleGroup}), "
          "gui.NewSquareButton({icon, toggleButton, toggleGroup}), gui.NewDragButton({minValue, maxValue, step, "
          "textFormatter})",
          build};
}

}  // namespace glasswing::gallery
