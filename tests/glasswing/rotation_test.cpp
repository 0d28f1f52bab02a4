// Turning the screen: new metrics, windows and widgets laid out again, the dimming layer
// resized; turns that are not allowed and resizes that keep the aspect change nothing.
#include "engine/display/shapes.h"
#include "harness.h"

namespace glasswing::test {
namespace {

// The tests start from content of 480 × 860 units, in which a centred window 300 wide stands at x
// = (480 − 300) / 2 = 90. That 90 is the mark for "not laid out again" throughout.
class Rotation : public Harness {
protected:
  // Theme and name are written last and replace any in the table passed in, which must not be
  // null.
  std::shared_ptr<Window> window(const std::string& name, TablePtr p) {
    p->set("theme", "theme_1");
    p->set("name", name);
    return gui->NewWindow(p);
  }
  /// A 1720 × 960 window letterboxes the content to about 1541 × 860 units: landscape.
  void turnToLandscape() { rt->setScreenPixels(1720, 960); }
  // Gives back the starting size exactly, so positions from before a turn can be compared for
  // equality afterwards.
  void turnToPortrait() { rt->setScreenPixels(480, 860); }
};

TEST_F(Rotation, RelaysOutWindowsOnTheStageButNotInsideBoundedGroups) {
  auto centred = window("C", Table::make({{"x", "center"}, {"y", 100}, {"width", 300}, {"height", 200}}));
  auto half = window("H", Table::make({{"x", 0}, {"y", 400}, {"width", "50%"}, {"height", 200}}));
  auto inside = gui->NewLabel(Table::make({{"theme", "theme_1"}, {"parentGroup", "H"}, {"width", "100%"}}));
  auto g = engine::Group::create();
  rt->display()->insert(g);
  gui->SetGroupBounds(g, 0, 0, 400, 400);
  // Centred in the group's bounds and not on the screen: (400 − 200) / 2 = 100, which is why a
  // turn of the screen must leave it alone.
  auto grouped = window("G", Table::make({{"x", "center"}, {"y", 0}, {"width", 200}, {"height", 100}, {"parentGroup", Value(g)}}));
  const double labelW = shapeOf(*inside, "w");
  EXPECT_EQ(shapeOf(*centred, "x"), 90);
  EXPECT_EQ(shapeOf(*grouped, "x"), 100);

  // Saved before the turn, because deviceW and deviceH of the gui must keep these values while
  // screenW and screenH follow the stage.
  const float loadW = gui->deviceW, loadH = gui->deviceH;
  turnToLandscape();
  const float W = rt->stage.deviceW, H = rt->stage.deviceH;
  ASSERT_GT(W, H);
  EXPECT_FLOAT_EQ(gui->screenW, W);
  EXPECT_FLOAT_EQ(gui->screenH, H);
  // The physical size is rounded while the screen size keeps its fraction: 1540.83 becomes 1541.
  // The right and bottom edges are counted from the rounded size.
  EXPECT_FLOAT_EQ(gui->physicalW, std::round(W));
  EXPECT_FLOAT_EQ(gui->right, gui->left + gui->physicalW);
  EXPECT_FLOAT_EQ(gui->bottom, gui->top + gui->physicalH);
  EXPECT_FLOAT_EQ(gui->deviceW, loadW);  // load-time values stay
  EXPECT_FLOAT_EQ(gui->deviceH, loadH);

  // Positions are rounded down: 1540.83 / 2 − 150 = 620.4 gives 620. Both the recorded shape and
  // the x of the display object have to move.
  EXPECT_EQ(shapeOf(*centred, "x"), std::floor(W / 2 - 150));
  EXPECT_FLOAT_EQ(centred->x, std::floor(W / 2 - 150));
  EXPECT_EQ(shapeOf(*half, "w"), std::floor(W / 2));
  EXPECT_GT(shapeOf(*inside, "w"), labelW);  // the window's widgets follow its new width
  EXPECT_EQ(shapeOf(*grouped, "x"), 100);    // the group's bounds did not turn
  EXPECT_FALSE(gui->Fader);                  // nothing modal: no dimming appears

  // Coming back to the old numbers exactly shows that layout starts again from "center", "50%" and
  // "100%" and not from the results of the last layout: half of 480 is 240 once more.
  turnToPortrait();
  EXPECT_EQ(shapeOf(*centred, "x"), 90);
  EXPECT_EQ(shapeOf(*half, "w"), 240);
  EXPECT_EQ(shapeOf(*inside, "w"), labelW);
}

TEST_F(Rotation, AWindowFlowsItsWidgetsIntoItsNewWidth) {
  auto f = window("F", Table::make({{"x", 0}, {"y", 0}, {"width", "50%"}}));
  std::vector<std::shared_ptr<Label>> labels;
  for (int i = 0; i < 3; ++i)
    labels.push_back(gui->NewLabel(Table::make({{"theme", "theme_1"}, {"parentGroup", "F"}, {"width", 100}})));
  // Laid out again now that the labels are in it, so the starting flow is settled before it is
  // compared.
  f->layout(true);
  ASSERT_GT(shapeOf(*labels[2], "y"), shapeOf(*labels[0], "y"));  // 240 wide: two to a line
  // The window is half of about 1541, so roughly 770 wide, and three labels of 100 fit on one
  // line. An equal y means the same line; the x check rules out labels lying on top of each other.
  turnToLandscape();
  EXPECT_EQ(shapeOf(*labels[2], "y"), shapeOf(*labels[0], "y"));  // now all three fit
  EXPECT_GT(shapeOf(*labels[2], "x"), shapeOf(*labels[1], "x"));
}

TEST_F(Rotation, OnlyAllowedTurnsOfTheAspectRelayOut) {
  struct Case {
    const char* what;
    std::vector<std::string> allowed;
    int pixelsW, pixelsH;
    bool relaid;
  } cases[] = {
      {"turn to landscape, allowed", {"landscapeRight"}, 1720, 960, true},
      {"turn to landscape, only portraits allowed", {"portrait", "portraitUpsideDown"}, 1720, 960, false},
      {"turn to landscape, only the other side allowed", {"landscapeLeft"}, 1720, 960, false},
      {"wider portrait window: no turn", {"portrait"}, 600, 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts over for each case, since the one before has left its screen size and allowed
    // orientations behind.
    makeRuntime(480, 860);
    auto w = window("C", Table::make({{"x", "center"}, {"y", 0}, {"width", 300}}));
    gui->SetAllowedOrientations(c.allowed);
    const float before = gui->screenW;
    rt->setScreenPixels(c.pixelsW, c.pixelsH);
    // Makes sure the stage itself did change. Otherwise the cases that expect no new layout would
    // pass without testing anything.
    ASSERT_NE(rt->stage.deviceW, 480);
    EXPECT_EQ(shapeOf(*w, "x") != 90, c.relaid);
    EXPECT_EQ(gui->screenW != before, c.relaid);
  }
}

TEST_F(Rotation, TheDimmingLayerTakesTheNewSizeWithoutFading) {
  window("M", Table::make({{"x", "center"}, {"y", "center"}, {"width", 300}, {"modal", true}}));
  ASSERT_TRUE(gui->Fader);
  // Fifteen frames are about half a second. The alpha must have reached 1 before the turn, or a
  // fade started by the turn could not be told from the first one.
  step(15);  // the fade-in is over
  auto fader = gui->Fader;
  ASSERT_FLOAT_EQ(fader->alpha, 1);
  turnToLandscape();
  // The same layer and its one child are resized in place; building a new layer would bring its
  // fade-in with it.
  EXPECT_EQ(gui->Fader, fader);
  EXPECT_FLOAT_EQ(fader->alpha, 1);
  ASSERT_EQ(fader->numChildren(), 1);
  EXPECT_FLOAT_EQ(fader->child(1)->width(), rt->stage.deviceW);
  EXPECT_FLOAT_EQ(fader->child(1)->height(), rt->stage.deviceH);
  // One more frame, because a fade wrongly started by the turn might not show until time passes.
  step();
  EXPECT_FLOAT_EQ(fader->alpha, 1);
}

}  // namespace
}  // namespace glasswing::test
