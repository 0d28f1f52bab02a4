// The progress bar: frame and fill layout, the mask clip at the value, the shadowed value
// text, clamping, and setting the value by a real touch.
#include "glasswing/widgets/progress_bar.h"

#include "harness.h"

namespace glasswing::test {
namespace {

class ProgBars : public Harness {
protected:
  // The extras are set after the defaults and so replace them, as {"y", 500} does further down.
  // The result is null when the toolkit refuses the bar.
  std::shared_ptr<ProgressBar> make(std::initializer_list<std::pair<const std::string, Value>> extra = {}) {
    auto p = Table::make({{"theme", "theme_1"}, {"x", 0}, {"y", 400}, {"width", 200}});
    for (const auto& [k, v] : extra) p->set(k, v);
    return gui->NewProgBar(p);
  }
  /// Right edge of the fill's clip, the bar's own units.
  static float clipEnd(const ProgressBar& b) {
    // The mask is 256 units wide before scaling and is placed by its centre, so its right edge
    // lies half the scaled width beyond x. For a clip of 100 units, x is 50 and xScale 100/256,
    // which gives 50 + 50 = 100.
    const auto& m = *b.fill()->mask;
    return m.x + m.xScale * 256 / 2;
  }
};

TEST_F(ProgBars, LayoutAndHalfFill) {
  gui->SetLogLevel(2);
  auto b = make({{"value", 0.5}});
  ASSERT_TRUE(b);
  ASSERT_EQ(b->numChildren(), 7);
  EXPECT_TRUE(logged("--> Widgets.NewProgBar(): Created new widget '" + b->name() + "'."));
  // No height was given, so 40 comes from the toolkit.
  EXPECT_EQ(shapeOf(*b, "h"), 40);
  EXPECT_EQ(gui->getFrame(*b->frameSlice(0)), 70);
  EXPECT_EQ(gui->getFrame(*b->fillSlice(2)), 84);
  // Frame and fill share one layout, checked through member pointers. Between end pieces of 40
  // units, a 200-unit bar leaves 200 - 2 * 40 = 120 for the middle, hence the scale of 3. The
  // right piece is anchored by its right edge at 200.
  for (auto get : {&ProgressBar::frameSlice, &ProgressBar::fillSlice}) {
    EXPECT_EQ(((*b).*get)(0)->x, 0);
    EXPECT_EQ(((*b).*get)(1)->x, 40);
    EXPECT_FLOAT_EQ(((*b).*get)(1)->xScale, 3);
    EXPECT_EQ(((*b).*get)(2)->x, 200);
    EXPECT_FLOAT_EQ(((*b).*get)(2)->anchorX, 1);
  }
  ASSERT_TRUE(b->fill()->mask);
  EXPECT_FLOAT_EQ(b->fill()->mask->yScale, 40.0f / 256);
  EXPECT_FLOAT_EQ(b->fill()->mask->y, 20);
  // The left edge of the clip stays at 0; a change of value may move only the right edge.
  EXPECT_FLOAT_EQ(b->fill()->mask->x - b->fill()->mask->xScale * 128, 0);
  EXPECT_FLOAT_EQ(clipEnd(*b), 100);
  EXPECT_EQ(b->prop("percent").num(), 50);
  EXPECT_EQ(b->valueText()->text(), "0.5");
  EXPECT_EQ(b->shadowText()->text(), "0.5");
  EXPECT_FLOAT_EQ(b->shadowText()->x - b->valueText()->x, 1);
  EXPECT_FLOAT_EQ(b->shadowText()->y - b->valueText()->y, 1);
  // S is half of what _Measure answers. The text starts at its x, so x + S / 2 is its middle and
  // must fall on the middle of the bar, 100.
  const float S = gui->_Measure(*b->valueText()) / 2;
  EXPECT_NEAR(b->valueText()->x + S / 2, 100, 0.01);
}

TEST_F(ProgBars, ValueClampsAndTheEmptyBarKeepsASliver) {
  struct Case { double value, stored, percent; float clip; };
  // The clip is value * 200, except that zero keeps 0.2 units so that the mask's scale stays above
  // zero. 0.29 is a rounding trap: 0.29 * 100 falls just below 29 in a double, and plain
  // truncation would store 28. -3 and 7 are stored as 0 and 1.
  const Case cases[] = {{0, 0, 0, 0.2f}, {1, 1, 100, 200}, {0.29, 0.29, 29, 58}, {-3, 0, 0, 0.2f}, {7, 1, 100, 200}};
  // One bar takes all the values in turn, so each must fully replace the one before, also when
  // going from full back to 0.29.
  auto b = make();
  for (const auto& c : cases) {
    b->set("value", c.value);
    EXPECT_DOUBLE_EQ(b->prop("value").num(), c.stored) << c.value;
    EXPECT_EQ(b->prop("percent").num(), c.percent) << c.value;
    EXPECT_NEAR(clipEnd(*b), c.clip, 1e-3) << c.value;
    EXPECT_GT(b->fill()->mask->xScale, 0) << c.value;
  }
}

TEST_F(ProgBars, FormatterRewritesTheText) {
  // The formatter receives the raw value, not the percentage: 0.25 * 100 gives 25, and its string
  // replaces the plain "0.25".
  auto b = make({{"value", 0.25}, {"textFormatter", Value::fn([](const Value& v) {
                   return std::to_string(static_cast<int>(v.num() * 100)) + "%";
                 })}});
  EXPECT_EQ(b->valueText()->text(), "25%");
}

TEST_F(ProgBars, TouchSetsTheValueOnlyWithAllowDrag) {
  int presses = 0, releases = 0;
  auto counting = [&](auto& b) {
    b->Props->set("onPress", Value::fn([&](const Value&) { ++presses; }));
    b->Props->set("onRelease", Value::fn([&](const Value&) { ++releases; }));
  };
  auto fixed = make({{"value", 0.5}});
  counting(fixed);
  // A touch at 50 of 200 would mean 0.25. Without allowDrag the value stays at 0.5, yet press and
  // release are still reported.
  auto p = at(*fixed, 50, 20);
  tap(p.x, p.y);
  EXPECT_DOUBLE_EQ(fixed->prop("value").num(), 0.5);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);

  // Placed at y 500, clear of the first bar at 400, so the touches reach only this one.
  auto drag = make({{"y", 500}, {"allowDrag", true}});
  double seen = -1;
  // The value must already be updated when onPress is called. Starting from -1, which no bar can
  // hold, also exposes a handler that never ran.
  drag->Props->set("onPress", Value::fn([&](const Value& e) { seen = e["value"].num(); }));
  p = at(*drag, 50, 20);
  press(p.x, p.y);
  EXPECT_DOUBLE_EQ(drag->prop("value").num(), 0.25);
  EXPECT_DOUBLE_EQ(seen, 0.25);
  EXPECT_FLOAT_EQ(clipEnd(*drag), 50);
  // The finger is far outside the bar, but the drag still belongs to it: 900 / 200 = 4.5 is cut to
  // 1.
  p = at(*drag, 900, 20);
  move(p.x, p.y);  // beyond the end: clamped
  EXPECT_DOUBLE_EQ(drag->prop("value").num(), 1);
  release(p.x, p.y);
}

TEST_F(ProgBars, DestroyDropsTheMaskAndCreationErrors) {
  gui->SetLogLevel(2);
  auto b = make({{"name", "PB"}});
  // The test's own shared pointer keeps the object in memory, so its state can still be read after
  // destroy.
  b->destroy();
  EXPECT_FALSE(b->mask);
  EXPECT_FALSE(b->alive());
  EXPECT_TRUE(logged("--> Widgets: Removed widget 'PB'."));
  ASSERT_TRUE(make({{"name", "PB2"}}));
  EXPECT_FALSE(make({{"name", "PB2"}}));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: NewProgBar(): Widget name 'PB2' is already in use. Try a unique one."));
  EXPECT_FALSE(gui->NewProgBar(Table::make({{"theme", "nope"}})));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: NewProgBar(): Invalid theme specified."));
}

}  // namespace
}  // namespace glasswing::test
