// Themes: the shipped definition, loading, tinting and unloading.
#include "harness.h"

namespace glasswing::test {
namespace {

using Themes = Harness;

// Follows a theme through loading, tinting, becoming the default, unloading and loading again. The
// tests start from the harness's gui, where theme_1 is already loaded but is not the default.
// Numeric theme values are expressions in hundredths of the content size, worked out at load time,
// so expected values are written as products such as 4.75 * 8.6. Tints are checked on widgets made
// before and after a change, because the two get their colour at different moments.
TEST_F(Themes, ShippedThemeIsLoadedWithDeviceRelativeValues) {
  Theme* t = gui->theme("theme_1");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Set.sheet->frameCount(), 144);
  EXPECT_EQ(t->SetIcons.sheet->frameCount(), 36);
  EXPECT_EQ(t->Set.seq.name, "all");
  EXPECT_EQ(t->Set.seq.count, 144);
  EXPECT_TRUE(t->Sounds.empty());
  EXPECT_EQ(t->folderPath, "themes/theme_1/");
  // The tint after loading is a full list of four components, each of them 1.
  ASSERT_TRUE(t->color.isTable());
  ASSERT_EQ(t->color.table()->size(), 4);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(t->color[i].num(-1), 1) << "component " << i;
  EXPECT_EQ(toColor(t->color), (engine::Color{1, 1, 1, 1}));
  EXPECT_DOUBLE_EQ(t->num("WidgetFontSize"), 4.75 * 8.6);
  EXPECT_DOUBLE_EQ(t->num("WindowFontSize"), 6 * 8.6);
  EXPECT_DOUBLE_EQ(t->num("CloseButtonXOffset"), 0.6 * 4.8);
  EXPECT_DOUBLE_EQ(t->num("CloseButtonYOffset"), -0.4 * 8.6);
  EXPECT_EQ(t->text("WidgetFont"), "Font_handgotn");
  EXPECT_EQ(t->text("KeyboardFont"), "Font_final frontier");
  // The switch tests build on this absence: with no range set, the knob rests half a frame to each
  // side of the centre.
  EXPECT_FALSE(t->def->has("SwitchRange"));
  EXPECT_EQ(t->frame("Frame_Input_Button"), 66);
  EXPECT_EQ(t->frame("Frame_TopShadow"), 66);
  EXPECT_EQ(t->colorOf("ListItemSelectedColor"), (engine::Color{1, 0.5f, 0, 0.5f}));
  EXPECT_EQ(t->text("TextFieldCursor"), "_");
  // frame 14 lies in row 2, column 2 of the 12-a-row grid
  EXPECT_EQ(t->Set.sheet->frames[13].x, 40);
  // The vector counts from 0 and frame numbers from 1. Frame 14 is index 13, and 13 / 12 = 1 full
  // row of 40 units above it gives y = 40.
  EXPECT_EQ(t->Set.sheet->frames[13].y, 40);
  EXPECT_TRUE(gui->defaultTheme.empty());  // loading does not make a theme the default
}

TEST_F(Themes, ExpressionsFollowTheDeviceAtLoad) {
  // A new runtime loads the theme afresh, so its sizes follow the new height: 4.75 * 10.32 instead
  // of 4.75 * 8.6.
  makeRuntime(480, 1032);  // 480 × 1032 content: vh = 10.32
  EXPECT_DOUBLE_EQ(gui->theme("theme_1")->num("WidgetFontSize"), 4.75 * 10.32);
  double v = 0;
  // With vw = 4 this is -(3) * 4 / 2 = -6, which covers the leading minus, brackets and operator
  // order. The unknown name vx below makes the evaluation return false.
  EXPECT_TRUE(evalThemeExpression("-(2 + 1) * vw / 2", 4, 10, v));
  EXPECT_DOUBLE_EQ(v, -6);
  EXPECT_FALSE(evalThemeExpression("4 * vx", 4, 10, v));
}

TEST_F(Themes, ThemeColourTintsExistingAndLaterWidgets) {
  auto before = gui->NewButton(Table::make({{"theme", "theme_1"}}));
  const Value red = Value::list({1, 0, 0});
  gui->SetThemeColor("theme_1", red);
  EXPECT_EQ(before->leftCap()->tint, (engine::Color{1, 0, 0, 1}));
  auto after = gui->NewButton(Table::make({{"theme", "theme_1"}}));
  // A widget made later receives the theme colour as its own "color" property, still the
  // three-part list, while the tint gains an alpha of 1.
  EXPECT_EQ(after->prop("color"), red);
  EXPECT_EQ(after->middle()->tint, (engine::Color{1, 0, 0, 1}));
  auto win = gui->NewWindow(Table::make({{"theme", "theme_1"}}));
  EXPECT_EQ(win->part(1)->tint, (engine::Color{1, 0, 0, 1}));
}

TEST_F(Themes, SetThemeMakesTheDefaultAndCanRebuildEveryWidget) {
  gui->SetTheme("theme_1", false, Value::list({0, 1, 0}));
  EXPECT_EQ(gui->defaultTheme, "theme_1");
  // Creation without any properties works here because SetTheme has just set a default theme.
  auto b = gui->NewButton();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->middle()->tint, (engine::Color{0, 1, 0, 1}));
  auto oldCap = b->captionText();
  gui->SetTheme("theme_1", true);
  EXPECT_NE(b->captionText(), oldCap);  // rebuilt
  // The count shows that the rebuild replaced the old parts and did not add a second set.
  EXPECT_EQ(b->numChildren(), 6);
}

TEST_F(Themes, UnloadAndLoadAgainGivesTheColoursBack) {
  auto b = gui->NewButton(Table::make({{"name", "B"}, {"theme", "theme_1"}}));
  // The button outlives its theme on purpose, so that update() below runs with no theme to look
  // up.
  gui->UnloadTheme("theme_1");
  EXPECT_FALSE(gui->theme("theme_1"));
  b->update();  // a widget of an unloaded theme must not crash when redrawn
  EXPECT_FALSE(gui->NewButton(Table::make({{"theme", "theme_1"}})));
  gui->LoadTheme("theme_1", "themes/theme_1/");
  Theme* t = gui->theme("theme_1");
  ASSERT_TRUE(t);
  // After the second load these keys must hold colour lists again. The key is printed on failure,
  // since the loop shares one check.
  for (const char* k : {"SwitchOnColor", "WindowCaptionColor1", "WidgetTextColor", "ButtonTextColor", "EmbossColorHigh",
                        "EmbossColorLow", "BubbleTextColor", "CalendarTextColor", "InputTextColor"})
    EXPECT_TRUE(t->def->get(k).isTable()) << k;
}

TEST_F(Themes, LoadingTwiceKeepsTheFirst) {
  Theme* first = gui->theme("theme_1");
  // The different path makes a replacement detectable; the first theme object must survive with
  // its pointer unchanged.
  gui->LoadTheme("theme_1", "elsewhere/");
  EXPECT_EQ(gui->theme("theme_1"), first);
  EXPECT_TRUE(logged("!!! WIDGET ERROR: LoadTheme(): Theme 'theme_1' already loaded!"));
  EXPECT_EQ(gui->Themes.size(), 1u);
}

TEST_F(Themes, NewSpriteShowsTheFrameAndReportsIt) {
  Theme* t = gui->theme("theme_1");
  auto s = gui->newSprite(t->Set, 81);
  EXPECT_EQ(gui->getFrame(*s), 81);
  EXPECT_EQ(s->width(), 40);
  // With no frame given, a sprite starts on frame 1.
  EXPECT_EQ(gui->getFrame(*gui->newSprite(t->SetIcons)), 1);
}

}  // namespace
}  // namespace glasswing::test
