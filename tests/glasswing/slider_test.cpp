// The slider: track layout in both orientations, a real finger dragging the knob, snapping,
// ticks, the value bubble, reports through onChange and the console lines.
#include "glasswing/widgets/slider.h"

#include "engine/display/shapes.h"

#include "harness.h"

namespace glasswing::test {
namespace {

// The recorded changes belong to the fixture and are not cleared between sliders, so a test that
// makes several sees their reports in one list.
class Sliders : public Harness {
protected:
  /// A slider at (0, 400) whose onChange reports land in `changes`.
  std::shared_ptr<Slider> make(std::initializer_list<std::pair<const std::string, Value>> extra) {
    auto p = Table::make({{"theme", "theme_1"}, {"x", 0}, {"y", 400}, {"width", 200}});
    // Each report is also checked for its form: the name must match the one in the Props it
    // carries, and the widget itself must come along.
    p->set("onChange", Value::fn([this](const Value& e) {
      changes.push_back(e["value"].num());
      EXPECT_EQ(e["name"].text(), e["Props"]["name"].text());
      EXPECT_TRUE(e["Widget"].isObject());
    }));
    // Applied after the defaults, so a test can replace any of them, including the position and
    // the theme.
    for (const auto& [k, v] : extra) p->set(k, v);
    return gui->NewSlider(p);
  }
  /// A touch at a point in the slider's own units.
  void touchAt(engine::TouchPhase ph, const Slider& s, float lx, float ly = 20) {
    // Converts from the slider's own units to the content units that touches use. The default ly
    // of 20 is the middle of a horizontal track, which is 40 high.
    const auto p = at(s, lx, ly);
    touch(ph, p.x, p.y);
  }
  std::vector<double> changes;
};

TEST_F(Sliders, HorizontalTrackCapsAndKnob) {
  auto s = make({{"value", 0.5}});
  ASSERT_TRUE(s);
  ASSERT_EQ(s->numChildren(), 7);
  EXPECT_EQ(shapeOf(*s, "h"), 40);
  EXPECT_EQ(s->firstCap()->x, 0);
  EXPECT_EQ(s->middle()->x, 40);
  // The caps take 40 units at either end, leaving 200 − 80 = 120 for the middle piece, whose frame
  // is 40 wide. The last cap is anchored at its right edge, hence its x of 200.
  EXPECT_FLOAT_EQ(s->middle()->xScale, 120 / 40.0f);
  EXPECT_EQ(s->lastCap()->x, 200);
  EXPECT_FLOAT_EQ(s->lastCap()->anchorX, 1);
  EXPECT_EQ(gui->getFrame(*s->knob()), 45);
  // The knob's centre runs from 20 to 180, half a cap in from both ends, so its travel is 160 and
  // a value of 0.5 lies at 20 + 80. The other expected values for 200-unit sliders follow from
  // this.
  EXPECT_EQ(s->knob()->x, 20 + 80);
  EXPECT_EQ(s->prop("percent").num(), 50);
  EXPECT_FLOAT_EQ(s->bubble()->x, 100);
  EXPECT_FLOAT_EQ(s->bubble()->y, -80);
  EXPECT_EQ(s->bubbleText()->text(), "0.5");
  EXPECT_FLOAT_EQ(s->bubble()->alpha, 0);
  EXPECT_TRUE(changes.empty());  // creation within the range reports nothing
}

TEST_F(Sliders, VerticalTrackIsTheHorizontalOneTransposed) {
  // The width of 90 is given on purpose: a vertical slider replaces it with 40, as a horizontal
  // one fixes its height.
  auto s = make({{"vertical", true}, {"width", 90}, {"height", 300}, {"value", 0.25}});
  EXPECT_EQ(shapeOf(*s, "w"), 40);
  EXPECT_EQ(shapeOf(*s, "h"), 300);
  // Each sprite's frame maps (u, v) onto (v, u): the last cap's bottom edge ends at H.
  const auto b = s->lastCap()->contentBounds();
  // The drawn bounds are compared, relative to the slider's own origin, because x and y alone
  // would not show whether the turned sprites cover the right area.
  const auto origin = at(*s, 0, 0);
  EXPECT_NEAR(b.xMax - origin.x, 40, 0.01);
  EXPECT_NEAR(b.yMax - origin.y, 300, 0.01);
  EXPECT_NEAR(b.yMin - origin.y, 260, 0.01);
  EXPECT_EQ(s->middle()->y, 40);
  EXPECT_FLOAT_EQ(s->middle()->xScale, 220 / 40.0f);
  EXPECT_EQ(s->knob()->x, 0);
  // The travel is 300 − 40 = 260, so a quarter of it puts the knob at 20 + 65 = 85.
  EXPECT_EQ(s->knob()->y, std::floor(20 + 0.25 * 260));
  const auto kb = s->knob()->contentBounds();
  EXPECT_NEAR((kb.yMin + kb.yMax) / 2 - origin.y, s->knob()->y, 0.01);
  EXPECT_FLOAT_EQ(s->bubble()->x, 20);
  EXPECT_FLOAT_EQ(s->bubble()->y, s->knob()->y - 80);
}

TEST_F(Sliders, AFingerDragReportsValuesSnappedDownToTheStepAndClamped) {
  auto s = make({{"step", 0.1}});
  std::vector<double> dragLx;
  // Put into Props after creation, so the slider has to look the handler up when the event
  // happens. By then the value must already be stored, as the comparison inside requires.
  s->Props->set("onDrag", Value::fn([&](const Value& e) {
    dragLx.push_back(e["lx"].num());
    EXPECT_EQ(e["value"].num(), s->prop("value").num());
  }));
  struct Case {
    float lx;
    double value;
    double snappedLx;  // distance along the track from the minimum end
  };
  // The position becomes (lx − 20) / 160 and is cut down to a whole step: 174 gives 0.9625, so 0.9
  // and a distance of 144. Just the value is clamped, not the reported distance: 400 gives 2.375,
  // cut to 2.3, which is 368 units with a value of 1, and −60 gives −80 with a value of 0.
  const Case cases[] = {
      {174, 0.9, 144}, {179.9f, 0.9, 144}, {180, 1, 160}, {400, 1, 368}, {100, 0.5, 80}, {-60, 0, -80}, {35, 0, 0},
  };
  touchAt(engine::TouchPhase::Began, *s, 60);
  // (60 − 20) / 160 = 0.25, cut down to 0.2. This press is also the first entry in the list of
  // expected reports.
  EXPECT_DOUBLE_EQ(s->prop("value").num(), 0.2);  // a press jumps the knob there
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lx);
    touchAt(engine::TouchPhase::Moved, *s, c.lx);
    EXPECT_DOUBLE_EQ(s->prop("value").num(), c.value);
    EXPECT_DOUBLE_EQ(dragLx.back(), c.snappedLx);
  }
  touchAt(engine::TouchPhase::Ended, *s, 35);
  // Moves that kept the value (179.9 after 174, 35 after -60) report nothing.
  const std::vector<double> want = {0.2, 0.9, 1, 0.5, 0};
  EXPECT_EQ(changes, want);
  EXPECT_EQ(s->knob()->x, 20);
}

TEST_F(Sliders, AReleaseOutsideKeepsTheValueAndHidesTheBubble) {
  auto s = make({});
  // Starts as true, so the check at the end also proves that the handler ran.
  bool releasedInside = true;
  s->Props->set("onRelease", Value::fn([&](const Value& e) { releasedInside = e["inside"].isTrue(); }));
  // Pressing at the minimum end leaves the value at 0 and reports nothing, which is why a single
  // change is expected at the end.
  touchAt(engine::TouchPhase::Began, *s, 20);
  step(10);  // the bubble fades in over 250 ms
  EXPECT_FLOAT_EQ(s->bubble()->alpha, 1);
  // Far off the track the knob still follows the finger along it.
  touchAt(engine::TouchPhase::Moved, *s, 100, -250);
  EXPECT_DOUBLE_EQ(s->prop("value").num(), 0.5);
  // The finger comes up at 140, which would mean 0.75. The value stays at 0.5, so a release does
  // not move the knob, and the bubble is gone without waiting for a frame.
  touchAt(engine::TouchPhase::Ended, *s, 140, -250);
  EXPECT_FALSE(releasedInside);
  EXPECT_DOUBLE_EQ(s->prop("value").num(), 0.5);
  EXPECT_FLOAT_EQ(s->bubble()->alpha, 0);
  EXPECT_EQ(changes, std::vector<double>({0.5}));
}

TEST_F(Sliders, ReversedVerticalHasItsMinimumAtTheBottom) {
  auto s = make({{"vertical", true}, {"reversed", true}, {"height", 300}, {"minValue", 1}, {"maxValue", 3}});
  // The minimum lies at the far end of the travel, 300 − 20 = 280.
  EXPECT_EQ(s->knob()->y, 280);
  // At 5 the finger is beyond the end of the travel at 20, so the value is held at the maximum of
  // 3. The middle of the travel, (20 + 280) / 2 = 150, then gives 2.
  touchAt(engine::TouchPhase::Began, *s, 20, 5);
  EXPECT_DOUBLE_EQ(s->prop("value").num(), 3);
  EXPECT_EQ(s->knob()->y, 20);
  touchAt(engine::TouchPhase::Moved, *s, 20, 150);
  EXPECT_DOUBLE_EQ(s->prop("value").num(), 2);
  touchAt(engine::TouchPhase::Ended, *s, 20, 299);
  EXPECT_DOUBLE_EQ(s->prop("value").num(), 2);  // the release does not move it
  // Placed at y = 100, clear of the vertical slider that begins at 400, so the touches reach the
  // right one.
  auto h = make({{"y", 100}, {"reversed", true}});
  touchAt(engine::TouchPhase::Began, *h, 30);
  touchAt(engine::TouchPhase::Ended, *h, 30);
  EXPECT_DOUBLE_EQ(h->prop("value").num(), (200 - 30 - 20) / 160.0);
}

TEST_F(Sliders, TicksEveryTickStepAboveOne) {
  struct Case {
    double length, tickStep, max;
    bool vertical;
    std::vector<float> at;
  };
  // Ticks start at 20 and share the knob's travel. With length 240 and a maximum of 10 a unit
  // takes 20, so a step of 2 gives gaps of 40. With length 200 a unit takes 16 and a step of 3
  // gives gaps of 48; the last tick stands for 9, and none is added at the maximum. Steps of 1 or
  // less draw none.
  const Case cases[] = {
      {240, 2, 10, false, {20, 60, 100, 140, 180, 220}},
      {240, 2, 10, true, {20, 60, 100, 140, 180, 220}},
      {240, 1, 10, false, {}},
      {240, 0.5, 10, false, {}},
      {200, 3, 10, false, {20, 68, 116, 164}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tickStep);
    // Both sides get the length, so the same row serves either orientation; the one across the
    // track is replaced by the slider.
    auto s = make({{"vertical", c.vertical}, {"width", c.length}, {"height", c.length}, {"tickStep", c.tickStep},
                   {"maxValue", c.max}});
    auto layer = s->ticks();
    ASSERT_EQ(layer->numChildren(), static_cast<int>(c.at.size()));
    for (int i = 1; i <= layer->numChildren(); ++i) {
      auto r = std::dynamic_pointer_cast<engine::RectShape>(layer->child(i));
      ASSERT_TRUE(r);
      EXPECT_FLOAT_EQ(c.vertical ? r->y : r->x, c.at[static_cast<size_t>(i - 1)]);
      EXPECT_FLOAT_EQ(c.vertical ? r->x : r->y, 30);
      EXPECT_FLOAT_EQ(c.vertical ? r->w : r->h, 4);
      EXPECT_FLOAT_EQ(c.vertical ? r->h : r->w, 1);
      EXPECT_FLOAT_EQ(r->strokeWidth, 1);
    }
    // An update rebuilds the layer rather than adding to it.
    s->set("value", 3);
    EXPECT_EQ(s->ticks()->numChildren(), static_cast<int>(c.at.size()));
    // The rebuilt layer must return to the fifth place among the children, or it would be drawn in
    // a different order relative to the track and knob.
    EXPECT_EQ(s->child(5), s->ticks());
    // Removes the slider before the next case puts another in the same place.
    s->destroy();
  }
}

TEST_F(Sliders, SetReportsOnlyChangesAndClampsOutOfRangeValues) {
  auto s = make({{"value", 7}});  // out of range at creation: clamped and reported once
  EXPECT_EQ(changes, std::vector<double>({1}));
  // Equals the value already held after clamping, so no second report may come.
  s->set("value", 1);
  EXPECT_EQ(changes.size(), 1u);
  s->set("value", 0.25);
  // The report carries the clamped 0, not the −3 that was passed in.
  s->set("value", -3);
  EXPECT_EQ(changes, std::vector<double>({1, 0.25, 0}));
  EXPECT_EQ(s->prop("value").num(), 0);
  EXPECT_EQ(s->knob()->x, 20);
}

TEST_F(Sliders, TheKnobMovesInWholePercents) {
  auto s = make({});
  // Both 0.501 and 0.509 count as 50 percent, so the knob stays put while the exact value is kept.
  // Code needing precision must read the value, not the percent or the knob's position.
  s->set("value", 0.501);
  const float x = s->knob()->x;
  EXPECT_EQ(s->prop("percent").num(), 50);
  s->set("value", 0.509);
  EXPECT_EQ(s->knob()->x, x);
  EXPECT_DOUBLE_EQ(s->prop("value").num(), 0.509);
  s->set("value", 0.29);  // 0.29 × 100 is a hair below 29 in doubles
  EXPECT_EQ(s->prop("percent").num(), 29);
  // 20 + 0.29 × 160 = 66.4, rounded down to 66. A percent cut to 28 would put the knob at 64.
  EXPECT_EQ(s->knob()->x, std::floor(20 + 0.29 * 160));
}

TEST_F(Sliders, TheBubbleShowsWhileHeldUnlessToldOtherwise) {
  struct Case {
    bool hide, always;
    float held, afterRelease;
  };
  // The last row settles the conflict: alwaysShowBubble wins over hideBubble, both while held and
  // after the release.
  const Case cases[] = {{false, false, 1, 0}, {true, false, 0, 0}, {false, true, 1, 1}, {true, true, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hide) + " " + std::to_string(c.always));
    auto s = make({{"hideBubble", c.hide}, {"alwaysShowBubble", c.always}});
    touchAt(engine::TouchPhase::Began, *s, 100);
    step(3);
    // Three frames are 100 ms of the 250 ms fade. The check is limited to the case that fades; in
    // the others the alpha is constant.
    if (!c.hide && !c.always) {
      EXPECT_GT(s->bubble()->alpha, 0);
      EXPECT_LT(s->bubble()->alpha, 1);
    }
    step(10);
    EXPECT_FLOAT_EQ(s->bubble()->alpha, c.held);
    touchAt(engine::TouchPhase::Ended, *s, 100);
    EXPECT_FLOAT_EQ(s->bubble()->alpha, c.afterRelease);
    s->destroy();
  }
}

TEST_F(Sliders, TheFormatterWritesTheBubbleAndTheFrameFitsIt) {
  // The formatter receives the bare value, not an event table as the handlers do, and returns the
  // finished text. Here the cast cuts 42.5 to 42.
  auto s = make({{"maxValue", 100}, {"textFormatter", Value::fn([](const Value& v) {
                   return std::to_string(static_cast<int>(v.num())) + " %";
                 })}});
  s->set("value", 42.5);
  auto txt = s->bubbleText();
  EXPECT_EQ(txt->text(), "42 %");
  // The frame is fitted to half the measured text width: the end pieces stand at −S / 2 and S / 2,
  // and the middle piece, 40 units wide, is stretched to S between them.
  const float S = gui->_Measure(*txt) / 2;
  auto l = std::dynamic_pointer_cast<engine::Sprite>(s->bubble()->child(1));
  auto m = std::dynamic_pointer_cast<engine::Sprite>(s->bubble()->child(2));
  auto r = std::dynamic_pointer_cast<engine::Sprite>(s->bubble()->child(3));
  EXPECT_FLOAT_EQ(l->x, -S / 2);
  EXPECT_FLOAT_EQ(r->x, S / 2);
  EXPECT_FLOAT_EQ(m->xScale, S / 40);
  EXPECT_FLOAT_EQ(m->yScale, 0.75f * txt->height() / 40);
  EXPECT_FLOAT_EQ(txt->y, 26);
}

// Being disabled blocks the finger alone. A value set by the program still moves the knob, here to
// 20 + 160 = 180, and is still reported.
TEST_F(Sliders, ADisabledSliderIgnoresTouchesButFollowsTheProgram) {
  auto s = make({{"enabled", false}});
  touchAt(engine::TouchPhase::Began, *s, 150);
  touchAt(engine::TouchPhase::Ended, *s, 150);
  EXPECT_EQ(s->prop("value").num(), 0);
  EXPECT_FLOAT_EQ(s->bubble()->alpha, 0);
  s->set("value", 1);
  EXPECT_EQ(s->knob()->x, 180);
  EXPECT_EQ(changes, std::vector<double>({1}));
}

TEST_F(Sliders, AnOnChangeThatRemovesTheSliderEndsCleanly) {
  auto s = make({});
  // The slider is removed from inside its own report, so the code that called the handler must not
  // go on using its properties afterwards.
  s->Props->set("onChange", Value::fn([this](const Value& e) { gui->_RemoveWidget(e["name"].text()); }));
  // Taken now, because the name cannot be relied on once the slider has been removed.
  const std::string name = s->name();
  // The value jumps from 0 to 130 / 160, so the removal already happens during the press. The move
  // and the release then arrive for a slider that is gone; the test's own pointer keeps the object
  // alive for the coordinate conversion.
  touchAt(engine::TouchPhase::Began, *s, 150);
  touchAt(engine::TouchPhase::Moved, *s, 60);
  touchAt(engine::TouchPhase::Ended, *s, 60);
  EXPECT_EQ(gui->Widgets.count(name), 0u);
}

TEST_F(Sliders, ConsoleLinesOfCreationAndRefusal) {
  gui->SetLogLevel(2);
  ASSERT_TRUE(make({{"name", "ZOOM"}}));
  EXPECT_TRUE(logged("--> Widgets.NewSlider(): Created new widget 'ZOOM'."));
  EXPECT_EQ(gui->GetHandle("ZOOM")->typ, TYPE_SLIDER);
  // Read after the one success, so the two refusals that follow must leave the counter at this
  // number.
  const int counted = gui->widgetCount;
  EXPECT_FALSE(make({{"theme", "nope"}}));
  EXPECT_FALSE(make({{"name", "ZOOM"}}));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: NewSlider(): Invalid theme specified."));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: NewSlider(): Widget name 'ZOOM' is already in use. Try a unique one."));
  EXPECT_EQ(gui->widgetCount, counted);
}

}  // namespace
}  // namespace glasswing::test
