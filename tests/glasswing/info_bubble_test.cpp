// Info bubbles: fitting the caption, the ticker, icon room, placement beside widgets and
// points, the bobbing arrow, layout exemption, touches and removal.
#include "glasswing/widgets/info_bubble.h"

#include <algorithm>
#include <cmath>

#include "harness.h"

namespace glasswing::test {
namespace {

using InfoBubbles = Harness;
// The expected sizes below are built from this value: the bubble is F high, an icon is shown F - 8
// wide, and the gap to a target contains F / 2.
constexpr double F = 40;  // the shipped theme's widgetFrameSize

// Extras are set last and replace the defaults.
TablePtr props(std::initializer_list<std::pair<const std::string, Value>> extra) {
  auto p = Table::make({{"theme", "theme_1"}, {"x", 240}, {"y", 400}});
  for (const auto& [k, v] : extra) p->set(k, v);
  return p;
}

/// Shown width of a caption in the bubble's text style.
float shownWidth(InfoBubble& b, const std::string& caption) {
  auto t = b.captionText();
  // The bubble's own text object is borrowed for measuring, so font and size are the real ones.
  // Its text is put back afterwards, because the tests go on to inspect the caption.
  const std::string keep = t->text();
  t->setText(caption);
  // Halved because the measurement is in the text's own units, twice the shown size.
  const float w = b.gui()._Measure(*t) / 2;
  t->setText(keep);
  return w;
}

TEST_F(InfoBubbles, AnAutoWidthFitsTheCaptionAndAFixedNarrowOneRunsATicker) {
  auto shortOne = gui->NewInfoBubble(props({{"caption", "Hi"}}));
  ASSERT_TRUE(shortOne);
  EXPECT_EQ(shortOne->typ, 0);
  // A short caption does not shrink the bubble below three frames, 3 * 40 = 120.
  EXPECT_EQ(shapeOf(*shortOne, "w"), 3 * F);
  EXPECT_EQ(shapeOf(*shortOne, "h"), F);
  // The property keeps the word "auto"; the width worked out from the caption is found only on the
  // shape.
  EXPECT_EQ(shortOne->prop("width").text(), "auto");
  EXPECT_EQ(shortOne->prop("position").text(), "top");

  const std::string text = "Tap a planet to read about it";
  auto fitted = gui->NewInfoBubble(props({{"caption", text}}));
  const double t = std::round(shownWidth(*fitted, text));
  EXPECT_EQ(shapeOf(*fitted, "w"), t + F + 4);
  // A timer of 0 means that no ticker runs, since the caption fits.
  EXPECT_EQ(fitted->Timer, 0u);
  EXPECT_EQ(fitted->captionText()->text(), text);
  EXPECT_FLOAT_EQ(fitted->captionText()->x, 4);  // MarginX

  auto ticker = gui->NewInfoBubble(props({{"caption", text}, {"width", 150}}));
  ASSERT_NE(ticker->Timer, 0u);
  // The window is the fixed width less the left margin: 150 - 4 = 146, from x 4 to x 150.
  const float room = 150 - 4;
  EXPECT_FLOAT_EQ(ticker->leftX, 4);
  EXPECT_FLOAT_EQ(ticker->rightX, 4 + room);
  auto cap = ticker->captionText();
  EXPECT_FLOAT_EQ(cap->x, ticker->rightX);  // enters at the window's right end
  step(10);
  // The caption moves two units per step, so ten steps make 20. The tolerance allows for one step
  // more or less.
  EXPECT_NEAR(cap->x, ticker->rightX - 20, 2.01);
  // Once wholly out on the left it comes back in on the right.
  const float shown = shownWidth(*ticker, text);
  // Crossing the window and the caption's own length at two units a step takes (room + shown) / 2
  // steps. With the ten steps above and four more, the caption must have wrapped round once.
  step(static_cast<int>((room + shown) / 2) + 4);
  EXPECT_GT(cap->x, ticker->leftX - shown - 2);
  EXPECT_LE(cap->x, ticker->rightX);
  // The mask lets through only the strip of the room.
  const auto& m = *ticker->captionGroup()->mask;
  EXPECT_NEAR(m.xScale * m.width, room, 1e-3);
  // The mask is placed by its centre, half the room to the right of the margin: 4 + 73 = 77.
  EXPECT_NEAR(m.x, 4 + room / 2, 1e-3);
  EXPECT_NEAR(m.yScale * m.height, F, 1e-3);

  // The id is saved first because destroy() resets the field to 0.
  const engine::TimerId running = ticker->Timer;
  ticker->destroy();
  EXPECT_FALSE(rt->timers.active(running));
  EXPECT_EQ(ticker->Timer, 0u);

  // Removed without its own destroy, a ticking bubble still ends its timer.
  auto again = gui->NewInfoBubble(props({{"caption", text}, {"width", 150}}));
  const engine::TimerId id = again->Timer;
  ASSERT_TRUE(rt->timers.active(id));
  gui->RemoveAllWidgets();
  // The test still holds the bubble, so the timer cannot rely on the object being freed. It has to
  // end itself within these steps once the bubble is removed.
  step(2);
  EXPECT_FALSE(rt->timers.active(id));
}

TEST_F(InfoBubbles, AnIconTakesRoomBeforeTheCaptionAndIconZeroShowsNone) {
  const std::string text = "A caption far too long for the little bubble given here";
  auto none = gui->NewInfoBubble(props({{"caption", text}, {"width", 200}}));
  EXPECT_FALSE(none->icon()->isVisible);
  EXPECT_NEAR(none->rightX - none->leftX, 200 - 4, 1e-3);

  auto with = gui->NewInfoBubble(props({{"caption", text}, {"width", 200}, {"icon", 5}}));
  auto ic = with->icon();
  EXPECT_TRUE(ic->isVisible);
  EXPECT_EQ(gui->getFrame(*ic), 5);
  EXPECT_NEAR(ic->width() * ic->xScale, F - 8, 1e-3);
  const float i = (F - 8) / 2;
  // The icon is placed by its centre: half of 32 plus the margin of 4 gives 20.
  EXPECT_FLOAT_EQ(ic->x, i + 4);
  // The caption's window starts one margin behind the icon: 20 + 16 + 4 = 40.
  EXPECT_FLOAT_EQ(with->leftX, ic->x + i + 4);
  // 200 - 40 - 4 = 156 units remain for the caption, against 196 without an icon.
  EXPECT_NEAR(with->rightX - with->leftX, 200 - F - 4, 1e-3);

  auto right = gui->NewInfoBubble(props({{"caption", "Go"}, {"icon", 5}, {"textAlign", "right"}}));
  const float w = static_cast<float>(shapeOf(*right, "w"));
  EXPECT_FLOAT_EQ(right->icon()->x, w - i - 4);
  EXPECT_LT(right->captionText()->x + shownWidth(*right, "Go"), right->icon()->x - i + 0.01f);
}

TEST_F(InfoBubbles, ItSitsBesideAWidgetOnTheNamedSideAndFollowsIt) {
  auto target = gui->NewButton(Table::make({{"theme", "theme_1"}, {"name", "TARGET"}, {"x", 100}, {"y", 300}, {"width", 200}, {"caption", "T"}}));
  ASSERT_TRUE(target);
  struct Case {
    const char* side;
    double px, py;  // the point on the target
    float arrowRot;
  };
  // The gap is the arrow offset, 0 here, plus half a frame plus 10, which makes 30.
  const double g = 0 + F / 2 + 10;
  // The target covers x 100 to 300 and y 300 to 340. Top and bottom aim at its centre, left and
  // right at a point half a frame inside that edge: 100 + 20 and 300 - 20.
  const Case cases[] = {{"top", 200, 320, 0}, {"bottom", 200, 320, 180}, {"left", 120, 320, 270}, {"right", 280, 320, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    auto b = gui->NewInfoBubble(props({{"caption", "Here"}, {"position", c.side}, {"showArrow", true}}));
    b->position("TARGET");
    EXPECT_EQ(b->myTarget, "TARGET");
    const double W = shapeOf(*b, "w"), H = shapeOf(*b, "h");
    // The values start out for "top", where the bubble's upper edge lies at 320 - 40 - 30 = 250.
    // The other sides overwrite what differs.
    double bx = c.px - W / 2, by = c.py - H - g;
    if (std::string(c.side) == "bottom") by = c.py + g;
    if (std::string(c.side) == "right") bx = c.px + g, by = c.py - H / 2;
    if (std::string(c.side) == "left") bx = c.px - W - g, by = c.py - H / 2;
    EXPECT_NEAR(b->x, bx, 1e-3);
    EXPECT_NEAR(b->y, by, 1e-3);
    // The x and y properties hold the point aimed at, while the object's own x and y hold the
    // bubble's corner.
    EXPECT_EQ(b->prop("x").num(), c.px);
    EXPECT_EQ(b->prop("y").num(), c.py);
    EXPECT_TRUE(b->arrow()->isVisible);
    EXPECT_FLOAT_EQ(b->arrow()->rotation, c.arrowRot);
    // The bubble's next redraw follows the target to its new place.
    target->set("x", 150);
    // Moving the target alone does not move the bubble. The new place is looked up at its next
    // update.
    EXPECT_NEAR(b->x, bx, 1e-3);
    b->update();
    EXPECT_NEAR(b->x, bx + 50, 1e-3);
    // The target goes back to its place, since the next case expects the same coordinates.
    target->set("x", 100);
    b->destroy();
  }
  // A spot: two numbers are the point itself.
  auto spot = gui->NewInfoBubble(props({{"caption", "Spot"}, {"arrowOffset", 5}}));
  spot->position(50.0, 500.0);
  EXPECT_EQ(spot->myTarget, "");
  // The offset of 5 widens the gap to 35, so the bubble starts at 500 - 40 - 35 = 425.
  EXPECT_NEAR(spot->y, 500 - F - (5 + F / 2 + 10), 1e-3);
  EXPECT_NEAR(spot->x, 50 - shapeOf(*spot, "w") / 2, 1e-3);
  EXPECT_FALSE(spot->arrow()->isVisible);
}

TEST_F(InfoBubbles, AnUnknownTargetIsReportedAtAnyLogLevelAndLeavesTheBubble) {
  gui->SetLogLevel(0);
  auto b = gui->NewInfoBubble(props({{"caption", "Stay"}}));
  const float x0 = b->x, y0 = b->y;
  b->position("NOBODY");
  EXPECT_TRUE(logged("!!! GLASSWING: InfoBubble:position(): INVALID WIDGET NAME SPECIFIED."));
  EXPECT_FLOAT_EQ(b->x, x0);
  EXPECT_FLOAT_EQ(b->y, y0);
  // The failed call does not store the unknown name, so a later redraw has no missing target to
  // follow.
  EXPECT_EQ(b->myTarget, "");
}

TEST_F(InfoBubbles, TheArrowBobsFiveUnitsEitherSideOfItsRest) {
  for (const char* side : {"top", "left"}) {
    SCOPED_TRACE(side);
    auto b = gui->NewInfoBubble(props({{"caption", "Bob"}, {"position", side}, {"showArrow", true}, {"animation", true}}));
    auto ar = b->arrow();
    const bool alongY = std::string(side) == "top";
    // The arrow moves along the axis that points at the target: y for a bubble on top, x for one
    // on the left.
    const float rest = alongY ? b->arrowRestY : b->arrowRestX;
    EXPECT_FLOAT_EQ(rest, alongY ? F - 1.25f : shapeOf(*b, "w") - 1.25f);
    float lo = rest, hi = rest;
    float firstLeg = rest;
    for (int f = 0; f < 60; ++f) {
      step();
      const float v = alongY ? ar->y : ar->x;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      if (f == 3) firstLeg = v;
    }
    EXPECT_LT(firstLeg, rest);  // the first leg goes to the rest position - 5
    // A step may not land exactly on the turning point, so reaching it is checked loosely, while
    // the two checks below hold the outer limits tightly.
    EXPECT_NEAR(lo, rest - 5, 0.5);
    EXPECT_NEAR(hi, rest + 5, 0.5);
    EXPECT_GE(lo, rest - 5 - 1e-3);
    EXPECT_LE(hi, rest + 5 + 1e-3);
    b->destroy();
    // The arrow is still held here, so the test can ask whether any animation is left running on
    // it.
    EXPECT_EQ(rt->tweens.countFor(ar.get()), 0);
  }
}

TEST_F(InfoBubbles, AWindowsLayoutNeverMovesItAndItTakesTouches) {
  auto win = gui->NewWindow(Table::make({{"theme", "theme_1"}, {"name", "W"}, {"x", 0}, {"y", 100}, {"width", 400}, {"height", 400}}));
  gui->NewButton(Table::make({{"theme", "theme_1"}, {"parentGroup", "W"}, {"width", "100%"}, {"caption", "First"}}));
  int presses = 0;
  // The bubble asks to be part of the layout, yet the property reads false below.
  auto b = gui->NewInfoBubble(props({{"parentGroup", "W"}, {"caption", "Hint"}, {"includeInLayout", true},
                                      {"onPress", Value::fn([&](const Value&) { ++presses; })}}));
  ASSERT_TRUE(b);
  b->position(200.0, 300.0);
  const float x0 = b->x, y0 = b->y;
  win->layout(true);
  EXPECT_FALSE(b->prop("includeInLayout").truthy());
  EXPECT_FLOAT_EQ(b->x, x0);
  EXPECT_FLOAT_EQ(b->y, y0);
  // The bubble lies inside the window, so its middle is converted to screen coordinates before the
  // tap.
  const auto p = b->localToContent(static_cast<float>(shapeOf(*b, "w") / 2), static_cast<float>(F / 2));
  tap(p.x, p.y);
  EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace glasswing::test
