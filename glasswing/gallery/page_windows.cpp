// Windows, borders, labels, containers and texts: how a settings panel is put together.
#include "glasswing/gallery/gallery.h"
#include "glasswing/core/window.h"

namespace glasswing::gallery {

namespace {

// Fills the page's own window first and then opens a second one. The group names tie widgets
// together: GRP_LABELS for the labels within one border, GRP_MORE for the container and its two
// texts.
void build(PageContext& p) {
  Glasswing& gui = p.gui;
  const Value in = Value(p.window);
  // Used once, for the border the whole label group shares; the labels themselves set none.
  const Value labelBorder = Value::list({"normal", 8, 2, 0, 0, 0, 0, 1, 1, 1, 0.35});
  gui.NewBorder(Table::make({{"parentGroup", in}, {"group", "GRP_LABELS"}, {"border", labelBorder}, {"blend", "add"}}));
  // Two labels of 50% fill one row between them; the third, at 100%, needs a row to itself.
  gui.NewLabel(Table::make({{"parentGroup", in}, {"group", "GRP_LABELS"}, {"width", "50%"}, {"caption", "Label"},
                            {"bottomMargin", 4}}));
  gui.NewLabel(Table::make({{"parentGroup", in}, {"group", "GRP_LABELS"}, {"width", "50%"}, {"caption", "Icon"},
                            {"icon", 2}, {"textAlign", "right"}}));
  gui.NewLabel(Table::make({{"parentGroup", in}, {"group", "GRP_LABELS"}, {"width", "100%"},
                            {"caption", "Labels share one border"}, {"textAlign", "center"},
                            {"bottomMargin", 12}}));

  // Carries the same group as the two texts after it, which is what makes them its contents. A
  // widget added with another group would not belong to it.
  gui.NewContainer(Table::make({{"parentGroup", in}, {"group", "GRP_MORE"}, {"width", "100%"},
                                {"caption", "Tap to fold"}, {"icon", 4}, {"newLayoutLine", true},
                                {"groupBorder", Value::list({"inset", 6, 2, 0, 0, 0, 0.25})}}));
  gui.NewText(Table::make({{"parentGroup", in}, {"group", "GRP_MORE"}, {"width", "100%"}, {"fontSize", 24},
                           {"caption", "A text widget wraps its words to the width it is given.|A bar starts a "
                                       "new paragraph."},
                           {"leftMargin", 10}, {"rightMargin", 10}}));
  gui.NewTextSimple(Table::make({{"parentGroup", in}, {"group", "GRP_MORE"}, {"width", "100%"}, {"fontSize", 24},
                                 {"caption", "Simple text: one line, as it comes"}, {"leftMargin", 10},
                                 {"bottomMargin", 12}, {"newLayoutLine", true}}));

  // A second window without a title: it drags on both axes and glides when flung.
  auto note = gui.NewWindow(Table::make({{"name", "GAL_FLOAT"}, {"x", "center"}, {"y", "62%"}, {"width", "80%"},
                                         {"height", "auto"}, {"noTitle", true}, {"margin", 10}, {"windowAlpha", 0.85},
                                         {"dragX", true}, {"dragY", true}, {"dragArea", "auto"}}));
  // The page's own window is complete by now, so without the second window the page just ends
  // here. Going on would add widgets to a parent that does not exist and call layout() on null.
  if (!note) return;
  // Names its parent by the text "GAL_FLOAT", where the widgets above pass the window itself as a
  // value. The name here must match the one given to NewWindow.
  gui.NewLabel(Table::make({{"parentGroup", "GAL_FLOAT"}, {"width", "100%"}, {"caption", "Drag this window"},
                            {"textAlign", "center"}, {"border", Value::list({"shadow", 6, 2, 0.5})}}));
  gui.NewText(Table::make({{"parentGroup", "GAL_FLOAT"}, {"width", "100%"}, {"fontSize", 22}, {"textAlign", "center"},
                           {"caption", "No title bar; fling it and it glides."}, {"newLayoutLine", true},
                           {"topMargin", 6}}));
  // Comes after both widgets are in: the window's height is "auto" and depends on what it holds.
  note->layout(true);
}

}  // namespace

// The usage text is for display; build does the work when the page is opened with a context.
Page pageWindows() {
  return {"windows", "Windows",
          "gui.NewWindow, NewBorder, NewLabel, NewContainer, NewText and NewTextSimple ({parentGroup = window, "
          "group, width = \"50%\", caption, icon})",
          build};
}

}  // namespace glasswing::gallery
