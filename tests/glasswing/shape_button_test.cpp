// The shape and square buttons: their parts, press looks, toggle groups of their own,
// and the creation messages of the five kinds of this family.
#include "glasswing/widgets/calendar.h"
#include "glasswing/widgets/drag_button.h"
#include "glasswing/widgets/icon_bar.h"
#include "glasswing/widgets/shape_button.h"
#include "glasswing/widgets/square_button.h"

#include "engine/display/shapes.h"
#include "harness.h"

namespace glasswing::test {
namespace {

using ShapeButtons = Harness;

// The theme goes in first and the extras after it, so a test can replace it, as the "nope" case
// below does.
TablePtr props(std::initializer_list<std::pair<const std::string, Value>> extra) {
  auto p = Table::make({{"theme", "theme_1"}});
  for (const auto& [k, v] : extra) p->set(k, v);
  return p;
}

TEST_F(ShapeButtons, CreationMessagesOfEveryKind) {
  // Set before anything is created, because the creation messages are read back from the log.
  gui->SetLogLevel(2);
  struct Kind {
    const char* ctor;
    std::function<std::shared_ptr<Widget>(TablePtr)> make;
    const char* created;
  };
  // The constructors are wrapped in lambdas so that one loop can drive all five. In the last
  // column the shape button has wording of its own, while the other four share "Created new
  // widget".
  const Kind kinds[] = {
      {"NewShapeButton", [&](TablePtr p) { return gui->NewShapeButton(p); }, "Created new shape button"},
      {"NewSquareButton", [&](TablePtr p) { return gui->NewSquareButton(p); }, "Created new widget"},
      {"NewDragButton", [&](TablePtr p) { return gui->NewDragButton(p); }, "Created new widget"},
      {"NewIconBar", [&](TablePtr p) { return gui->NewIconBar(p); }, "Created new widget"},
      {"NewCalendar", [&](TablePtr p) { return gui->NewCalendar(p); }, "Created new widget"},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.ctor);
    const std::string name = std::string("W_") + k.ctor;
    auto icons = Value::list({Value(Table::make({{"icon", 1}}))});
    // Refused for its theme, before any widget holds a name. The duplicate further down has a
    // valid theme, so it can fail on the name alone.
    EXPECT_FALSE(k.make(props({{"theme", "nope"}, {"icons", icons}})));
    EXPECT_TRUE(logged(std::string("!!! WIDGET ERROR: ") + k.ctor + "(): Invalid theme specified."));
    auto w = k.make(props({{"name", name}, {"icons", icons}}));
    ASSERT_TRUE(w);
    EXPECT_TRUE(logged(std::string("--> Widgets.") + k.ctor + "(): " + k.created + " '" + name + "'."));
    EXPECT_FALSE(k.make(props({{"name", name}, {"icons", icons}})));
    EXPECT_TRUE(logged(std::string("!!! WIDGET ERROR: ") + k.ctor + "(): Widget name '" + name +
                       "' is already in use. Try a unique one."));
  }
  // Works because the loop leaves its widgets registered; destroying them there would make these
  // lookups return null.
  EXPECT_EQ(gui->GetHandle("W_NewShapeButton")->typ, TYPE_SHAPEBUTTON);
  EXPECT_EQ(gui->GetHandle("W_NewSquareButton")->typ, TYPE_SQUAREBUTTON);
  EXPECT_EQ(gui->GetHandle("W_NewDragButton")->typ, TYPE_DRAGBUTTON);
  EXPECT_EQ(gui->GetHandle("W_NewIconBar")->typ, TYPE_ICONBAR);
  EXPECT_EQ(gui->GetHandle("W_NewCalendar")->typ, TYPE_CALENDAR);
}

// The icon is stretched to the button less 4 units on every side: 120 − 8 = 112 wide and 80 − 8 =
// 72 high. Its proportions are not kept.
TEST_F(ShapeButtons, IconWithoutCaptionFillsTheButtonFourUnitsIn) {
  auto b = gui->NewShapeButton(props({{"width", 120}, {"height", 80}, {"icon", 5}, {"flipIconX", true}}));
  ASSERT_TRUE(b);
  ASSERT_EQ(b->numChildren(), 4);  // no picture child while no image is set
  auto ic = b->iconSprite();
  EXPECT_TRUE(ic->isVisible);
  EXPECT_EQ(gui->getFrame(*ic), 5);
  // An unscaled icon is 85 units wide, so scale times 85 is the drawn width. A mirrored icon would
  // give −112, so flipIconX has no effect on an icon that fills the button.
  EXPECT_FLOAT_EQ(ic->xScale * 85, 112);  // stretched, and not mirrored
  EXPECT_FLOAT_EQ(ic->yScale * 85, 72);
  EXPECT_FLOAT_EQ(ic->x, 60);
  EXPECT_FLOAT_EQ(ic->y, 40);
  auto rect = std::dynamic_pointer_cast<engine::RoundedRect>(b->pressRect());
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->x, 4);
  EXPECT_EQ(rect->w, 112);
  EXPECT_EQ(rect->h, 72);
  // The press rectangle exists from creation on and is merely hidden, so a press shows it and does
  // not have to build it.
  EXPECT_FALSE(rect->isVisible);
}

TEST_F(ShapeButtons, PressColourIsCompletedAndSaturates) {
  auto plain = gui->NewShapeButton(props({{"width", 100}, {"height", 40}}));
  const Value pc = plain->prop("pressColor");
  ASSERT_TRUE(pc.isTable());
  EXPECT_EQ(pc.table()->size(), 4);
  EXPECT_EQ(pc[4].num(), 100);
  auto rect = std::dynamic_pointer_cast<engine::RoundedRect>(plain->pressRect());
  // The stored fourth entry of 100 arrives in the fill as an alpha of 1: values above the range
  // are cut off when the colour is applied, not when it is stored.
  EXPECT_EQ(rect->fill.color, (engine::Color{0, 0, 0, 1}));

  // Three entries, so the fourth is missing and gets filled in. A colour table shared between
  // buttons is therefore changed by the first one that uses it.
  auto red = Table::list({1, 0, 0});
  auto tinted = gui->NewShapeButton(props({{"width", 100}, {"height", 40}, {"pressColor", red}}));
  EXPECT_EQ(red->size(), 4);  // the caller's own colour, completed in place
  EXPECT_EQ(red->at(4).num(), 100);
  // An alpha already within the range must pass through unchanged, unlike the 100 above.
  auto half = gui->NewShapeButton(props({{"width", 100}, {"height", 40}, {"pressColor", Value::list({0, 0, 1, 0.5})}}));
  EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<engine::RoundedRect>(half->pressRect())->fill.color.a, 0.5f);
}

TEST_F(ShapeButtons, ShineOnlyWithABorder) {
  auto bare = gui->NewShapeButton(props({{"width", 100}, {"height", 60}}));
  EXPECT_EQ(bare->pressGroup()->numChildren(), 1);
  auto framed = gui->NewShapeButton(props({{"width", 100}, {"height", 60}, {"border", Value::list({"normal", 6})}}));
  ASSERT_EQ(framed->pressGroup()->numChildren(), 2);
  auto shine = std::dynamic_pointer_cast<engine::RoundedRect>(framed->pressGroup()->child(2));
  // As wide as the area 4 units inside the button: 100 − 2 × 4 = 92.
  EXPECT_EQ(shine->w, 92);
  EXPECT_EQ(shine->h, 22);
  EXPECT_FLOAT_EQ(shine->fill.color.a, 0.125f);
}

// The parts are laid out from the left. The 45-unit icon starts 4 units in, so its centre is at 4
// + 22.5 = 26.5; the caption follows 4 units after the icon's right edge, at 26.5 + 22.5 + 4 = 53.
// Both are centred at half the height, 25.
TEST_F(ShapeButtons, CaptionAndIconSideBySide) {
  auto b = gui->NewShapeButton(props({{"width", 200}, {"height", 50}, {"caption", "Go"}, {"icon", 2}}));
  auto ic = b->iconSprite();
  EXPECT_FLOAT_EQ(ic->xScale, 45 / 85.0f);
  EXPECT_FLOAT_EQ(ic->x, 22.5f + 4);
  EXPECT_FLOAT_EQ(ic->y, 25);
  EXPECT_FLOAT_EQ(b->captionText()->x, 26.5f + 22.5f + 4);
  EXPECT_FLOAT_EQ(b->captionText()->y, 25);
  EXPECT_FLOAT_EQ(b->captionText()->xScale, 0.5f);
}

TEST_F(ShapeButtons, AToggledButtonKeepsItsPressRectangleUntilReleasedOverItselfAgain) {
  auto b = gui->NewShapeButton(props({{"x", 0}, {"y", 0}, {"width", 100}, {"height", 60}, {"caption", "Sun"},
                                       {"toggleButton", true}}));
  // The resting position is kept because a press moves the caption by one unit. After the release
  // that shift is undone although the press rectangle stays visible, so the two looks must be
  // handled separately.
  const float cx = b->captionText()->x;
  press(50, 30);
  EXPECT_TRUE(b->pressRect()->isVisible);
  EXPECT_FLOAT_EQ(b->captionText()->x, cx + 1);
  release(50, 30);
  EXPECT_TRUE(b->prop("toggleState").isTrue());
  EXPECT_TRUE(b->pressRect()->isVisible);
  EXPECT_FLOAT_EQ(b->captionText()->x, cx);
  // Released outside: nothing flips.
  press(50, 30);
  // The finger went down on the button but comes up elsewhere, so the state stays on; the flip
  // belongs to a release over the button.
  release(300, 300);
  EXPECT_TRUE(b->prop("toggleState").isTrue());
  tap(50, 30);
  EXPECT_FALSE(b->prop("toggleState").isTrue());
  EXPECT_FALSE(b->pressRect()->isVisible);
}

TEST_F(ShapeButtons, ToggleGroupsExcludeEachOtherButNotPushButtons) {
  auto a = gui->NewShapeButton(props({{"x", 0}, {"y", 0}, {"width", 100}, {"height", 60}, {"toggleButton", true},
                                       {"toggleGroup", "g"}}));
  auto b = gui->NewShapeButton(props({{"x", 120}, {"y", 0}, {"width", 100}, {"height", 60}, {"toggleButton", true},
                                       {"toggleGroup", "g"}}));
  // An ordinary button with the same group value, already on. It would be switched off by the taps
  // below if groups reached across kinds of widgets.
  auto push = gui->NewButton(props({{"x", 0}, {"y", 200}, {"width", 100}, {"toggleButton", true}, {"toggleGroup", "g"},
                                     {"toggleState", true}}));
  tap(50, 30);
  EXPECT_TRUE(a->prop("toggleState").isTrue());
  tap(170, 30);
  EXPECT_TRUE(b->prop("toggleState").isTrue());
  EXPECT_FALSE(a->prop("toggleState").isTrue());
  // The first button was not touched this time, so its look must be updated by the group along
  // with its state.
  EXPECT_FALSE(a->pressRect()->isVisible);
  EXPECT_TRUE(push->prop("toggleState").isTrue());
}

TEST_F(ShapeButtons, APictureTakesTheIconsPlaceAndGoesWithItsImage) {
  // The file has to exist before the button is created, since the picture must report itself
  // loaded straight afterwards.
  writeSheet(res_ / "photo.png", 64);
  auto b = gui->NewShapeButton(props({{"x", 0}, {"y", 0}, {"width", 90}, {"height", 70}, {"icon", 3}, {"image", "photo.png"},
                                       {"flipIconY", true}}));
  // Four children as for a button with no image, plus the picture. The icon stays among them,
  // hidden, so it can come back later.
  ASSERT_EQ(b->numChildren(), 5);
  auto pic = b->picture();
  ASSERT_TRUE(pic);
  EXPECT_TRUE(pic->loaded());
  EXPECT_FALSE(b->iconSprite()->isVisible);
  // The picture covers the full 90 × 70 without the 4-unit margin of an icon. The flip flag
  // applies to it as a scale of −1, and a press moves it by one unit just like the caption.
  EXPECT_EQ(pic->width(), 90);
  EXPECT_EQ(pic->height(), 70);
  EXPECT_FLOAT_EQ(pic->yScale, -1);
  EXPECT_FLOAT_EQ(pic->x, 45);
  press(45, 35);
  EXPECT_FLOAT_EQ(pic->x, 46);
  release(45, 35);
  EXPECT_FLOAT_EQ(pic->x, 45);
  // An empty image name removes the picture child and shows the icon again, without creating the
  // button anew.
  b->set("image", "");
  EXPECT_EQ(b->numChildren(), 4);
  EXPECT_TRUE(b->iconSprite()->isVisible);
}

using SquareButtons = Harness;

TEST_F(SquareButtons, OneFrameWithItsIconCentred) {
  auto b = gui->NewSquareButton(props({{"x", 0}, {"y", 0}, {"width", 200}, {"icon", 4}, {"color", Value::list({1, 0.5, 0})}}));
  ASSERT_EQ(b->numChildren(), 3);
  // The width of 200 is ignored: the shape comes out as 40 × 40, and the icon's centre at 20
  // follows from that.
  EXPECT_EQ(shapeOf(*b, "w"), 40);
  EXPECT_EQ(shapeOf(*b, "h"), 40);
  // Three frames stand for the looks used in these tests: 19 at rest, 20 while pressed, 21 when
  // toggled on.
  EXPECT_EQ(gui->getFrame(*b->square()), 19);
  EXPECT_FLOAT_EQ(b->square()->tint.g, 0.5f);
  EXPECT_FLOAT_EQ(b->iconSprite()->x, 20);
  EXPECT_FLOAT_EQ(b->iconSprite()->xScale, 45 / 85.0f);
  press(20, 20);
  EXPECT_EQ(gui->getFrame(*b->square()), 20);
  EXPECT_FLOAT_EQ(b->iconSprite()->x, 21);
  release(20, 20);
  EXPECT_EQ(gui->getFrame(*b->square()), 19);
  EXPECT_FLOAT_EQ(b->iconSprite()->y, 20);
}

TEST_F(SquareButtons, AToggleGroupOfThreeKeepsAtMostOneOn) {
  std::vector<std::shared_ptr<SquareButton>> bs;
  // The buttons start at 0, 50 and 100 and are 40 wide, so the taps at 20, 70 and 120 hit their
  // centres.
  for (int i = 0; i < 3; ++i)
    bs.push_back(gui->NewSquareButton(props({{"x", i * 50}, {"y", 0}, {"icon", i + 1}, {"toggleButton", true},
                                              {"toggleGroup", 7}})));
  auto on = [&] {
    std::vector<bool> v;
    for (auto& b : bs) v.push_back(b->prop("toggleState").isTrue());
    return v;
  };
  tap(20, 20);
  EXPECT_EQ(on(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(gui->getFrame(*bs[0]->square()), 21);
  tap(120, 20);
  EXPECT_EQ(on(), (std::vector<bool>{false, false, true}));
  // Checks that the button switched off by its group also goes back to the resting frame, though
  // no touch reached it.
  EXPECT_EQ(gui->getFrame(*bs[0]->square()), 19);
  // Split into press and release to see the pressed frame in between; the states are compared
  // after the release.
  press(70, 20);
  EXPECT_EQ(gui->getFrame(*bs[1]->square()), 20);
  release(70, 20);
  EXPECT_EQ(on(), (std::vector<bool>{false, true, false}));
  tap(70, 20);  // off again: a group may hold none
  EXPECT_EQ(on(), (std::vector<bool>{false, false, false}));
  // A shape button of the same group value is not a member.
  auto shape = gui->NewShapeButton(props({{"x", 300}, {"y", 0}, {"width", 60}, {"height", 40}, {"toggleButton", true},
                                           {"toggleGroup", 7}, {"toggleState", true}}));
  // The shape button was created switched on. Turning on a square button with group value 7 must
  // leave it so, because the groups of the two kinds are kept apart.
  tap(20, 20);
  EXPECT_TRUE(shape->prop("toggleState").isTrue());
}

}  // namespace
}  // namespace glasswing::test
