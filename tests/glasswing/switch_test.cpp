// The switch: the state follows the knob under a real finger, the eased slide after release,
// reports only when the resting state differs from the last one reported.
#include "glasswing/widgets/switch.h"

#include "harness.h"

namespace glasswing::test {
namespace {

class Switches : public Harness {
protected:
  /// A 200-wide switch at (0, 400) whose onChange reports land in `changes`.
  std::shared_ptr<Switch> make(std::initializer_list<std::pair<const std::string, Value>> extra = {}) {
    auto p = Table::make({{"theme", "theme_1"}, {"x", 0}, {"y", 400}, {"width", 200}, {"caption", "Rings"}});
    p->set("onChange", Value::fn([this](const Value& e) {
      changes.push_back(e["toggleState"].isTrue());
      EXPECT_EQ(e["name"].text(), e["Props"]["name"].text());
    }));
    for (const auto& [k, v] : extra) p->set(k, v);
    return gui->NewSwitch(p);
  }
  void touchAt(engine::TouchPhase ph, const Switch& s, float lx) {
    const auto p = at(s, lx, 20);
    touch(ph, p.x, p.y);
  }
  void tapAt(const Switch& s, float lx) {
    touchAt(engine::TouchPhase::Began, s, lx);
    touchAt(engine::TouchPhase::Ended, s, lx);
  }
  std::vector<bool> changes;
};

TEST_F(Switches, TrackKnobAndCaptionPlacement) {
  gui->SetLogLevel(2);
  auto s = make();
  ASSERT_TRUE(s);
  ASSERT_EQ(s->numChildren(), 5);
  EXPECT_TRUE(logged("--> Widgets.NewSwitch(): Created new widget '" + s->name() + "'."));
  EXPECT_EQ(shapeOf(*s, "h"), 40);
  EXPECT_EQ(s->leftHalf()->x, 0);
  EXPECT_EQ(s->rightHalf()->x, 40);
  EXPECT_EQ(gui->getFrame(*s->knob()), 57);
  // SwitchRange is unset in the shipped theme: half a frame each side of the centre.
  EXPECT_EQ(s->offX, 20);
  EXPECT_EQ(s->onX, 60);
  EXPECT_EQ(s->knob()->x, 20);
  EXPECT_EQ(s->captionText()->x, 84);

  auto r = make({{"textAlign", "right"}, {"toggleState", true}});
  EXPECT_EQ(r->leftHalf()->x, 120);
  EXPECT_EQ(r->rightHalf()->x, 160);
  EXPECT_EQ(r->knob()->x, 180);
  const float shown = gui->_Measure(*r->captionText()) / 2;
  EXPECT_NEAR(r->captionText()->x, 200 - 80 - 4 - shown, 0.01);
  EXPECT_TRUE(changes.empty());  // creation reports nothing
}

TEST_F(Switches, TapOnRightHalfTurnsOnAfterTheSlideAndOnlyOnce) {
  auto s = make({{"changeSound", 1}});
  tapAt(*s, 55);
  EXPECT_TRUE(s->prop("toggleState").isTrue());
  EXPECT_EQ(s->knob()->x, 55);
  EXPECT_TRUE(changes.empty());  // not before the knob rests
  int frames = 0;
  while (s->slide && frames < 20) {
    step();
    ++frames;
  }
  EXPECT_LE(frames, 6);
  EXPECT_EQ(s->knob()->x, 60);
  EXPECT_EQ(changes, std::vector<bool>{true});

  // Already on: another tap on the right half reports nothing.
  tapAt(*s, 45);
  step(10);
  EXPECT_EQ(s->knob()->x, 60);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(Switches, KnobFollowsTheFingerClampedAndRestsWithinSixFrames) {
  auto s = make();
  touchAt(engine::TouchPhase::Began, *s, 25);
  EXPECT_EQ(s->knob()->x, 25);
  touchAt(engine::TouchPhase::Moved, *s, 500);  // far outside: clamped to the on end
  EXPECT_EQ(s->knob()->x, 60);
  EXPECT_TRUE(s->prop("toggleState").isTrue());
  touchAt(engine::TouchPhase::Moved, *s, -300);
  EXPECT_EQ(s->knob()->x, 20);
  EXPECT_FALSE(s->prop("toggleState").isTrue());
  touchAt(engine::TouchPhase::Moved, *s, 60);
  touchAt(engine::TouchPhase::Ended, *s, 60);
  EXPECT_EQ(changes.size(), 0u);
  step(6);
  EXPECT_EQ(s->slide, 0);
  EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(Switches, DragThereAndBackReportsNothing) {
  auto s = make();
  touchAt(engine::TouchPhase::Began, *s, 20);
  touchAt(engine::TouchPhase::Moved, *s, 60);
  touchAt(engine::TouchPhase::Moved, *s, 22);
  touchAt(engine::TouchPhase::Ended, *s, 22);
  step(10);
  EXPECT_EQ(s->knob()->x, 20);
  EXPECT_TRUE(changes.empty());
}

TEST_F(Switches, TwoQuickTapsEndWithOneSlideAtTheSecondSide) {
  auto s = make();
  tapAt(*s, 58);
  step();
  tapAt(*s, 24);
  step(10);
  EXPECT_EQ(s->knob()->x, 20);
  EXPECT_FALSE(s->prop("toggleState").isTrue());
  EXPECT_TRUE(changes.empty());  // back where the last report left it

  tapAt(*s, 58);
  step();
  tapAt(*s, 22);
  step();
  tapAt(*s, 59);
  step(10);
  EXPECT_EQ(s->knob()->x, 60);
  EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(Switches, SetReportsAtOnceWithoutSlide) {
  auto s = make();
  s->set("toggleState", true);
  EXPECT_EQ(s->knob()->x, 60);
  EXPECT_EQ(s->slide, 0);
  EXPECT_EQ(changes, std::vector<bool>{true});
  s->set("toggleState", true);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(Switches, DestroyedWhileSlidingReportsNothing) {
  auto s = make();
  tapAt(*s, 58);
  step();
  s->destroy();
  step(10);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(s->slide, 0);
}

TEST_F(Switches, TrackTintFollowsTheState) {
  auto s = make({{"color", Value::list({0.2, 0.4, 0.6})}});
  EXPECT_FLOAT_EQ(s->leftHalf()->tint.r, 0.2f);
  EXPECT_FLOAT_EQ(s->knob()->tint.g, 0.4f);
  touchAt(engine::TouchPhase::Began, *s, 59);
  // The shipped SwitchOnColor is white; the knob keeps its colour.
  EXPECT_FLOAT_EQ(s->leftHalf()->tint.r, 1);
  EXPECT_FLOAT_EQ(s->rightHalf()->tint.b, 1);
  EXPECT_FLOAT_EQ(s->knob()->tint.b, 0.6f);
}

TEST_F(Switches, CreationErrors) {
  auto p = Table::make({{"theme", "nope"}});
  EXPECT_FALSE(gui->NewSwitch(p));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: NewSwitch(): Invalid theme specified."));
  ASSERT_TRUE(make({{"name", "SW"}}));
  EXPECT_FALSE(make({{"name", "SW"}}));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: NewSwitch(): Widget name 'SW' is already in use. Try a unique one."));
}

}  // namespace
}  // namespace glasswing::test
