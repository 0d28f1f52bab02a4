// The touch marker: where it flashes, in what tint, how it fades, and when there is none.
#include "harness.h"

namespace glasswing::test {
namespace {

class TouchMarkers : public Harness {
protected:
  std::shared_ptr<Button> button() {
    return gui->NewButton(Table::make({{"theme", "theme_1"}, {"name", "B"}, {"x", 100}, {"y", 300}, {"width", 200}}));
  }
  std::shared_ptr<engine::DisplayObject> markerInTree() const { return rt->display()->find("glasswingTouchMarker"); }
};

TEST_F(TouchMarkers, FlashesAtThePressInTheTintOnTopAndFades) {
  gui->ShowTouches(true, 256, Value::list({0.5, 0.25, 1}));
  auto m = gui->Highlight;
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->isVisible);
  EXPECT_EQ(m->blend, engine::BlendMode::Add);
  EXPECT_FLOAT_EQ(m->xScale, 6.4f);  // 40-unit frames drawn 256 wide
  EXPECT_FLOAT_EQ(m->yScale, 6.4f);

  auto b = button();  // made after the marker: it lies above it until a press
  ASSERT_NE(rt->display()->children().back(), m);
  const auto p = centre(*b);
  press(p.x, p.y);
  EXPECT_EQ(rt->display()->children().back(), m);
  EXPECT_TRUE(m->isVisible);
  EXPECT_FLOAT_EQ(m->x, p.x);
  EXPECT_FLOAT_EQ(m->y, p.y);
  EXPECT_FLOAT_EQ(m->alpha, 1);
  EXPECT_FLOAT_EQ(m->tint.r, 0.5f);
  EXPECT_FLOAT_EQ(m->tint.g, 0.25f);
  EXPECT_FLOAT_EQ(m->tint.b, 1);
  EXPECT_FLOAT_EQ(m->tint.a, 1);

  step(4);  // about half of the 250 ms
  EXPECT_GT(m->alpha, 0.1f);
  EXPECT_LT(m->alpha, 0.9f);
  EXPECT_LT(m->xScale, 6.0f);
  EXPECT_GT(m->xScale, 0.1f);
  EXPECT_TRUE(m->isVisible);
  step(6);
  EXPECT_FALSE(m->isVisible);
  EXPECT_NEAR(m->xScale, 0.1f, 1e-4);

  // A second press starts again from the resting scale and full opacity.
  release(p.x, p.y);
  press(p.x + 20, p.y);
  EXPECT_TRUE(m->isVisible);
  EXPECT_FLOAT_EQ(m->alpha, 1);
  EXPECT_FLOAT_EQ(m->xScale, 6.4f);
  EXPECT_FLOAT_EQ(m->x, p.x + 20);
}

TEST_F(TouchMarkers, SwitchingOnAgainChangesOnlySizeAndColour) {
  gui->ShowTouches(true, 256, Value::list({1, 0, 0}));
  auto m = gui->Highlight;
  gui->ShowTouches(true, 80, Value::list({0, 1, 0}));
  EXPECT_EQ(gui->Highlight, m);
  EXPECT_FLOAT_EQ(m->xScale, 2.0f);
  EXPECT_FLOAT_EQ(m->tint.r, 0);
  EXPECT_FLOAT_EQ(m->tint.g, 1);
  gui->ShowTouches(true);  // defaults: 128 units, white
  EXPECT_FLOAT_EQ(m->yScale, 3.2f);
  EXPECT_FLOAT_EQ(m->tint.b, 1);
  auto b = button();
  const auto p = centre(*b);
  press(p.x, p.y);
  EXPECT_FLOAT_EQ(m->xScale, 3.2f);  // the remembered resting scale
}

TEST_F(TouchMarkers, OffOrWithoutAThemeNoMarkerShows) {
  gui->ShowTouches(false);  // off while off
  EXPECT_FALSE(gui->Highlight);
  auto b = button();
  const auto p = centre(*b);
  tap(p.x, p.y);
  EXPECT_FALSE(markerInTree());

  gui->ShowTouches(true, 256);
  ASSERT_TRUE(markerInTree());
  gui->ShowTouches(false);
  EXPECT_FALSE(gui->Highlight);
  EXPECT_FALSE(markerInTree());
  tap(p.x, p.y);
  EXPECT_FALSE(markerInTree());
  EXPECT_EQ(sounds, (std::vector<std::string>{"PRESS", "PRESS"}));  // the presses themselves went through

  gui->ShowTouches(true, 128, {}, "theme_9");
  EXPECT_TRUE(logged("!!! WIDGET ERROR: EnableHighlight(): No theme loaded or specified theme does not exist!"));
  EXPECT_FALSE(gui->Highlight);
  gui->RemoveAllWidgets(true);
  lines.clear();
  gui->ShowTouches(true);
  EXPECT_TRUE(logged("!!! WIDGET ERROR: EnableHighlight(): No theme loaded or specified theme does not exist!"));
  EXPECT_FALSE(markerInTree());
}

TEST_F(TouchMarkers, AFlashingMarkerTakesNoTouches) {
  gui->ShowTouches(true, 256);
  auto b = button();
  const auto p = centre(*b);
  int releases = 0;
  b->Props->set("onRelease", Value::fn([&](const Value&) { ++releases; }));
  tap(p.x, p.y);
  tap(p.x, p.y);  // the marker now covers the button, fully opaque
  EXPECT_EQ(releases, 2);
}

}  // namespace
}  // namespace glasswing::test
