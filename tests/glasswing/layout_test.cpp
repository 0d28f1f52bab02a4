// Geometry and the window flow layout.
#include "glasswing/core/utf8.h"
#include "harness.h"

namespace glasswing::test {
namespace {

using Layout = Harness;

// Checks computed positions and sizes against numbers worked out by hand, mostly from tables of
// cases that each build fresh widgets on a 480 × 860 stage. A `Spec` describes one label, the flow
// tests turn it into a property table inside a window, and `layout()` then places the labels in
// creation order. Expected values are whole numbers because the code rounds down. The last tests
// leave placement aside and check how captions are shortened. The cases use designated
// initialisers, which must follow the order in which the fields are declared.
struct Spec {
  Value x = "auto", y = "auto", width = 100;
  bool newLine = false, inLayout = true;
  double leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;
};
// Measured inside the window's widget area, so y 0 is directly below the title and not the top of
// the window.
struct Pos { double x, y; };
// `want` has one entry for each entry of `widgets`, in the same order.
struct FlowCase {
  const char* what;
  std::vector<Spec> widgets;
  std::vector<Pos> want;
};

TEST_F(Layout, FlowTable) {
  // The width of 400 with a margin of 15 on both sides leaves 370, from x 15 to 385. Two halves of
  // 185 end exactly there, so a third wraps to y 40, one label height down. With layout margins
  // the second label lands at 15 + 5 + 100 + 10 + 3 = 133. After a fixed x of 200 the next label
  // would span 300 to 400, beyond 385, and wraps.
  const std::vector<FlowCase> cases = {
      {"first widget sits at the margin, not below it", {{}}, {{15, 0}}},
      {"two halves fill a line exactly, the third wraps",
       {{.width = "50%"}, {.width = "50%"}, {.width = "50%"}},
       {{15, 0}, {200, 0}, {15, 40}}},
      {"newLayoutLine starts a line although there is room", {{}, {.newLine = true}}, {{15, 0}, {15, 40}}},
      {"a widget out of the layout is neither placed nor considered",
       {{}, {.x = 7, .y = 9, .inLayout = false}, {}},
       {{15, 0}, {7, 9}, {115, 0}}},
      {"layout margins", {{.leftMargin = 5, .rightMargin = 10}, {.leftMargin = 3, .topMargin = 2}}, {{20, 0}, {133, 2}}},
      {"bottom margin of the widget above a new line", {{.bottomMargin = 6}, {.newLine = true, .topMargin = 1}},
       {{15, 0}, {15, 47}}},
      {"a fixed x keeps its place, takes its y from the flow, and counts for the next",
       {{}, {.x = 200}, {}},
       {{15, 0}, {200, 0}, {15, 40}}},
      {"a spot left of an earlier widget's right edge moves past it",
       {{}, {.x = 15, .width = 50}, {.width = 50}},
       {{15, 0}, {15, 0}, {115, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case uses the window name "W" again, so the previous one has to be gone first.
    gui->RemoveAllWidgets();
    auto win = gui->NewWindow(Table::make({{"name", "W"}, {"theme", "theme_1"}, {"width", 400}, {"margin", 15}}));
    ASSERT_TRUE(win);
    std::vector<std::shared_ptr<Label>> ws;
    for (const Spec& s : c.widgets)
      ws.push_back(gui->NewLabel(Table::make({{"theme", "theme_1"},
                                              {"parentGroup", "W"},
                                              {"x", s.x},
                                              {"y", s.y},
                                              {"width", s.width},
                                              {"newLayoutLine", s.newLine},
                                              {"includeInLayout", s.inLayout},
                                              {"leftMargin", s.leftMargin},
                                              {"rightMargin", s.rightMargin},
                                              {"topMargin", s.topMargin},
                                              {"bottomMargin", s.bottomMargin}})));
    win->layout();
    for (size_t i = 0; i < ws.size(); ++i) {
      EXPECT_EQ(shapeOf(*ws[i], "x"), c.want[i].x) << "widget " << i + 1;
      EXPECT_EQ(shapeOf(*ws[i], "y"), c.want[i].y) << "widget " << i + 1;
      // The display object must agree with the stored shape, not just the shape with the table.
      EXPECT_EQ(ws[i]->x, c.want[i].x);
      EXPECT_EQ(ws[i]->parent(), win->Widgets.get());
    }
  }
}

TEST_F(Layout, AutoHeightFollowsTheLastPlacedWidgetButNotBelowTheMinimum) {
  struct Case { const char* what; double scale; Value minHeight; std::vector<Spec> widgets; double want; };
  // Before the margin of 15 is added, the content is raised to the minimum. One line gives 40 + 40
  // = 80, which becomes 3 × 40 = 120; at scale 0.5 that minimum is 120 / 0.5 = 240. In the last
  // case the final label at y 0 also gives 80, although the other one reaches down to 240 and
  // would make the window 295 high.
  const std::vector<Case> cases = {
      {"five lines: title 40 + 5 × 40 + margin", 1, Value(), {{}, {.newLine = true}, {.newLine = true},
                                                               {.newLine = true}, {.newLine = true}}, 40 + 200 + 15},
      {"short content is raised to the minimum of three frames", 1, Value(40), {{}}, 120 + 15},
      {"the minimum counts in unscaled units", 0.5, Value(), {{}}, 240 + 15},
      {"the last widget counts, not the lowest", 1, Value(), {{.y = 200}, {.y = 0}}, 120 + 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gui->RemoveAllWidgets();
    auto p = Table::make({{"name", "W"}, {"theme", "theme_1"}, {"width", 400}, {"height", "auto"},
                          {"margin", 15}, {"scale", c.scale}, {"minHeight", c.minHeight}});
    auto win = gui->NewWindow(p);
    for (const Spec& s : c.widgets)
      gui->NewLabel(Table::make({{"theme", "theme_1"}, {"parentGroup", "W"}, {"x", s.x}, {"y", s.y},
                                 {"width", s.width}, {"newLayoutLine", s.newLine}}));
    win->layout();
    EXPECT_EQ(shapeOf(*win, "h"), c.want);
  }
}

TEST_F(Layout, RepositionedLayoutKeepsABottomWindowOnTheBottomEdge) {
  auto win = gui->NewWindow(Table::make({{"name", "W"}, {"theme", "theme_1"}, {"width", 400}, {"height", "auto"},
                                         {"y", "bottom"}, {"x", "center"}}));
  // At full width every label needs a line of its own, so six labels make six lines.
  for (int i = 0; i < 6; ++i)
    gui->NewLabel(Table::make({{"theme", "theme_1"}, {"parentGroup", "W"}, {"width", "100%"}}));
  // The argument asks for repositioning too: the window has grown, so its "bottom" position must
  // be worked out again from the new height.
  win->layout(true);
  EXPECT_EQ(shapeOf(*win, "h"), 40 + 6 * 40);
  // The height is 280, so the top goes to 580; the centred x is (480 − 400) / 2 = 40.
  EXPECT_EQ(shapeOf(*win, "y"), 860 - 280);
  EXPECT_EQ(shapeOf(*win, "x"), 40);
}

TEST_F(Layout, PercentInAGroupWithoutBoundsUsesTheDeviceAndGivesTheGroupBounds) {
  // Comes first so that the group and the label are created on the new stage.
  makeRuntime(480, 1000);  // a tall screen: deviceH 1000
  auto g = engine::Group::create();
  rt->display()->insert(g);
  // The group has no bounds yet; the percentages below force some to be chosen.
  EXPECT_FALSE(gui->GetGroupBounds(g.get()));
  auto l = gui->NewLabel(Table::make({{"theme", "theme_1"}, {"parentGroup", Value(g)}, {"x", "5%"}, {"y", "50%"}}));
  EXPECT_EQ(l->parent(), g.get());
  // 5 % of 480, and below it 50 % of 1000.
  EXPECT_EQ(shapeOf(*l, "x"), 24);
  EXPECT_EQ(shapeOf(*l, "y"), 500);
  auto b = gui->GetGroupBounds(g.get());
  ASSERT_TRUE(b);
  EXPECT_EQ(*b, (std::array<double, 4>{0, 0, 480, 1000}));

  // The arguments are left, top, width and height: the centre is 100 + 200 / 2 and the bottom edge
  // 50 + 100 = 150, less the label's height of 40.
  gui->SetGroupBounds(g, 100, 50, 200, 100);
  l->setPos("center", "bottom");
  EXPECT_EQ(shapeOf(*l, "x"), 100 + 100 - shapeOf(*l, "w") / 2);
  EXPECT_EQ(shapeOf(*l, "y"), 150 - 40);
}

TEST_F(Layout, PositionWordsAndNumbersOnTheStage) {
  auto l = gui->NewLabel(Table::make({{"theme", "theme_1"}, {"width", 100}, {"x", "right"}, {"y", "center"}}));
  // 480 − 100 on the right, and (860 − 40) / 2 for the vertical centre.
  EXPECT_EQ(shapeOf(*l, "x"), 380);
  EXPECT_EQ(shapeOf(*l, "y"), 410);
  l->setPos(12.7, -3.2);
  EXPECT_EQ(shapeOf(*l, "x"), 12);
  // The negative number tells rounding down from cutting off the fraction, which would give −3.
  EXPECT_EQ(shapeOf(*l, "y"), -4);  // rounded down
  EXPECT_EQ(l->x, 12);
}

TEST_F(Layout, InvalidXWordLogsAndPlacesAtZero) {
  auto l = gui->NewLabel(Table::make({{"name", "L"}, {"theme", "theme_1"}, {"x", "middle"}, {"y", 30}}));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: INVALID X-POS SPECIFIED FOR WIDGET 'L'"));
  EXPECT_EQ(shapeOf(*l, "x"), 0);
  // The bad word is replaced in the properties by the number 0, so it is not read again as a word
  // later.
  EXPECT_EQ(l->prop("x").num(), 0);
  EXPECT_TRUE(l->prop("x").isNumber());
}

TEST_F(Layout, SizesFromPercentagesTextsScaleAndLimits) {
  struct Case { const char* what; Value width; double scale; double want; };
  // The results are rounded down: 12 % of 480 is 57.6 and gives 57, and 60 % is 288, which divided
  // by 0.85 is 338.8 and gives 338. The fixed 10 is raised to the frame size of 40.
  const Case cases[] = {
      {"a text without % is read as a percentage: 120 → 12 %", "120", 1, 57},
      {"50 % of the stage", "50%", 1, 240},
      {"a number divided by scale", 200, 0.5, 400},
      {"below the minimum (one frame)", 10, 1, 40},
      {"60 % at scale 0.85", "60%", 0.85, 338},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto l = gui->NewLabel(Table::make({{"theme", "theme_1"}, {"width", c.width}, {"scale", c.scale}}));
    EXPECT_EQ(shapeOf(*l, "w"), c.want);
    // The height is given nowhere, so it is one frame of 40 divided by the scale, such as 47 at
    // 0.85.
    EXPECT_EQ(shapeOf(*l, "h"), std::floor(40 / c.scale));
  }
}

TEST_F(Layout, AutoSizeDoesNotDriftWithRepeatedChanges) {
  auto w = gui->NewWindow(Table::make({{"name", "W"}, {"theme", "theme_1"}, {"scale", 0.85}, {"height", "auto"}}));
  const double w0 = shapeOf(*w, "w"), h0 = shapeOf(*w, "h");
  // Dividing by 0.85 leaves fractions that are rounded away; a size computed from the previous
  // rounded one would creep with each change.
  for (int i = 0; i < 5; ++i) w->set("caption", Value(i));
  EXPECT_EQ(shapeOf(*w, "w"), w0);
  EXPECT_EQ(shapeOf(*w, "h"), h0);
}

TEST_F(Layout, ParentingFailureAndZIndex) {
  auto l = gui->NewLabel(Table::make({{"name", "L"}, {"theme", "theme_1"}, {"parentGroup", "NOWIN"}}));
  ASSERT_TRUE(l);
  // A missing parent does not fail the creation: the label falls back to the stage.
  EXPECT_EQ(l->parent(), rt->display().get());
  EXPECT_TRUE(logged("!!! WIDGET ERROR: Can't insert widget L into specified parent."));
  // the next completion (the label's own auto width runs one) places it on the stage
  EXPECT_EQ(l->prop("parentGroup").object(), rt->display());
  auto win = gui->NewWindow(Table::make({{"name", "W"}, {"theme", "theme_1"}}));
  auto inner = gui->NewWindow(Table::make({{"name", "W2"}, {"theme", "theme_1"}, {"parentGroup", "W"}}));
  EXPECT_EQ(inner->parent(), rt->display().get());  // a window never goes into a window

  auto a = gui->NewLabel(Table::make({{"name", "A"}, {"theme", "theme_1"}, {"parentGroup", "W"}}));
  auto b = gui->NewLabel(Table::make({{"name", "B"}, {"theme", "theme_1"}, {"parentGroup", "W"}, {"zindex", 1}}));
  // `zindex` 1 puts the newer label in the first place, ahead of A.
  EXPECT_EQ(win->Widgets->child(1), b);
  EXPECT_EQ(b->prop("myWindow").text(), "W");
  // The name given as parent has been resolved to the window object, while `myWindow` keeps the
  // name.
  EXPECT_EQ(b->prop("parentGroup").object(), win);
}

TEST_F(Layout, WrapGadgetTextCutsWithDots) {
  auto t = engine::Text::create(rt->fonts, "A rather long caption", "", 40);
  const float full = rt->fonts.measure("", 40, t->text());
  // Text is made at twice its shown size, so the room given is compared with half the measured
  // width.
  gui->_WrapGadgetText(*t, full / 2);  // fits exactly
  EXPECT_EQ(t->text(), "A rather long caption");
  // One shown unit is two measured ones, within the 4 measured units that are tolerated.
  gui->_WrapGadgetText(*t, full / 2 - 1);  // one shown unit too wide: left whole
  EXPECT_EQ(t->text(), "A rather long caption");
  // The two calls above left the text whole, so this cut starts from the full caption.
  gui->_WrapGadgetText(*t, full / 4);
  const std::string cut = t->text();
  ASSERT_GT(cut.size(), 3u);
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
  const std::string kept = cut.substr(0, cut.size() - 3);
  EXPECT_EQ(std::string("A rather long caption").rfind(kept, 0), 0u);
  // the kept part is three bytes short of the first prefix that overflows
  const std::string full2 = "A rather long caption";
  // Finds the first prefix wider than the room of full / 2 plus the tolerance; the caption is
  // plain ASCII, so bytes and characters count alike.
  size_t n = 1;
  while (rt->fonts.measure("", 40, full2.substr(0, n)) <= full / 2 + 4) ++n;
  EXPECT_EQ(kept.size(), n - 3);
}

TEST_F(Layout, WrapGadgetTextCutsAtWholeCharacters) {
  // Two-, three- and four-byte characters: every cut point must fall between characters.
  for (const std::string caption : {"Gesamtlautstärkeäöüß", "€€€€€€€€€€€€", "🪐🪐🪐🪐🪐🪐🪐🪐"}) {
    const float full = rt->fonts.measure("", 40, caption);
    for (float room : {full / 8, full / 5, full / 3, full / 2.5f}) {
      // A new text for every width, because the cut changes the object in place.
      auto t = engine::Text::create(rt->fonts, caption, "", 40);
      gui->_WrapGadgetText(*t, room);
      const std::string cut = t->text();
      ASSERT_GT(cut.size(), 3u) << caption;
      const std::string kept = cut.substr(0, cut.size() - 3);
      EXPECT_EQ(cut.substr(cut.size() - 3), "...");
      EXPECT_EQ(caption.rfind(kept, 0), 0u);
      // the next byte of the caption begins a character
      EXPECT_NE(static_cast<unsigned char>(caption[kept.size()]) & 0xC0, 0x80) << caption << " at " << room;
      // three characters short of the first prefix that overflows
      int chars = 0, overflow = 0;
      for (const Utf8Char& c : utf8iter(caption)) {
        ++chars;
        // `pos` counts bytes from 1, so this prefix ends after the whole character: for the second
        // "€" it is 4 − 1 + 3 = 6 bytes.
        if (rt->fonts.measure("", 40, caption.substr(0, c.pos - 1 + c.ch.size())) > 2 * room + 4) {
          overflow = chars;
          break;
        }
      }
      // However narrow the room, one character stays in front of the dots.
      EXPECT_EQ(utf8len(kept), std::max(1, overflow - 3)) << caption << " at " << room;
    }
  }
}

}  // namespace
}  // namespace glasswing::test
