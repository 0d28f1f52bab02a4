/*
 * Builds a single crowded scene with two windows that show many widget kinds side by side.
 * buildGallery() puts a backdrop behind everything, loads and tints the theme, then fills the main
 * window and after it the small note window. Widgets are tied to their window by the parentGroup
 * name, so each window is created before its contents. Each window is laid out once, when its
 * contents are complete, and the info bubble is aimed only after the main window's layout. Nothing
 * is kept here between calls; later behaviour lives in the callbacks stored with the widgets.
 */
#include "glasswing/gallery/gallery_scene.h"

#include "engine/display/shapes.h"
#include "glasswing/core/window.h"
#include "glasswing/widgets/button.h"
#include "glasswing/widgets/checkbox.h"
#include "glasswing/widgets/confirm_dialog.h"
#include "glasswing/widgets/image.h"
#include "glasswing/widgets/info_bubble.h"
#include "glasswing/widgets/label.h"
#include "glasswing/widgets/slider.h"
#include "glasswing/widgets/switch.h"
#include "glasswing/widgets/progress_bar.h"

namespace glasswing::gallery {

namespace {

// A dark backdrop so the theme's light parts show as they do over the app's scene.
void backdrop(engine::Runtime& rt) {
  auto bg = engine::RectShape::create(rt.stage.deviceW, rt.stage.deviceH);
  bg->anchorX = bg->anchorY = 0;
  bg->fill = engine::Paint::linear({0.05f, 0.07f, 0.16f, 1}, {0.16f, 0.05f, 0.2f, 1}, 0);
  // Position 1 is the back of the display list, so the windows added later are drawn over it.
  rt.display()->insertAt(1, bg);
}

}  // namespace

// Returns false when the theme is not there after loading or the main window could not be made.
// The toolkit passed in must outlive the scene, because callbacks stored in the widgets keep a
// reference to it.
bool buildGallery(Glasswing& gui, const Value& tint) {
  engine::Runtime& rt = gui.runtime();
  backdrop(rt);
  gui.LoadTheme("theme_1", "themes/theme_1/");
  // Checked before the theme is selected or tinted, as the rest of the scene is built from it.
  if (!gui.theme("theme_1")) return false;
  gui.SetTheme("theme_1");
  gui.SetThemeColor("theme_1", tint);
  gui.ShowTouches(true, 256, tint);

  // The main window: draggable on both axes, gliding, with shadow, icon, caption and close button.
  // Scaled so the note window below still finds room under it on a phone screen.
  auto win = gui.NewWindow(Table::make({{"name", "WIN_GALLERY"}, {"x", "center"}, {"y", "2%"}, {"width", "90%"}, {"scale", 0.8},
                                        {"height", "auto"}, {"caption", "Glasswing"}, {"textAlign", "center"},
                                        {"margin", 15}, {"shadow", true}, {"closeButton", true}, {"icon", 1},
                                        {"dragX", true}, {"dragY", true}, {"dragArea", "auto"},
                                        {"gradientColor1", Value::list({0.2, 0.3, 0.6, 0.35})},
                                        {"gradientColor2", Value::list({0.0, 0.0, 0.0, 0.0})},
                                        {"gradientDirection", "down"}}));
  if (!win) return false;
  // The close button only calls this handler; the window stays until the handler acts. Passing
  // false as the last argument hides the window after the slide instead of destroying it, so its
  // widgets and their state survive. The cast gives null if the event's widget is not a Window,
  // and then nothing happens.
  win->Props->set("onClose", Value::fn([&gui](const Value& e) {
    if (auto w = e["Widget"].as<Window>()) w->slideOut("left", 0, false);
    (void)gui;
  }));
  const Value labelBorder = Value::list({"normal", 8, 2, 0, 0, 0, 0, 1, 1, 1, 0.35});

  // Carries the same group name as the three labels that follow, which is what ties the frame to
  // them. A label added to this block needs the same group.
  gui.NewBorder(Table::make({{"parentGroup", "WIN_GALLERY"}, {"group", "GRP_LABELS"}, {"border", labelBorder},
                             {"blend", "add"}}));
  // This label and the next take 50% each, so together they fill one row, and the 100% label after
  // them gets a row of its own.
  gui.NewLabel(Table::make({{"parentGroup", "WIN_GALLERY"}, {"group", "GRP_LABELS"}, {"width", "50%"},
                            {"caption", "Label, left"}, {"bottomMargin", 4}}));
  gui.NewLabel(Table::make({{"parentGroup", "WIN_GALLERY"}, {"group", "GRP_LABELS"}, {"width", "50%"},
                            {"caption", "with icon"}, {"icon", 2}, {"textAlign", "right"}}));
  gui.NewLabel(Table::make({{"parentGroup", "WIN_GALLERY"}, {"group", "GRP_LABELS"}, {"width", "100%"},
                            {"caption", "A centred label whose caption is far too long to fit"},
                            {"textAlign", "center"}, {"bottomMargin", 10}}));

  gui.NewButton(Table::make({{"parentGroup", "WIN_GALLERY"}, {"width", "50%"}, {"caption", "Push button"},
                             {"textAlign", "center"}, {"bottomMargin", 6}}));
  gui.NewButton(Table::make({{"parentGroup", "WIN_GALLERY"}, {"width", "50%"}, {"caption", "Icon"}, {"icon", 3},
                             {"textAlign", "center"}}));
  // Three buttons of 33% come to 99% and so fit on one row. Only the first asks for a new line; if
  // each did, they would stack. They share one toggleGroup, and only the second starts pressed.
  for (int i = 1; i <= 3; ++i)
    gui.NewButton(Table::make({{"parentGroup", "WIN_GALLERY"}, {"width", "33%"}, {"caption", "Toggle " + std::to_string(i)},
                               {"textAlign", "center"}, {"toggleButton", true}, {"toggleGroup", "gallery"},
                               {"toggleState", i == 2}, {"newLayoutLine", i == 1}, {"bottomMargin", 6}}));
  // Has enabled set to false from the start, to show the disabled look next to the working
  // buttons.
  gui.NewButton(Table::make({{"parentGroup", "WIN_GALLERY"}, {"width", "100%"}, {"caption", "Disabled (ignores touches)"},
                             {"enabled", false}, {"newLayoutLine", true}, {"bottomMargin", 10}}));

  // Starts a new line, and the checkbox after it fills the other half of the row.
  NewCheckbox(gui, Table::make({{"parentGroup", "WIN_GALLERY"}, {"width", "50%"}, {"caption", "Stars"},
                                {"textAlign", "right"}, {"toggleState", true}, {"newLayoutLine", true}}));
  NewCheckbox(gui, Table::make({{"parentGroup", "WIN_GALLERY"}, {"width", "50%"}, {"caption", "Clouds"}}));
  const char* bodies[] = {"Sun", "Io", "Mars"};
  // Laid out like the toggle buttons: index 0 (Sun) opens the row and index 1 (Io) starts
  // selected. A fourth body would need a smaller width than 33% to stay on the row.
  for (int i = 0; i < 3; ++i)
    NewRadiobutton(gui, Table::make({{"parentGroup", "WIN_GALLERY"}, {"width", "33%"}, {"caption", bodies[i]},
                                     {"textAlign", "right"}, {"toggleGroup", "gallery"}, {"toggleState", i == 1},
                                     {"newLayoutLine", i == 0}, {"bottomMargin", 10}}));
  // The start value of 4 lies on the range's own grid: it is a multiple of both the step of 1 and
  // the tick step of 2.
  NewSlider(gui, Table::make({{"parentGroup", "WIN_GALLERY"}, {"width", "100%"}, {"minValue", 0}, {"maxValue", 10},
                              {"value", 4}, {"step", 1}, {"tickStep", 2}, {"newLayoutLine", true}, {"bottomMargin", 6}}));
  // The bubble rides two frames above its knob: leave it room.
  NewSlider(gui, Table::make({{"parentGroup", "WIN_GALLERY"}, {"width", "100%"}, {"value", 0.65}, {"alwaysShowBubble", true},
                              {"textFormatter", Value::fn([](const Value& r) {
                                 // A formatter hands its result back by setting text in the table
                                 // it receives; it returns nothing. Adding 0.5 before the cast
                                 // rounds to the nearest whole percent: 0.65 gives 65, and 0.678
                                 // gives 68 where a bare cast would give 67.
                                 r.table()->set("text", std::to_string(static_cast<int>(r["value"].num() * 100 + 0.5)) + " %");
                               })},
                              {"newLayoutLine", true}, {"topMargin", 72}, {"bottomMargin", 10}}));

  // Two images of one icon, the second mirrored, and a bobbing bubble pointing at the first.
  if (Theme* t = gui.theme("theme_1")) {
    // Named because the bubble is aimed at it by that name further down; renaming it means
    // changing the position() call too.
    NewImage(gui, gui.newSprite(t->SetIcons, 14), Table::make({{"name", "GAL_IMAGE"}, {"parentGroup", "WIN_GALLERY"},
                                                              {"width", 64}, {"height", 48}, {"newLayoutLine", true},
                                                              {"bottomMargin", 8}}));
    // Gets a sprite of its own from the same icon, so flipping it leaves the first image as it
    // was. Without newLayoutLine it stays beside the first, 8 units to its right.
    NewImage(gui, gui.newSprite(t->SetIcons, 14), Table::make({{"parentGroup", "WIN_GALLERY"}, {"width", 64},
                                                              {"height", 48}, {"flipX", true}, {"leftMargin", 8}}));
  }
  // The result is kept because the bubble cannot be aimed yet: its target has no final place until
  // the window is laid out.
  auto bubble = NewInfoBubble(gui, Table::make({{"parentGroup", "WIN_GALLERY"}, {"caption", "Info bubble"}, {"icon", 7},
                                                {"position", "right"}, {"showArrow", true}, {"animation", true},
                                                {"targetDistance", 84}}));
  // The container and the widgets it folds are linked by the group name GRP_MORE, not by nesting:
  // the label and button below still name the window as their parent. A widget added without that
  // group would stay visible when the container folds.
  gui.NewContainer(Table::make({{"parentGroup", "WIN_GALLERY"}, {"group", "GRP_MORE"}, {"width", "100%"},
                                {"caption", "Container (tap to fold)"}, {"icon", 4}, {"newLayoutLine", true},
                                {"groupBorder", Value::list({"inset", 6, 2, 0, 0, 0, 0.25})}}));
  gui.NewLabel(Table::make({{"parentGroup", "WIN_GALLERY"}, {"group", "GRP_MORE"}, {"width", "100%"},
                            {"caption", "Folded away with its group"}, {"leftMargin", 10}}));
  gui.NewButton(Table::make({{"parentGroup", "WIN_GALLERY"}, {"group", "GRP_MORE"}, {"width", "60%"},
                             {"caption", "Inside the container"}, {"leftMargin", 10}, {"newLayoutLine", true},
                             {"bottomMargin", 10}}));
  // Runs after the last widget is added, because the window's automatic height and the percentage
  // widths are worked out here.
  win->layout(true);
  // Has to follow the layout; aimed earlier, the bubble would point at where the image was before
  // it was placed.
  if (bubble) bubble->position("GAL_IMAGE");

  // A small window without title, and a free border with a shadow style.
  auto note = gui.NewWindow(Table::make({{"name", "WIN_NOTE"}, {"x", "center"}, {"y", "bottom"}, {"width", "70%"},
                                         {"height", "auto"}, {"noTitle", true}, {"margin", 10}, {"windowAlpha", 0.85},
                                         {"scale", 0.85}}));
  gui.NewLabel(Table::make({{"parentGroup", "WIN_NOTE"}, {"width", "100%"}, {"caption", "Window without title, scale 0.85"},
                            {"textAlign", "center"}, {"border", Value::list({"shadow", 6, 2, 0.5})}}));
  // The bar in the caption is a paragraph break, not a visible character, so this text shows as
  // two paragraphs, the second beginning with "starts".
  gui.NewText(Table::make({{"parentGroup", "WIN_NOTE"}, {"width", "100%"}, {"textAlign", "center"}, {"fontSize", 22},
                           {"caption", "A text widget wraps its words and|starts a paragraph at every bar."}}));
  // One row only: the note window sits just below the main one.
  NewSwitch(gui, Table::make({{"parentGroup", "WIN_NOTE"}, {"width", "50%"}, {"caption", "Orbits"},
                              {"fontSize", 30}, {"toggleState", true}, {"newLayoutLine", true}}));
  // Takes the other half of the switch's row, and allowDrag lets the user change the value by
  // dragging the bar.
  NewProgBar(gui, Table::make({{"parentGroup", "WIN_NOTE"}, {"width", "50%"}, {"value", 0.62}, {"allowDrag", true},
                               {"textFormatter", Value::fn([](const Value& r) {
                                  // Cuts the fraction off instead of rounding as the slider above
                                  // does, so 0.999 shows as 99 % and 100 % appears only once the
                                  // value reaches 1.
                                  r.table()->set("text", std::to_string(static_cast<int>(r["value"].num() * 100)) + " %");
                                })}}));
  gui.NewButton(Table::make({{"parentGroup", "WIN_NOTE"}, {"width", "60%"}, {"x", "center"}, {"caption", "Ask me"},
                             {"textAlign", "center"}, {"newLayoutLine", true}, {"topMargin", 6},
                             {"onRelease", Value::fn([&gui](const Value&) {
                               // Built afresh on every release, so each dialog gets its own answer
                               // tables. The answers carry no callbacks, since this dialog only
                               // demonstrates the look and nothing depends on the choice.
                               auto answers = Table::list({Value(Table::make({{"caption", "Yes"}, {"icon", 0}})),
                                                           Value(Table::make({{"caption", "No"}, {"icon", 0}}))});
                               gui.Confirm(Table::make({{"title", "Confirm"}, {"width", "70%"},
                                                        {"caption", "One dialog at a time; any answer closes it."},
                                                        {"buttons", Value(answers)}}));
                             })}}));
  // The height is automatic here too, so the layout waits until the last widget is in; anything
  // added after it would need another layout.
  note->layout(true);
  return true;
}

}  // namespace glasswing::gallery
