// Touch dispatch through real touches on the display tree.
#include "harness.h"

namespace glasswing::test {
namespace {

// Sends presses, moves and releases through the display tree and checks which widget reacts, in
// what order callbacks run and what state remains. A press gives its widget the focus, and later
// moves and releases go to that widget even when the finger is elsewhere. Callbacks record into
// locals captured by reference, and the harness collects played sounds in `sounds`. Buttons mostly
// sit at fixed places so that plain coordinates hit them; those inside windows need layout()
// before their position is read.
class Touch : public Harness {
protected:
  std::shared_ptr<Window> window(const std::string& name, double x = 40, double y = 100) {
    return gui->NewWindow(Table::make({{"name", name}, {"theme", "theme_1"}, {"x", x}, {"y", y}, {"width", 300},
                                       {"height", 200}, {"margin", 10}}));
  }
  // Uses `extra` itself and not a copy, so the caller's table is changed. Name, theme and parent
  // are overwritten, while width and caption are filled in only when absent.
  std::shared_ptr<Button> button(const std::string& name, const Value& parent = {}, TablePtr extra = nullptr) {
    auto p = extra ? extra : Table::make();
    p->set("name", name);
    p->set("theme", "theme_1");
    p->set("parentGroup", parent);
    if (!p->has("width")) p->set("width", 150);
    if (!p->has("caption")) p->set("caption", name);
    return gui->NewButton(p);
  }
};

TEST_F(Touch, PressDragReleaseCallbacksWithTheEventRecord) {
  std::vector<std::string> seen;
  auto b = button("B", {}, Table::make({{"x", 100}, {"y", 100}}));
  // Set on Props after creation, which works because the callbacks are looked up when the touch
  // arrives.
  b->Props->set("onPress", Value::fn([&](const Value& e) {
    seen.push_back("press " + e["name"].text() + " inside=" + e["inside"].toText());
    EXPECT_EQ(e["Widget"].object(), b);
    EXPECT_EQ(e["Props"].table(), b->Props);
    // lx and ly are relative to the widget: the press at (120, 110) on a button at (100, 100)
    // gives (20, 10).
    EXPECT_FLOAT_EQ(static_cast<float>(e["lx"].num()), 20);
    EXPECT_FLOAT_EQ(static_cast<float>(e["ly"].num()), 10);
  }));
  b->Props->set("onDrag", Value::fn([&](const Value& e) { seen.push_back("drag inside=" + e["inside"].toText()); }));
  b->Props->set("onRelease", Value::fn([&](const Value& e) { seen.push_back("release inside=" + e["inside"].toText()); }));
  press(120, 110);
  EXPECT_EQ(rt->input.focus(), b);
  EXPECT_TRUE(b->isFocus);
  move(400, 110);  // off the button
  move(130, 115);  // back
  // Far outside the button, yet the release still reaches it through the focus, with inside=false.
  release(500, 500);
  EXPECT_FALSE(b->isFocus);
  EXPECT_EQ(seen, (std::vector<std::string>{"press B inside=true", "drag inside=false", "drag inside=true",
                                            "release inside=false"}));
  EXPECT_EQ(sounds, std::vector<std::string>{"PRESS"});
}

TEST_F(Touch, ADisabledWindowsWidgetsIgnoreTouches) {
  auto w = window("W");
  int presses = 0;
  auto b = button("B", "W", Table::make({{"onPress", Value::fn([&](const Value&) { ++presses; })}}));
  // Settles the button's place in the window, so that the centre read next is where the taps must
  // go.
  w->layout();
  const auto c = centre(*b);
  w->enable(false);
  // Disabling the window leaves the button's own property untouched, so the touch code has to take
  // the window's state into account as well.
  EXPECT_TRUE(b->prop("enabled").isTrue());
  tap(c.x, c.y);
  EXPECT_EQ(presses, 0);
  EXPECT_FALSE(b->isFocus);
  EXPECT_TRUE(sounds.empty());
  w->enable(true);
  tap(c.x, c.y);
  EXPECT_EQ(presses, 1);
}

TEST_F(Touch, ADisabledWidgetSwallowsTheTouchWithoutReacting) {
  int behind = 0, presses = 0;
  auto under = button("Under", {}, Table::make({{"x", 100}, {"y", 100},
                                                {"onPress", Value::fn([&](const Value&) { ++behind; })}}));
  // Same place as Under but created later, so it lies on top and receives the touch first.
  auto b = button("B", {}, Table::make({{"x", 100}, {"y", 100}, {"onPress", Value::fn([&](const Value&) { ++presses; })}}));
  b->enable(false);
  tap(120, 110);
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(behind, 0);  // consumed: never reaches what lies behind
}

TEST_F(Touch, OnPressThatDestroysItsWidgetEndsCleanly) {
  gui->ShowTouches(true, 256);
  std::shared_ptr<Button> b;
  int releases = 0;
  b = button("B", {}, Table::make({{"x", 100}, {"y", 100},
                                   {"onPress", Value::fn([&](const Value& e) { e["Widget"].as<Widget>()->destroy(); })},
                                   {"onRelease", Value::fn([&](const Value&) { ++releases; })}}));
  // Keeps a hold on the table so that it can be examined after destroy(), which must empty it.
  auto props = b->Props;
  press(120, 110);
  EXPECT_EQ(gui->GetHandle("B"), nullptr);
  EXPECT_TRUE(props->empty());
  EXPECT_EQ(rt->input.focus(), nullptr);
  EXPECT_FALSE(gui->Highlight->isVisible);  // no touch marker for a press that removed its widget
  // The finger is still down when the widget is gone. The rest of the gesture must find no focus,
  // call nothing and report no error.
  move(130, 110);
  release(130, 110);
  EXPECT_EQ(releases, 0);
  EXPECT_EQ(rt->errors.reported(), 0);
}

TEST_F(Touch, OnReleaseThatDestroysItsWidgetEndsCleanly) {
  // A toggle button also has toggle state to deal with around the release, so this covers
  // destruction in the middle of that work.
  auto b = button("B", {}, Table::make({{"x", 100}, {"y", 100}, {"toggleButton", true},
                                        {"onRelease", Value::fn([&](const Value& e) { e["Widget"].as<Widget>()->destroy(); })}}));
  tap(120, 110);
  EXPECT_EQ(gui->GetHandle("B"), nullptr);
  EXPECT_EQ(rt->errors.reported(), 0);
  tap(120, 110);  // nothing there any more
}

TEST_F(Touch, DisablingItselfInOnPressReleasesTheFocus) {
  auto b = button("B", {}, Table::make({{"x", 100}, {"y", 100},
                                        {"onPress", Value::fn([&](const Value& e) { e["Widget"].as<Widget>()->enable(false); })}}));
  int releases = 0;
  b->Props->set("onRelease", Value::fn([&](const Value&) { ++releases; }));
  press(120, 110);
  // Disabling in the callback must drop the focus at once, not at the release; the release that
  // follows then has no receiver and onRelease stays silent.
  EXPECT_FALSE(b->isFocus);
  EXPECT_EQ(rt->input.focus(), nullptr);
  release(120, 110);
  EXPECT_EQ(releases, 0);
}

TEST_F(Touch, TapToFrontRaisesTheWindowBeforeOnWidgetPressAndOnPress) {
  auto w1 = window("W1", 40, 100);
  auto w2 = window("W2", 60, 120);  // on top, covering most of W1
  auto b = button("B", "W1");
  w1->layout();
  std::vector<int> depthSeen;
  // The window hears of presses on its child widgets, and the event names the child, not the
  // window.
  w1->Props->set("onWidgetPress", Value::fn([&](const Value& e) {
    EXPECT_EQ(e["name"].text(), "B");
    depthSeen.push_back(*gui->GetDepth("W1"));
  }));
  b->Props->set("onPress", Value::fn([&](const Value&) { depthSeen.push_back(*gui->GetDepth("W1")); }));
  // a point of the button that W2 does not cover
  const auto p = at(*b, 5, 5);
  // W2 starts at x = 60, so a point further right could land on W2 and the test would check the
  // wrong window.
  ASSERT_LT(p.x, 60);
  // Depths count from 1 at the back, so the number of children is the depth of the frontmost
  // object.
  const int top = rt->display()->numChildren();
  EXPECT_LT(*gui->GetDepth("W1"), top);
  tap(p.x, p.y);
  // Both callbacks already see W1 in front, so raising comes before either of them is called.
  EXPECT_EQ(depthSeen, (std::vector<int>{top, top}));
  EXPECT_EQ(w1->prop("zindex").num(), top);

  w1->Props->set("tapToFront", false);
  w2->toFront();
  depthSeen.clear();
  tap(p.x, p.y);
  // Bringing W2 forward moved W1 down by one place, and with tapToFront off the tap leaves it
  // there while both callbacks still run.
  EXPECT_EQ(depthSeen, (std::vector<int>{top - 1, top - 1}));
}

TEST_F(Touch, ToggleGroupKeepsAtMostOneToggledButton) {
  auto a = button("A", {}, Table::make({{"x", 0}, {"y", 0}, {"toggleButton", true}, {"toggleGroup", "g"}}));
  auto b = button("B", {}, Table::make({{"x", 0}, {"y", 50}, {"toggleButton", true}, {"toggleGroup", "g"}}));
  auto c = button("C", {}, Table::make({{"x", 0}, {"y", 100}, {"toggleButton", true}, {"toggleGroup", "g"}}));
  auto lone = button("D", {}, Table::make({{"x", 0}, {"y", 150}, {"toggleButton", true}}));
  // One digit per button in the order A, B, C, D, so "0101" means B and D are on.
  auto toggled = [&] {
    std::string s;
    for (auto& w : {a, b, c, lone}) s += w->prop("toggleState").isTrue() ? "1" : "0";
    return s;
  };
  tap(20, 20);
  EXPECT_EQ(toggled(), "1000");
  // Frame 34 is the left cap of a toggled button and frame 10 that of a released one; the look
  // must change along with the state when another member takes over.
  EXPECT_EQ(gui->getFrame(*a->leftCap()), 34);
  tap(20, 70);
  EXPECT_EQ(toggled(), "0100");
  EXPECT_EQ(gui->getFrame(*a->leftCap()), 10);
  tap(20, 170);
  EXPECT_EQ(toggled(), "0101");  // no group: independent
  tap(20, 70);
  EXPECT_EQ(toggled(), "0001");  // releasing the toggled one over itself turns it off
  c->set("toggleState", true);   // setting it through set turns the others off as well
  a->set("toggleState", true);
  // Setting C gave "0011", then setting A turned C off again. D belongs to no group and stays on
  // throughout.
  EXPECT_EQ(toggled(), "1001");
}

TEST_F(Touch, ReleaseOutsideAToggleButtonLeavesItsState) {
  // Starts as true so that the callback has to write false; together with the release count this
  // proves that it ran once and saw the button untoggled.
  bool reported = true;
  int releases = 0;
  auto b = button("B", {}, Table::make({{"x", 0}, {"y", 0}, {"toggleButton", true}}));
  b->Props->set("onRelease", Value::fn([&](const Value& e) {
    ++releases;
    reported = e["toggleState"].isTrue();
    EXPECT_FALSE(e["inside"].truthy());
  }));
  press(20, 20);
  EXPECT_EQ(gui->getFrame(*b->leftCap()), 22);  // pressed look
  move(300, 300);
  EXPECT_EQ(gui->getFrame(*b->leftCap()), 10);  // dragged off: released look
  release(300, 300);
  EXPECT_EQ(releases, 1);
  EXPECT_FALSE(reported);
  EXPECT_FALSE(b->prop("toggleState").truthy());
}

TEST_F(Touch, PressSoundAndTapSoundAndMute) {
  auto b = button("B", {}, Table::make({{"x", 0}, {"y", 0}, {"tapSound", "PRESS"}}));
  tap(20, 20);
  // The press sound and the tap sound are both recorded as "PRESS", so a normal tap leaves two
  // entries and a muted one leaves one.
  EXPECT_EQ(sounds, (std::vector<std::string>{"PRESS", "PRESS"}));
  sounds.clear();
  gui->Mute(true);
  tap(20, 20);
  EXPECT_EQ(sounds, std::vector<std::string>{"PRESS"});
}

TEST_F(Touch, SetSoundsReachesExistingWidgetsOnly) {
  auto a = button("A", {}, Table::make({{"x", 0}, {"y", 0}}));
  gui->SetSounds("TAP", Value(), Value(), Value());
  auto b = button("B", {}, Table::make({{"x", 0}, {"y", 100}}));
  tap(20, 20);
  tap(20, 120);
  // A was there when SetSounds ran and plays "TAP" after its press sound. B came later and plays
  // just the press sound.
  EXPECT_EQ(sounds, (std::vector<std::string>{"PRESS", "TAP", "PRESS"}));
}

TEST_F(Touch, DraggingWithinLimits) {
  auto b = button("B", {}, Table::make({{"x", 50}, {"y", 50}, {"width", 100}}));
  b->makeDraggable(0, 0, 300, 300);
  // The finger holds the button 10 units from its corner on both axes, and that offset is kept
  // during the drag.
  press(60, 60);
  move(400, 70);
  // Unlimited, x would be 400 - 10 = 390. The right edge must stay within 300, so x stops at 300 -
  // 100 = 200, while y follows freely to 70 - 10 = 60.
  EXPECT_EQ(shapeOf(*b, "x"), 200);
  EXPECT_EQ(b->prop("x").num(), 200);
  EXPECT_EQ(shapeOf(*b, "y"), 60);
  move(-100, 500);
  EXPECT_EQ(shapeOf(*b, "x"), 0);
  // The limit applies to the bottom edge, so y stops at 300 minus the button's height of 40.
  EXPECT_EQ(shapeOf(*b, "y"), 300 - 40);
  release(-100, 500);
  b->makeDraggable();
  // The button now rests at (0, 260), so this point hits it, and an unchanged x shows that
  // dragging really is off.
  press(20, 270);
  move(120, 270);
  EXPECT_EQ(shapeOf(*b, "x"), 0);  // no longer draggable

  auto never = button("N", {}, Table::make({{"x", 200}, {"y", 500}}));
  // Calling without limits on a widget that was never draggable must leave it so, not switch
  // dragging on.
  never->makeDraggable();
  EXPECT_FALSE(never->dragEnabled);
  press(210, 510);
  move(300, 600);
  release(300, 600);
  EXPECT_EQ(shapeOf(*never, "x"), 200);
}

TEST_F(Touch, LabelsTakeNoTouches) {
  int presses = 0;
  auto l = gui->NewLabel(Table::make({{"name", "L"}, {"theme", "theme_1"}, {"x", 0}, {"y", 0}, {"width", 200},
                                      {"caption", "label"}, {"onPress", Value::fn([&](const Value&) { ++presses; })}}));
  tap(20, 20);
  EXPECT_EQ(presses, 0);
  EXPECT_TRUE(sounds.empty());
}

TEST_F(Touch, TouchMarkerFlashesAtThePress) {
  gui->ShowTouches(false);
  EXPECT_FALSE(gui->Highlight);
  gui->ShowTouches(true, 256, Value::list({1, 0.5, 0}));
  ASSERT_TRUE(gui->Highlight);
  // Frames are 40 units wide, so a size of 256 gives a scale of 256 / 40 = 6.4.
  EXPECT_FLOAT_EQ(gui->Highlight->xScale, 6.4f);
  EXPECT_FALSE(gui->Highlight->isVisible);
  button("B", {}, Table::make({{"x", 0}, {"y", 0}}));
  tap(30, 20);
  EXPECT_TRUE(gui->Highlight->isVisible);
  EXPECT_EQ(gui->Highlight->x, 30);
  // child() counts from 1, so this is the last child, drawn above everything else. The button was
  // made after the marker, so the press must have raised it.
  EXPECT_EQ(rt->display()->child(rt->display()->numChildren()), gui->Highlight);
  // Nine frames outlast the 250 ms flash, after which the marker hides itself.
  step(9);
  EXPECT_FALSE(gui->Highlight->isVisible);
}

}  // namespace
}  // namespace glasswing::test
