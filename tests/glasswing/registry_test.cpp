// The creation contract, property completion and the module accessors.
#include "harness.h"

namespace glasswing::test {
namespace {

using Registry = Harness;

// The widget keeps the very table it was given, so defaults show up in the caller's copy and
// destroy() empties it. A caller who wants the same properties again has to build a new table, as
// the last check does.
TEST_F(Registry, TheCallersTableIsTheRecordAndIsEmptiedOnRemoval) {
  auto props = Table::make({{"name", "B1"}, {"theme", "theme_1"}, {"caption", "OK"}});
  auto b = gui->NewButton(props);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Props, props);
  EXPECT_EQ(props->get("x").text(), "auto");  // completed in place
  EXPECT_TRUE(props->get("Shape").isTable());
  b->destroy();
  EXPECT_TRUE(props->empty());
  EXPECT_EQ(gui->GetHandle("B1"), nullptr);
  EXPECT_TRUE(b->removed());
  // the name is free again
  EXPECT_TRUE(gui->NewButton(Table::make({{"name", "B1"}, {"theme", "theme_1"}})));
}

// Two refusals are covered: no usable theme, and a name already taken. A refused constructor
// returns a null pointer and must leave the display, the registry and the counter as they were.
TEST_F(Registry, FailedConstructorsLeaveNoTraceAndDoNotCount) {
  const int before = rt->display()->numChildren();
  EXPECT_FALSE(gui->NewButton(Table::make({{"caption", "no theme"}})));  // defaultTheme is ""
  ASSERT_TRUE(gui->NewLabel(Table::make({{"name", "L"}, {"theme", "theme_1"}})));
  // Read after the one success, so the comparison below isolates the duplicate name. The display
  // count is measured from before both refusals and covers the two together: one label added,
  // nothing else.
  const int count = gui->widgetCount;
  EXPECT_FALSE(gui->NewLabel(Table::make({{"name", "L"}, {"theme", "theme_1"}})));
  EXPECT_EQ(gui->widgetCount, count);
  EXPECT_EQ(rt->display()->numChildren(), before + 1);
  EXPECT_EQ(gui->Widgets.size(), 1u);
}

// The number in a generated name is the count including the new widget itself: four labels bring
// the counter to 4, the fifth makes it 5 and is called "Widget5".
TEST_F(Registry, GeneratedNamesFollowTheCounter) {
  for (int i = 0; i < 4; ++i) gui->NewLabel(Table::make({{"theme", "theme_1"}}));
  auto w = gui->NewLabel(Table::make({{"theme", "theme_1"}}));
  ASSERT_TRUE(w);
  EXPECT_EQ(gui->widgetCount, 5);
  EXPECT_EQ(w->name(), "Widget5");
  EXPECT_EQ(gui->GetHandle("Widget5"), w);
}

// The explicitly named label is counted as the first widget, so the counter alone would call the
// second one "Widget2" too. The test leaves open which name is chosen instead; it must differ, and
// both names must lead to their own widget.
TEST_F(Registry, GeneratedNameDoesNotTakeOverAnExplicitOne) {
  auto mine = gui->NewLabel(Table::make({{"name", "Widget2"}, {"theme", "theme_1"}}));
  auto gen = gui->NewLabel(Table::make({{"theme", "theme_1"}}));
  ASSERT_TRUE(mine && gen);
  EXPECT_NE(gen->name(), "Widget2");
  EXPECT_EQ(gui->GetHandle("Widget2"), mine);
  EXPECT_EQ(gui->GetHandle(gen->name()), gen);
}

TEST_F(Registry, CompletionFillsDefaultsThemeValuesAndCaption) {
  gui->SetTheme("theme_1");
  // An empty string counts as not given: "x" ends as "auto" and "enabled" as true. The line break
  // in the caption is stored as "|", so code reading the caption back must expect that form.
  auto p = Table::make({{"x", ""}, {"caption", "two\nlines"}, {"enabled", ""}});
  auto b = gui->NewButton(p);
  ASSERT_TRUE(b);
  EXPECT_EQ(p->get("theme").text(), "theme_1");
  EXPECT_EQ(p->get("x").text(), "auto");
  EXPECT_TRUE(p->get("enabled").isTrue());
  EXPECT_EQ(p->get("caption").text(), "two|lines");
  EXPECT_DOUBLE_EQ(p->get("fontSize").num(), 4.75 * 8.6);
  EXPECT_EQ(p->get("iconSize").num(), 45);
  EXPECT_EQ(p->get("border"), gui->Defaults->get("border"));  // the default list is shared
  EXPECT_EQ(p->get("color"), gui->theme("theme_1")->color);

  // No theme is given here, so creation depends on the SetTheme call above. The boolean caption is
  // turned into text, and iconSize ends at 85 where the button got 45, so completion depends on
  // the kind of widget.
  auto w = gui->NewWindow(Table::make({{"caption", true}}));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->prop("caption").text(), "true");
  EXPECT_EQ(w->prop("iconSize").num(), 85);
  EXPECT_EQ(w->prop("minWidth").num(), 120);
}

// Get with a name alone hands out a separate table, with a key the bare value, and with a list a
// table holding just those keys. GetShape differs: it returns the table the widget itself works
// with, so writing to it would change the widget.
TEST_F(Registry, GetCopiesSetUpdatesGetShapeIsLive) {
  auto b = gui->NewButton(Table::make({{"name", "B"}, {"theme", "theme_1"}, {"caption", "Hi"}}));
  Value all = gui->Get("B");
  // Adding a field is how the test tells a copy from the live table: Props must not gain it.
  all.table()->set("extra", 1);
  EXPECT_FALSE(b->Props->has("extra"));
  EXPECT_EQ(gui->Get("B", "caption").text(), "Hi");
  Value some = gui->Get("B", Value::list({"caption", "theme"}));
  EXPECT_EQ(some["theme"].text(), "theme_1");
  EXPECT_EQ(some.table()->fields().size(), 2u);

  gui->Set("B", "caption", "Changed");
  EXPECT_EQ(b->captionText()->text(), "Changed");
  gui->Set("B", Table::make({{"x", 33}, {"y", 44}}));
  EXPECT_EQ(b->x, 33);
  EXPECT_EQ(b->y, 44);

  auto shape = gui->GetShape("B");
  // Compares pointers, not contents, so a copy with equal numbers would fail here. The 33 read
  // next comes from the Set call above.
  EXPECT_EQ(shape, b->Props->get("Shape").table());
  EXPECT_EQ(shape->get("x").num(), 33);
}

// Turning a window on also turns on the widgets in it, while turning it off marks the window
// alone. Code that wants to know whether a button can be used therefore cannot rely on the
// button's own flag.
TEST_F(Registry, SetTrueOnAWindowReachesItsWidgetsAndFalseOnlyTheWindow) {
  auto w = gui->NewWindow(Table::make({{"name", "W"}, {"theme", "theme_1"}, {"width", 300}}));
  auto b = gui->NewButton(Table::make({{"name", "B"}, {"theme", "theme_1"}, {"parentGroup", "W"}}));
  ASSERT_TRUE(w && b);
  gui->Set("W", "enabled", false);
  EXPECT_FALSE(w->prop("enabled").truthy());
  EXPECT_TRUE(b->prop("enabled").isTrue());
  // Written straight into Props to switch the button off by itself. Without this the button would
  // still be on from creation, and the last check would pass even if the window passed nothing
  // down.
  b->Props->set("enabled", false);
  gui->Set("W", "enabled", true);
  EXPECT_TRUE(w->prop("enabled").isTrue());
  EXPECT_TRUE(b->prop("enabled").isTrue());
}

// The fade argument is either true, for the default length, or a number of milliseconds. A frame
// lasts about 33 ms, so 5 + 6 frames make 367 ms and outlast the 300 ms fade.
TEST_F(Registry, ShowAndHideWithFades) {
  auto l = gui->NewLabel(Table::make({{"name", "L"}, {"theme", "theme_1"}, {"alpha", 0.8}}));
  gui->Show("L", false, true);  // 300 ms
  EXPECT_TRUE(l->isVisible);
  EXPECT_TRUE(l->isFading);
  step(5);  // 167 ms
  EXPECT_GT(l->alpha, 0.0f);
  EXPECT_LT(l->alpha, 0.8f);
  gui->Show("L", true);  // still visible while fading out: nothing happens
  step(6);
  EXPECT_FALSE(l->isVisible);
  EXPECT_FALSE(l->isFading);
  // Once hidden, the widget gets its own alpha of 0.8 back, so a later show has the right value to
  // aim for and does not start from the faded-out 0.
  EXPECT_FLOAT_EQ(l->alpha, 0.8f);

  gui->Show("L", true, 100);
  EXPECT_TRUE(l->isVisible);
  EXPECT_FLOAT_EQ(l->alpha, 0.0f);
  // Four frames are about 133 ms, past the 100 ms asked for. The fade must end at the widget's own
  // 0.8 and not at 1.
  step(4);
  EXPECT_FLOAT_EQ(l->alpha, 0.8f);
  EXPECT_FALSE(l->isFading);
}

// After 3 frames, 100 ms of 300, the label is about a third faded in. An immediate hide has to end
// that fade and restore the full alpha, or the plain show that follows would leave the label half
// transparent.
TEST_F(Registry, HidingDuringAFadeInDoesNotLeaveTheWidgetHalfFaded) {
  auto l = gui->NewLabel(Table::make({{"name", "L"}, {"theme", "theme_1"}}));
  gui->Show("L", false);
  gui->Show("L", true, 300);
  step(3);
  gui->Show("L", false);
  EXPECT_FALSE(l->isVisible);
  EXPECT_FALSE(l->isFading);
  gui->Show("L", true);
  EXPECT_FLOAT_EQ(l->alpha, 1.0f);
}

TEST_F(Registry, FadeInTimeFadesOnceAndIsCleared) {
  auto p = Table::make({{"name", "L"}, {"theme", "theme_1"}, {"fadeInTime", 200}});
  auto l = gui->NewLabel(p);
  // The key is taken out of the caller's table during creation, so a later update that reads the
  // same table finds no fade to start again.
  EXPECT_FALSE(p->has("fadeInTime"));
  EXPECT_FLOAT_EQ(l->alpha, 0.0f);
  step(8);
  EXPECT_FLOAT_EQ(l->alpha, 1.0f);
}

TEST_F(Registry, EnableStoresAndDepthCountsFromTheBack) {
  auto a = gui->NewLabel(Table::make({{"name", "A"}, {"theme", "theme_1"}}));
  auto b = gui->NewLabel(Table::make({{"name", "B"}, {"theme", "theme_1"}}));
  gui->Enable("A", false);
  EXPECT_FALSE(a->prop("enabled").truthy());
  EXPECT_FLOAT_EQ(a->alpha, 1.0f);  // WidgetDisabledAlpha 1: looks unchanged
  // GetDepth's result is dereferenced unchecked, which needs both names to be registered. The
  // widget made later lies one higher.
  const int da = *gui->GetDepth("A"), db = *gui->GetDepth("B");
  EXPECT_EQ(db, da + 1);
  a->toFront();
  // With A moved to the front, B drops by one and A takes the depth B had. The new depth is also
  // written to "zindex", which is what later completions go by.
  EXPECT_EQ(*gui->GetDepth("A"), db);
  EXPECT_EQ(a->prop("zindex").num(), db);
  b->set("caption", "x");  // a later completion keeps A where toFront put it
  a->set("caption", "y");
  EXPECT_EQ(*gui->GetDepth("A"), db);
}

// The shared pointer keeps the object alive after destroy(), while its Props are already null. The
// calls must notice this and return before they touch the properties.
TEST_F(Registry, MethodsOfARemovedWidgetDoNothing) {
  auto b = gui->NewButton(Table::make({{"name", "B"}, {"theme", "theme_1"}}));
  b->destroy();
  b->set("caption", "late");
  b->show(false);
  b->layout();
  EXPECT_FALSE(b->getHandle());
  EXPECT_EQ(b->Props, nullptr);
  EXPECT_TRUE(b->get().isNil());
}

TEST_F(Registry, RemoveAllWidgetsEmptiesTheRegistryAndCanUnloadThemes) {
  auto w = gui->NewWindow(Table::make({{"name", "W"}, {"theme", "theme_1"}}));
  // The button sits in the window and the label stands alone, so the registry has to be emptied of
  // nested and top-level widgets alike.
  gui->NewButton(Table::make({{"theme", "theme_1"}, {"parentGroup", "W"}}));
  gui->NewLabel(Table::make({{"theme", "theme_1"}}));
  gui->RemoveAllWidgets();
  EXPECT_TRUE(gui->Widgets.empty());
  EXPECT_TRUE(gui->theme("theme_1"));
  // By now the registry is empty, so unloading themes must not depend on there being widgets to
  // remove.
  gui->RemoveAllWidgets(true);
  EXPECT_FALSE(gui->theme("theme_1"));
}

}  // namespace
}  // namespace glasswing::test
