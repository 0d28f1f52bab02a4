// The drag button: the value follows the finger's vertical travel in steps, clamps at its
// limits, reports each change, and shows its bubble only while held.
#include "glasswing/widgets/drag_button.h"

#include "harness.h"

namespace glasswing::test {
namespace {

class DragButtons : public Harness {
protected:
  /// A knob at (200, 400) whose onChange reports land in `changes`.
  std::shared_ptr<DragButton> make(std::initializer_list<std::pair<const std::string, Value>> extra = {}) {
    auto p = Table::make({{"theme", "theme_1"}, {"x", 200}, {"y", 400}});
    p->set("onChange", Value::fn([this](const Value& e) {
      changes.push_back(e["value"].num());
      EXPECT_EQ(e["name"].text(), e["Props"]["name"].text());
    }));
    for (const auto& [k, v] : extra) p->set(k, v);
    return gui->NewDragButton(p);
  }
  /// Presses the knob's centre, moves the finger by dy (negative is up), releases.
  void dragBy(float dy) {
    press(220, 420);
    move(260, 420 + dy / 2);
    move(150, 420 + dy);
    release(150, 420 + dy);
  }
  std::vector<double> changes;
};

TEST_F(DragButtons, PartsAndThePlaceholderBubble) {
  auto b = make();
  ASSERT_TRUE(b);
  ASSERT_EQ(b->numChildren(), 3);
  EXPECT_EQ(gui->getFrame(*b->knob()), 53);
  EXPECT_EQ(b->bubble()->x, -20);
  EXPECT_EQ(b->bubble()->y, 20);
  EXPECT_EQ(b->bubble()->alpha, 0);
  EXPECT_EQ(b->bubbleText()->text(), "000");
  EXPECT_EQ(b->bubbleText()->boxWidth(), 40);
  // The bubble text uses the font size as it is (not doubled).
  EXPECT_FLOAT_EQ(b->bubbleText()->size(), static_cast<float>(b->numProp("fontSize")));
}

TEST_F(DragButtons, DefaultLimitsHoldTheValueBetweenZeroAndOne) {
  auto b = make();
  dragBy(-200);
  EXPECT_EQ(b->numProp("value"), 1);
  dragBy(300);
  EXPECT_EQ(b->numProp("value"), 0);
  EXPECT_EQ(changes, (std::vector<double>{1, 0}));
}

TEST_F(DragButtons, TheValueFollowsTheFingerInStepsAndClamps) {
  struct Case {
    double start;
    float dy;
    double expected;
  };
  const Case cases[] = {{3, -100, 8}, {3, 40, 1}, {3, -9, 3}, {3, -11, 4}, {3, -400, 10}, {3, 400, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dy);
    auto b = make({{"maxValue", 10}, {"value", c.start}});
    dragBy(c.dy);
    EXPECT_EQ(b->numProp("value"), c.expected);
    b->destroy();
  }
  auto stepped = make({{"minValue", -50}, {"maxValue", 50}, {"step", 5}, {"sensitivity", 0.1}});
  changes.clear();
  press(220, 420);
  move(220, 400);  // 20 up: two counted movements of 5
  EXPECT_EQ(stepped->numProp("value"), 10);
  move(220, 445);  // 25 down from the start: round(-2.5) movements
  EXPECT_EQ(stepped->numProp("value"), -15);
  release(220, 445);
  EXPECT_EQ(changes, (std::vector<double>{10, -15}));
}

TEST_F(DragButtons, TheBubbleFadesInWhileHeldAndVanishesAtOnce) {
  auto b = make({{"maxValue", 10}, {"value", 4}});
  press(220, 420);
  EXPECT_EQ(gui->getFrame(*b->knob()), 54);
  EXPECT_EQ(b->bubbleText()->text(), "4");
  EXPECT_EQ(b->bubbleText()->x, -20);
  EXPECT_EQ(b->bubble()->child(2)->x, -30);  // the middle slice, a quarter frame further out
  step(10);
  EXPECT_FLOAT_EQ(b->bubble()->alpha, 1);
  move(220, 380);
  EXPECT_EQ(b->bubbleText()->text(), "6");
  release(220, 380);
  EXPECT_EQ(b->bubble()->alpha, 0);
  EXPECT_EQ(gui->getFrame(*b->knob()), 53);

  auto hidden = make({{"x", 300}, {"hideBubble", true}});
  press(320, 420);
  step(10);
  EXPECT_EQ(hidden->bubble()->alpha, 0);
  release(320, 420);
}

TEST_F(DragButtons, TheFormatterWritesTheBubble) {
  auto b = make({{"maxValue", 30}, {"value", 12}, {"textFormatter", Value::fn([](const Value& v) {
                   return std::to_string(static_cast<int>(v.num())) + "/min";
                 })}});
  press(220, 420);
  EXPECT_EQ(b->bubbleText()->text(), "12/min");
  move(220, 360);
  EXPECT_EQ(b->bubbleText()->text(), "15/min");
  // A text wider than one frame widens the bubble instead of being cut.
  auto t = b->bubbleText();
  const float wide = rt->fonts.measure(t->font(), t->size(), "15/min");
  EXPECT_GE(t->boxWidth(), wide);
  auto middle = b->bubble()->child(2);
  EXPECT_FLOAT_EQ(middle->xScale * middle->width(), t->boxWidth());
  EXPECT_FLOAT_EQ(t->x, -t->boxWidth() / 2);
  release(220, 360);
  // A formatter that answers nothing leaves the number.
  auto quiet = make({{"x", 300}, {"value", 1}, {"textFormatter", Value::fn([](const Value&) {})}});
  press(320, 420);
  EXPECT_EQ(quiet->bubbleText()->text(), "1");
  release(320, 420);
}

TEST_F(DragButtons, NoChangeNoReport) {
  auto b = make({{"maxValue", 10}, {"value", 5}});
  press(220, 420);
  move(300, 425);  // sideways and a little down: less than half a step
  release(300, 425);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(b->numProp("value"), 5);
}

}  // namespace
}  // namespace glasswing::test
