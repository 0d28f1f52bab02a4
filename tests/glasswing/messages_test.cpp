// The toolkit's console lines, exactly, at every log level.
#include "harness.h"

namespace glasswing::test {
namespace {

// One misuse of the toolkit and the exact console line it must give. The action receives the
// Glasswing object as an argument, so the table of cases captures nothing from the fixture.
struct MessageCase {
  const char* what;
  std::function<void(Glasswing&)> act;
  std::string line;
  bool bypassesLevel;  // written whatever the level
};

// The test parameter is the log level, so every TEST_P below runs once for each value listed in
// the instantiation.
class Messages : public Harness, public ::testing::WithParamInterface<int> {};

TEST_P(Messages, EachErrorLineAtEveryLevel) {
  const int level = GetParam();
  gui->SetLogLevel(level);
  // Widget B has to exist before the cases run: one takes its theme away, one asks for its name
  // again and one names it as a parent although it is not a window. Whatever its creation logs is
  // dropped by the first clear in the loop.
  gui->NewButton(Table::make({{"name", "B"}, {"theme", "theme_1"}}));
  // All cases act on the same gui, one after the other. The labels that get past the name check
  // therefore use names of their own (X, Y, C1, C2), so that no duplicate-name line takes the
  // place of the expected one.
  const std::vector<MessageCase> cases = {
      {"unknown theme", [](Glasswing& g) { g.NewButton(Table::make({{"theme", "nope"}})); },
       "!!! WIDGET ERROR: NewButton(): Invalid theme specified.", false},
      {"unknown theme, window", [](Glasswing& g) { g.NewWindow(Table::make({{"theme", "nope"}})); },
       "!!! WIDGET ERROR: NewWindow(): Invalid theme specified.", false},
      {"theme gone at completion", [](Glasswing& g) { g.Set("B", "theme", "nope"); },
       "!!! WIDGET ERROR: _CheckProps(): Unknown theme 'nope' for widget 'B'.", false},
      {"duplicate name", [](Glasswing& g) { g.NewLabel(Table::make({{"name", "B"}, {"theme", "theme_1"}})); },
       "!!! WIDGET ERROR: NewLabel(): Widget name 'B' is already in use. Try a unique one.", false},
      {"Set", [](Glasswing& g) { g.Set("ghost", "x", 1); }, "!!! WIDGET ERROR: Set(): Widget 'ghost' does not exist!", false},
      {"Get", [](Glasswing& g) { g.Get("ghost"); }, "!!! WIDGET ERROR: get(): Widget 'ghost' does not exist!", false},
      {"Show", [](Glasswing& g) { g.Show("ghost", true); }, "!!! WIDGET ERROR: show(): Widget 'ghost' does not exist!", false},
      {"Enable", [](Glasswing& g) { g.Enable("ghost", true); },
       "!!! WIDGET ERROR: Enable(): Widget 'ghost' does not exist!", false},
      {"GetShape", [](Glasswing& g) { g.GetShape("ghost"); },
       "!!! WIDGET ERROR: GetShape(): Widget 'ghost' does not exist!", false},
      {"GetDepth", [](Glasswing& g) { g.GetDepth("ghost"); },
       "!!! WIDGET ERROR: GetDepth(): Widget 'ghost' does not exist!", false},
      {"RemoveWidget", [](Glasswing& g) { g._RemoveWidget("ghost"); },
       "!!! WIDGET ERROR: RemoveWidget(): No widget named 'ghost' found!", false},
      {"LoadTheme twice", [](Glasswing& g) { g.LoadTheme("theme_1", "themes/theme_1/"); },
       "!!! WIDGET ERROR: LoadTheme(): Theme 'theme_1' already loaded!", false},
      {"SetThemeColor", [](Glasswing& g) { g.SetThemeColor("nope", Value::list({1, 0, 0})); },
       "!!! WIDGET ERROR: SetThemeColor(): Theme 'nope' does not exist!", false},
      {"SetTheme", [](Glasswing& g) { g.SetTheme("nope"); }, "!!! WIDGET ERROR: SetTheme(): Theme 'nope' does not exist!", false},
      {"UnloadTheme", [](Glasswing& g) { g.UnloadTheme("nope"); },
       "!!! WIDGET ERROR: UnloadTheme(): No theme named 'nope' found!", false},
      {"invalid x", [](Glasswing& g) { g.NewLabel(Table::make({{"name", "X"}, {"theme", "theme_1"}, {"x", "middle"}})); },
       "!!! WIDGET ERROR: INVALID X-POS SPECIFIED FOR WIDGET 'X'", false},
      {"invalid y", [](Glasswing& g) { g.NewLabel(Table::make({{"name", "Y"}, {"theme", "theme_1"}, {"y", "low"}})); },
       "!!! WIDGET ERROR: INVALID Y-POS SPECIFIED FOR WIDGET 'Y'", false},
      {"can't insert: no such window",
       [](Glasswing& g) { g.NewLabel(Table::make({{"name", "C1"}, {"theme", "theme_1"}, {"parentGroup", "NOWIN"}})); },
       "!!! WIDGET ERROR: Can't insert widget C1 into specified parent.", true},
      {"can't insert: not a window",
       [](Glasswing& g) { g.NewLabel(Table::make({{"name", "C2"}, {"theme", "theme_1"}, {"parentGroup", "B"}})); },
       "!!! WIDGET ERROR: Can't insert widget C2 into specified parent.", true},
  };
  for (const auto& c : cases) {
    // Without this clear, lines from earlier cases would still be there and the emptiness check at
    // level 0 would fail.
    lines.clear();
    c.act(*gui);
    // At level 0 only the two "can't insert" cases are expected to write; at levels 1 and 2 every
    // case is.
    const bool shown = c.bypassesLevel || level >= 1;
    // Counting the line, rather than just finding it, also catches an error reported twice. Other
    // lines may stand beside it, as progress lines can at level 2.
    EXPECT_EQ(count(c.line), shown ? 1 : 0) << c.what << " at level " << level;
    // Reached only at level 0. A silenced error must leave the console quite empty, not merely
    // lack its own line.
    if (!shown) {
      EXPECT_TRUE(lines.empty()) << c.what << ": " << (lines.empty() ? "" : lines[0]);
    }
  }
}

TEST_P(Messages, ProgressLinesOnlyAtLevelTwo) {
  const int level = GetParam();
  gui->SetLogLevel(level);
  lines.clear();
  // The window comes first because B is inserted into it by name. In the same way L is created
  // before Set and removed last, since each step needs the widget to be there.
  auto w = gui->NewWindow(Table::make({{"name", "W"}, {"theme", "theme_1"}}));
  gui->NewButton(Table::make({{"name", "B"}, {"theme", "theme_1"}, {"parentGroup", "W"}}));
  gui->NewLabel(Table::make({{"name", "L"}, {"theme", "theme_1"}}));
  gui->NewBorder(Table::make({{"name", "R"}, {"theme", "theme_1"}}));
  gui->Set("L", "caption", "x");
  // Asks for the layout directly, so the "Calculating layout" line does not depend on when the
  // toolkit would do it by itself.
  w->layout();
  gui->_RemoveWidget("L");
  const char* progress[] = {
      "--> Widgets.NewWindow(): Created new window 'W'.",
      "--> Widgets: Inserted widget B to parent 'W'.",
      "--> Widgets.NewButton(): Created new button 'B'.",
      "--> Widgets: Inserted widget L into display group or stage.",
      "--> Widgets.NewLabel(): Created new label 'L'.",
      "--> Widgets.NewBorder(): Created new widget 'R'.",
      "--> Widgets.Set(): Updated properties of widget 'L'.",
      "--> Widgets: Calculating layout for window W",
      "--> Widgets: Removed widget 'L'.",
  };
  // Comparing with level == 2 tests both directions: each line must appear at level 2 and must be
  // missing at 0 and 1. The order of the lines is not checked.
  for (const char* p : progress) EXPECT_EQ(logged(p), level == 2) << p << " at level " << level;
}

// Level 0 silences ordinary errors, 1 shows errors only, and 2 adds the progress lines.
INSTANTIATE_TEST_SUITE_P(Levels, Messages, ::testing::Values(0, 1, 2));

using Banner = Harness;

TEST_F(Banner, SetLogLevelWritesTheBannerAtAnyLevelAndDevicesStayAtOne) {
  for (int level : {0, 2}) {
    lines.clear();
    gui->SetLogLevel(level);
    const std::vector<std::string> want = {"", "*** GLASSWING INITIALIZED ***",
                                           "USE SetLoglevel(1) TO SHOW GLASSWING ERRORS ONLY (DEFAULT).",
                                           "USE SetLoglevel(2) TO SHOW ALL GLASSWING MESSAGES.", ""};
    // The whole vector is compared, so the empty lines around the banner count and any additional
    // line fails the test.
    EXPECT_EQ(lines, want);
  }
  // From here on the gui runs on a runtime made as a device. Asking for level 2 there still gives
  // errors but no progress lines, which the last two checks show as a pair.
  makeRuntime(480, 860, "device");
  gui->SetLogLevel(2);
  // Drops the banner that SetLogLevel has just written.
  lines.clear();
  gui->NewLabel(Table::make({{"name", "L"}, {"theme", "theme_1"}}));
  gui->Show("ghost", true);
  EXPECT_FALSE(logged("--> Widgets.NewLabel(): Created new label 'L'."));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: show(): Widget 'ghost' does not exist!"));
}

}  // namespace
}  // namespace glasswing::test
