// Checkboxes and radio buttons: placement, toggling by real touches, radio groups, messages.
#include "glasswing/widgets/checkbox.h"

#include "harness.h"

namespace glasswing::test {
namespace {

using Checkboxes = Harness;

TablePtr props(std::initializer_list<std::pair<const std::string, Value>> extra) {
  auto p = Table::make({{"theme", "theme_1"}, {"x", 0}, {"y", 0}, {"width", 200}});
  // Extras are set last and replace the defaults of the same name, so a test can pass its own y or
  // width.
  for (const auto& [k, v] : extra) p->set(k, v);
  return p;
}

/// The middle of the box, where a finger ticks it whatever the caption.
engine::Point onBox(const ToggleBox& w) { return w.localToContent(w.box()->x + 20, 20); }

// One expected placement: boxX is the box's left edge inside the widget, and the flag tells
// whether the caption lies left of the box with its right end against it, or starts to the right
// of it.
struct PlacementCase {
  bool radio;
  const char* align;
  float boxX;
  bool captionEndsBeforeBox;
};

TEST_F(Checkboxes, BoxAndCaptionSitWhereTheAlignmentSays) {
  // The alignment names the caption's side, not the box's. With the caption on the right the box
  // stands at 0; otherwise it moves to the far end, at 300 - 40 = 260. Checkboxes treat center
  // like left.
  const PlacementCase cases[] = {
      {false, "right", 0, false},
      {false, "left", 260, true},
      {false, "center", 260, true},
      {true, "right", 0, false},
      {true, "left", 260, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.radio ? "radio " : "checkbox ") + c.align);
    auto p = props({{"width", 300}, {"caption", "Asteroids"}, {"textAlign", c.align}});
    std::shared_ptr<ToggleBox> w;
    if (c.radio) w = gui->NewRadiobutton(p);
    else w = gui->NewCheckbox(p);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->numChildren(), c.radio ? 3 : 4);
    EXPECT_EQ(shapeOf(*w, "h"), 40);
    EXPECT_FLOAT_EQ(w->box()->x, c.boxX);
    EXPECT_FLOAT_EQ(w->box()->y, 0);
    auto cap = w->captionText();
    EXPECT_EQ(cap->text(), "Asteroids");
    EXPECT_FLOAT_EQ(cap->xScale, 0.5f);
    EXPECT_FLOAT_EQ(cap->y, 20);
    // The measured width is that of the unscaled text, so it is halved to match the caption's
    // scale of 0.5.
    const float shown = gui->_Measure(*cap) / 2;
    const float gap = c.radio ? 0.0f : 4.0f;
    // A caption on the left ends at 256 for a checkbox and at 260 for a radio button; one on the
    // right starts at 44 or 40.
    if (c.captionEndsBeforeBox) EXPECT_FLOAT_EQ(cap->x + shown, c.boxX - gap);
    else EXPECT_FLOAT_EQ(cap->x, 40 + gap);
    if (!c.radio) {
      // The cast holds because this branch is reached only for widgets made by NewCheckbox. The
      // shadow repeats the caption 2 to the right and 2 down, at half opacity.
      auto shadow = std::static_pointer_cast<Checkbox>(w)->shadowText();
      EXPECT_FLOAT_EQ(shadow->x, cap->x + 2);
      EXPECT_FLOAT_EQ(shadow->y, cap->y + 2);
      EXPECT_FLOAT_EQ(shadow->color.a, 0.5f);
    }
    // All cases use the same position, so each widget goes before the next one is made.
    w->destroy();
  }
}

TEST_F(Checkboxes, ALongCaptionIsCutToTheRoomBesideTheBox) {
  auto c = gui->NewCheckbox(props({{"width", 120}, {"caption", "Show the info panel on every planet"}}));
  const std::string shown = c->captionText()->text();
  ASSERT_GT(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  // The shadow has to be cut along with the caption, or the longer text would show behind it.
  EXPECT_EQ(c->shadowText()->text(), shown);
  EXPECT_EQ(c->prop("caption").text(), "Show the info panel on every planet");
}

TEST_F(Checkboxes, EachTouchFlipsTheStateAndBothEventsCarryTheNewOne) {
  auto c = gui->NewCheckbox(props({{"caption", "Overlays"}}));
  std::vector<std::pair<std::string, bool>> events;
  // The handlers are put straight into the record after creation, so the widget must look them up
  // when the event happens rather than keep those it was made with.
  c->Props->set("onPress", Value::fn([&](const Value& e) { events.emplace_back("press", e["toggleState"].isTrue()); }));
  c->Props->set("onRelease", Value::fn([&](const Value& e) {
    events.emplace_back(e["inside"].isTrue() ? "release inside" : "release outside", e["toggleState"].isTrue());
  }));
  // Frame 31 is the empty box and 32 the ticked one.
  EXPECT_EQ(gui->getFrame(*c->box()), 31);
  const auto p = centre(*c);
  tap(p.x, p.y);
  EXPECT_TRUE(c->prop("toggleState").isTrue());
  EXPECT_EQ(gui->getFrame(*c->box()), 32);
  // Dragged off before the release: the change made at the press stands.
  press(p.x, p.y);
  move(p.x, 300);
  // The widget is only 40 high, so a release at y 300 is outside. The release event still arrives
  // and carries the state set by the press.
  release(p.x, 300);
  EXPECT_FALSE(c->prop("toggleState").isTrue());
  EXPECT_EQ(gui->getFrame(*c->box()), 31);
  const std::vector<std::pair<std::string, bool>> want = {
      {"press", true}, {"release inside", true}, {"press", false}, {"release outside", false}};
  EXPECT_EQ(events, want);
}

TEST_F(Checkboxes, DisabledOnesIgnoreTouchesButTakeSet) {
  auto c = gui->NewCheckbox(props({{"enabled", false}}));
  auto r = gui->NewRadiobutton(props({{"y", 100}, {"enabled", false}}));
  bool called = false;
  c->Props->set("onPress", Value::fn([&](const Value&) { called = true; }));
  // Touching the box itself rules out a miss: a touch here would flip the state if the widget were
  // enabled.
  tap(onBox(*c).x, onBox(*c).y);
  tap(onBox(*r).x, onBox(*r).y);
  EXPECT_FALSE(called);
  EXPECT_FALSE(c->prop("toggleState").isTrue());
  EXPECT_FALSE(r->prop("toggleState").isTrue());
  // Being disabled blocks touches only; set still changes the state and redraws the box.
  c->set("toggleState", true);
  EXPECT_EQ(gui->getFrame(*c->box()), 32);
}

TEST_F(Checkboxes, ARadioGroupHoldsOneSelection) {
  auto a = gui->NewRadiobutton(props({{"name", "A"}, {"toggleGroup", "speed"}, {"toggleState", true}}));
  auto b = gui->NewRadiobutton(props({{"name", "B"}, {"y", 50}, {"toggleGroup", "speed"}}));
  auto other = gui->NewRadiobutton(props({{"name", "O"}, {"y", 100}, {"toggleGroup", "size"}, {"toggleState", true}}));
  // Radio buttons have their own pair of frames: 44 when selected and 43 when not.
  EXPECT_EQ(gui->getFrame(*a->box()), 44);
  EXPECT_EQ(gui->getFrame(*b->box()), 43);

  int offEvents = 0;
  // Both handlers belong to a, which is only ever turned off by the touch on b. A count above zero
  // would mean that losing the selection was reported like a touch.
  a->Props->set("onPress", Value::fn([&](const Value&) { ++offEvents; }));
  a->Props->set("onRelease", Value::fn([&](const Value&) { ++offEvents; }));
  tap(onBox(*b).x, onBox(*b).y);
  EXPECT_TRUE(b->prop("toggleState").isTrue());
  EXPECT_FALSE(a->prop("toggleState").isTrue());
  EXPECT_EQ(gui->getFrame(*a->box()), 43);
  EXPECT_EQ(gui->getFrame(*b->box()), 44);
  EXPECT_EQ(offEvents, 0);  // the radio turned off hears nothing
  EXPECT_TRUE(other->prop("toggleState").isTrue());  // another group is untouched

  // Touching the selected one keeps it selected; only the program empties a group.
  tap(onBox(*b).x, onBox(*b).y);
  EXPECT_TRUE(b->prop("toggleState").isTrue());
  // Clearing the selected radio from the program does not pass the selection on to another member,
  // so a group may be left with none.
  b->set("toggleState", false);
  EXPECT_EQ(gui->getFrame(*b->box()), 43);
  EXPECT_FALSE(a->prop("toggleState").isTrue());
}

TEST_F(Checkboxes, RadiosWithoutAGroupShareOneAndANewSelectedOneWins) {
  auto a = gui->NewRadiobutton(props({{"toggleState", true}}));
  // Its distance from the first radio shows that position plays no part: radios without a
  // toggleGroup form one common group, kept apart from every named one.
  auto b = gui->NewRadiobutton(props({{"x", 240}, {"y", 400}}));
  auto grouped = gui->NewRadiobutton(props({{"y", 100}, {"toggleGroup", "g"}, {"toggleState", true}}));
  tap(onBox(*b).x, onBox(*b).y);
  EXPECT_FALSE(a->prop("toggleState").isTrue());
  EXPECT_TRUE(grouped->prop("toggleState").isTrue());
  // Creating a radio that is already selected must clear the group just as a touch does, and the
  // box of the one turned off has to be redrawn as well.
  auto c = gui->NewRadiobutton(props({{"y", 200}, {"toggleState", true}}));
  EXPECT_FALSE(b->prop("toggleState").isTrue());
  EXPECT_EQ(gui->getFrame(*b->box()), 43);
  EXPECT_TRUE(c->prop("toggleState").isTrue());
  // Checkboxes never take part in radio groups.
  auto box = gui->NewCheckbox(props({{"y", 300}, {"toggleState", true}}));
  // This touch turns off c, which shares the unnamed group with a, while the ticked checkbox keeps
  // its state although it has no toggleGroup either.
  tap(onBox(*a).x, onBox(*a).y);
  EXPECT_TRUE(box->prop("toggleState").isTrue());
  EXPECT_FALSE(c->prop("toggleState").isTrue());
}

TEST_F(Checkboxes, ConsoleLinesOfCreationAndRefusal) {
  // The level is set before anything is made, because the lines looked for are written during
  // creation.
  gui->SetLogLevel(2);
  ASSERT_TRUE(gui->NewCheckbox(props({{"name", "CB"}})));
  ASSERT_TRUE(gui->NewRadiobutton(props({{"name", "RB"}})));
  EXPECT_TRUE(logged("--> Widgets.NewCheckbox(): Created new widget 'CB'."));
  EXPECT_TRUE(logged("--> Widgets.NewRadiobutton(): Created new widget 'RB'."));
  // Taken after the two successful creations, so the four refusals below must leave it as it is.
  // Each of them returns an empty pointer and logs its reason.
  const int counted = gui->widgetCount;
  EXPECT_FALSE(gui->NewCheckbox(props({{"theme", "nope"}})));
  EXPECT_FALSE(gui->NewRadiobutton(props({{"theme", "nope"}})));
  // Names are unique across widget types: a checkbox may not take a radio button's name, nor the
  // other way round.
  EXPECT_FALSE(gui->NewCheckbox(props({{"name", "RB"}})));
  EXPECT_FALSE(gui->NewRadiobutton(props({{"name", "CB"}})));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: NewCheckbox(): Invalid theme specified."));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: NewRadiobutton(): Invalid theme specified."));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: NewCheckbox(): Widget name 'RB' is already in use. Try a unique one."));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: NewRadiobutton(): Widget name 'CB' is already in use. Try a unique one."));
  EXPECT_EQ(gui->widgetCount, counted);
  // The refused widgets must not have replaced the holders of these names, so each handle still
  // has its first type.
  EXPECT_EQ(gui->GetHandle("CB")->typ, TYPE_CHECKBOX);
  EXPECT_EQ(gui->GetHandle("RB")->typ, TYPE_RADIO);
}

}  // namespace
}  // namespace glasswing::test
