// Confirmation dialogs: the default width, three answers, and the answer reported back.
#include "glasswing/gallery/gallery.h"

namespace glasswing::gallery {

namespace {

// Opens confirmation dialogs from two buttons and writes the chosen answer into a label. answers()
// turns captions into the button tables that Confirm expects, while build() creates one report
// callback and gives it to both dialogs. Control runs from a button's onRelease to Confirm, and
// from the dialog's onRelease to the label GAL_ANSWER, which is found by name.
TablePtr answers(std::initializer_list<const char*> captions) {
  auto list = Table::make();
  for (const char* c : captions) list->push(Value(Table::make({{"caption", c}, {"icon", 0}})));
  return list;
}

void build(PageContext& p) {
  Glasswing& gui = p.gui;
  const Value in = Value(p.window);
  // Shared by both dialogs, as it depends only on the caption in the event: choosing "Fast" sets
  // "Answer: Fast". It holds gui by reference, so gui must outlive the widgets that keep it.
  auto report = Value::fn([&gui](const Value& e) {
    gui.Set("GAL_ANSWER", "caption", "Answer: " + e["Props"]["caption"].toText());
  });
  gui.NewButton(Table::make({{"name", "GAL_ASK"}, {"parentGroup", in}, {"width", "100%"}, {"caption", "Quit?"},
                             {"textAlign", "center"}, {"bottomMargin", 8},
                             {"onRelease", Value::fn([&gui, report](const Value&) {
                               // Built afresh at each press; no width is given, which leaves the
                               // dialog at its default, unlike the 94% of the one below.
                               gui.Confirm(Table::make({{"title", "Quit"}, {"caption", "Leave the tour now?"},
                                                        {"buttons", Value(answers({"Cancel", "Quit"}))},
                                                        {"onRelease", report}}));
                             })}}));
  gui.NewButton(Table::make({{"name", "GAL_ASK3"}, {"parentGroup", in}, {"width", "100%"}, {"caption", "Three answers"},
                             {"textAlign", "center"}, {"newLayoutLine", true}, {"bottomMargin", 12},
                             {"onRelease", Value::fn([&gui, report](const Value&) {
                               gui.Confirm(Table::make({{"title", "Speed"}, {"width", "94%"},
                                                        {"caption", "How fast shall the planets turn?"},
                                                        {"buttons", Value(answers({"Slow", "Normal", "Fast"}))},
                                                        {"onRelease", report}}));
                             })}}));
  // May be created after the buttons, since its name is looked up only once an answer arrives.
  // Renaming it means changing report too.
  gui.NewLabel(Table::make({{"name", "GAL_ANSWER"}, {"parentGroup", in}, {"width", "100%"}, {"caption", "Answer: none"},
                            {"textAlign", "center"}, {"newLayoutLine", true}}));
}

}  // namespace

Page pageDialogs() {
  return {"dialogs", "Dialogs",
          "gui.Confirm({title, caption, buttons = {{caption, icon}}, onRelease}): the default width suits the "
          "screen",
          build};
}

}  // namespace glasswing::gallery
