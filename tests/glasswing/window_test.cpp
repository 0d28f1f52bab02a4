// Windows: size, structure, close button, modal dimming, dragging and gliding, sliding, wheel,
// removal, and the container.
#include "engine/display/shapes.h"
#include "harness.h"

namespace glasswing::test {
namespace {

class Windows : public Harness {
protected:
  // Fills in the theme and, where none is given, the name W, which the widgets in these tests use
  // as their parentGroup. A test with several windows has to name them itself.
  std::shared_ptr<Window> window(TablePtr p) {
    p->set("theme", "theme_1");
    if (!p->has("name")) p->set("name", "W");
    return gui->NewWindow(p);
  }
};

TEST_F(Windows, SixtyPercentAtScaleInAGroupWithoutBounds) {
  auto g = engine::Group::create();
  rt->display()->insert(g);
  auto w = window(Table::make({{"width", "60%"}, {"scale", 0.85}, {"margin", 15}, {"parentGroup", Value(g)}}));
  // 60 percent of the 480-unit screen is 288. Divided by the scale 0.85 that is 338.8, cut to 338,
  // so the scaled window covers about 288 units on screen again.
  EXPECT_EQ(shapeOf(*w, "w"), 338);
  EXPECT_NEAR(w->contentBounds().xMax - w->contentBounds().xMin, 288, 4);
  auto l = gui->NewLabel(Table::make({{"theme", "theme_1"}, {"parentGroup", "W"}, {"width", "100%"}}));
  // Percentages inside the window refer to its width less both margins: 338 - 2 * 15 = 308. Half
  // of that is 154, and an x of 50% adds the left margin, 15 + 154.
  EXPECT_EQ(shapeOf(*l, "w"), 308);
  auto half = gui->NewLabel(Table::make({{"theme", "theme_1"}, {"parentGroup", "W"}, {"x", "50%"}, {"width", "50%"}}));
  EXPECT_EQ(shapeOf(*half, "x"), 15 + 154);
  EXPECT_EQ(shapeOf(*half, "w"), 154);
}

TEST_F(Windows, FrameStructureAndPlacement) {
  auto w = window(Table::make({{"width", 300}, {"height", 200}, {"caption", "Title"}, {"closeButton", true},
                               {"shadow", true}, {"icon", 3}, {"windowAlpha", 0.5}}));
  ASSERT_EQ(w->numChildren(), 3);
  EXPECT_EQ(w->child(1), w->Shadow);
  EXPECT_EQ(w->child(2), w->Parts);
  EXPECT_EQ(w->child(3), w->Widgets);
  ASSERT_EQ(w->Parts->numChildren(), 14);
  const int frames[] = {14, 15, 13, 2, 26, 27, 1, 3, 25};
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(gui->getFrame(*std::static_pointer_cast<engine::Sprite>(w->part(i))), frames[i - 1]);
  auto bg = w->part(1);
  // The frame leaves 40 units on each side, and the background is a 40-unit piece stretched over
  // the rest: 220 / 40 = 5.5 across and 120 / 40 = 3 down.
  EXPECT_EQ(bg->x, 40);
  EXPECT_FLOAT_EQ(bg->xScale, (300 - 80) / 40.0f);
  EXPECT_FLOAT_EQ(bg->yScale, (200 - 80) / 40.0f);
  const auto br = w->part(6)->contentBounds();
  EXPECT_NEAR(br.xMax, 300, 0.01);
  EXPECT_NEAR(br.yMax, 200, 0.01);
  EXPECT_TRUE(w->part(11)->isVisible);
  EXPECT_FALSE(w->part(12)->isVisible);
  EXPECT_TRUE(w->part(13)->isVisible);
  EXPECT_FLOAT_EQ(w->part(13)->rotation, -25);
  EXPECT_EQ(w->caption()->face()->text(), "Title");
  EXPECT_EQ(w->caption()->numChildren(), 12);
  // The alpha goes to the Parts group. Widgets is its sibling and does not inherit it, so the
  // contents are not faded along with the frame.
  EXPECT_FLOAT_EQ(w->Parts->alpha, 0.5f);
  EXPECT_EQ(w->Shadow->numChildren(), 1);
  EXPECT_EQ(w->Widgets->y, 40);

  // Changing the property on a live window takes effect at once: the 40 units of title height are
  // given back to the widgets, and the caption and close button disappear.
  w->set("noTitle", true);
  EXPECT_EQ(w->Widgets->y, 0);
  EXPECT_FALSE(w->caption()->isVisible);
  EXPECT_FALSE(w->part(11)->isVisible);
  auto l = gui->NewLabel(Table::make({{"theme", "theme_1"}, {"parentGroup", "W"}}));
  w->layout();
  EXPECT_EQ(l->localToContent(0, 0).y, w->y);  // the first widget sits at the top edge
}

TEST_F(Windows, CloseButtonCallsOnCloseOnlyWhenReleasedOnIt) {
  int closes = 0;
  auto w = window(Table::make({{"x", 50}, {"y", 100}, {"width", 300}, {"closeButton", true},
                               {"onClose", Value::fn([&](const Value& e) {
                                  ++closes;
                                  EXPECT_EQ(e["name"].text(), "W");
                                })}}));
  auto btn = std::static_pointer_cast<engine::Sprite>(w->part(11));
  // The touch point comes from the button's real bounds, so the test does not depend on where the
  // theme puts it.
  const auto b = btn->contentBounds();
  const float cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
  press(cx, cy);
  EXPECT_EQ(gui->getFrame(*btn), 68);
  // Leaving the button while still pressed brings back the normal frame, 67, and the release out
  // there must not count as a click.
  move(cx + 100, cy + 100);
  EXPECT_EQ(gui->getFrame(*btn), 67);
  release(cx + 100, cy + 100);
  EXPECT_EQ(closes, 0);
  press(cx, cy);
  // Five units off the center is still on the button, so a slightly shaky tap closes the window.
  move(cx + 5, cy);
  release(cx + 5, cy);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(gui->GetHandle("W"));  // close alone does not remove the window

  // The handler destroys the window in the middle of its own touch. That also empties Props, where
  // this callback is stored, so both the call and the touch handling must cope with the window
  // vanishing under them.
  w->Props->set("onClose", Value::fn([&](const Value& e) { e["Widget"].as<Window>()->destroy(); }));
  tap(cx, cy);
  EXPECT_FALSE(gui->GetHandle("W"));
  EXPECT_EQ(rt->errors.reported(), 0);
}

TEST_F(Windows, ModalWindowsShareOneDimmingLayer) {
  gui->NewLabel(Table::make({{"name", "Behind"}, {"theme", "theme_1"}}));
  auto a = window(Table::make({{"name", "A"}, {"modal", true}}));
  ASSERT_TRUE(gui->Fader);
  // Holding a reference keeps the layer alive after the gui drops it, so that removed() can still
  // be asked at the end.
  auto fader = gui->Fader;
  EXPECT_EQ(gui->numModals, 1);
  EXPECT_EQ(fader->indexInParent(), a->indexInParent() - 1);
  // A plain window opened between the two modal ones shows that the layer moves up when B opens,
  // and that P does not count as modal.
  auto plain = window(Table::make({{"name", "P"}}));
  auto b = window(Table::make({{"name", "B"}, {"modal", true}}));
  EXPECT_EQ(gui->Fader, fader);
  EXPECT_EQ(gui->numModals, 2);
  const auto& kids = rt->display()->children();
  EXPECT_EQ(kids[kids.size() - 3], fader);  // just below the two topmost children
  // Nothing has stepped the runtime yet, so the fade has not begun; ten frames are enough to
  // finish it.
  EXPECT_EQ(fader->alpha, 0);
  step(10);
  EXPECT_FLOAT_EQ(fader->alpha, 1);
  auto r = std::static_pointer_cast<engine::RectShape>(fader->child(1));
  EXPECT_EQ(r->w, 480);
  // The group fades to a full alpha of 1, and the darkness comes from the fill, so the screen
  // behind is dimmed by 0.35.
  EXPECT_FLOAT_EQ(r->fill.color.a, 0.35f);

  // One modal window is left, so the layer has to stay. Only the end of the last one removes it.
  a->destroy();
  EXPECT_EQ(gui->Fader, fader);
  EXPECT_FALSE(fader->removed());
  plain->destroy();
  b->destroy();
  EXPECT_EQ(gui->Fader, nullptr);
  EXPECT_TRUE(fader->removed());
  EXPECT_EQ(gui->numModals, 0);
}

TEST_F(Windows, GlideOf64TicksAtTheDefaultFactorFromSpeed20) {
  auto w = window(Table::make({{"x", 100}, {"y", 100}, {"width", 200}, {"height", 150}, {"dragX", true}}));
  // The window starts at y 100, so y 110 lies in its title bar.
  press(150, 110);  // title bar
  step();
  move(170, 110);  // 20 units in one frame
  EXPECT_EQ(w->x, 120);
  // The speed is taken per frame: the 20 units moved since the last step become sx only once this
  // step has run.
  step();
  EXPECT_DOUBLE_EQ(w->sx, 20);
  release(170, 110);
  int ticks = 0;
  // DragTimer is nonzero while the window glides. The limit of 500 ends the loop if the glide
  // never does.
  while (w->DragTimer && ticks < 500) {
    step();
    ++ticks;
  }
  // The speed shrinks by 0.92 per tick. After 63 ticks it is 20 * 0.92^63, about 0.105, and after
  // 64 about 0.096, so the glide ends as the speed drops below roughly 0.1.
  EXPECT_EQ(ticks, 64);
  double travelled = 0;
  // The 64 steps add up to about 248.8, which puts the window at 369 after rounding up from 368.8.
  for (int k = 0; k < 64; ++k) travelled += 20 * std::pow(0.92, k);
  EXPECT_GE(w->x, 120 + travelled);  // each tick rounds the exact position up
  EXPECT_LE(w->x, 120 + travelled + 1);
  EXPECT_EQ(shapeOf(*w, "x"), w->x);
  EXPECT_EQ(w->y, 100);  // no dragY: the window never moves vertically
}

TEST_F(Windows, GlideFactorFalseStopsAtOnceAndZeroAfterOneTick) {
  // With slideOut false no drag timer is started, not even on the press, so the window stays where
  // the finger left it: 100 + 40.
  auto w = window(Table::make({{"name", "F"}, {"x", 100}, {"y", 100}, {"width", 200}, {"dragX", true}, {"slideOut", false}}));
  press(150, 110);
  EXPECT_EQ(w->DragTimer, 0);
  move(190, 110);
  release(190, 110);
  step(3);
  EXPECT_EQ(w->x, 140);

  // 0 is not the same as false: the timer runs, and its first tick still moves at full speed
  // before the factor wipes it out. The drag gives 130 and the tick 160.
  auto z = window(Table::make({{"name", "Z"}, {"x", 100}, {"y", 400}, {"width", 200}, {"dragX", true}, {"slideOut", 0}}));
  press(150, 410);
  step();
  move(180, 410);
  step();
  release(180, 410);
  step();
  EXPECT_EQ(z->DragTimer, 0);
  EXPECT_EQ(z->x, 160);  // one tick of 30 units, then the speed is 0
}

TEST_F(Windows, DraggingStaysInsideAnAutoDragArea) {
  auto w = window(Table::make({{"x", 100}, {"y", 100}, {"width", 200}, {"height", 150}, {"dragX", true}, {"dragY", true},
                               {"dragArea", "auto"}, {"dragMarginX", 10}, {"slideOut", false}}));
  int drags = 0;
  // onDrag is put into Props after the window was made, so it must be looked up when the drag
  // happens. Each of the two moves calls it once; press and release do not.
  w->Props->set("onDrag", Value::fn2([&](const Value& win, const Value& props) {
    ++drags;
    EXPECT_EQ(win.object(), w);
    EXPECT_EQ(props.table(), w->Props);
  }));
  press(150, 110);
  move(-300, -300);
  // The left limit is dragMarginX. On the other side the window stops when its right edge meets
  // the screen edge, 480 - 200 = 280, and downwards at 860 - 150 = 710.
  EXPECT_EQ(w->x, 10);
  EXPECT_EQ(w->y, 0);
  move(900, 1200);
  EXPECT_EQ(w->x, 480 - 200);
  EXPECT_EQ(w->y, 860 - 150);
  release(900, 1200);
  EXPECT_EQ(drags, 2);
  EXPECT_EQ(shapeOf(*w, "y"), 860 - 150);
}

TEST_F(Windows, MouseWheelScrollsOnlyWindowsAsTallAsTheScreen) {
  auto shortWin = window(Table::make({{"name", "S"}, {"x", 0}, {"y", 0}, {"width", 200}, {"height", 300}, {"dragY", true}}));
  rt->input.wheel(100, 20, 1);
  step(6);
  EXPECT_EQ(shortWin->y, 0);
  // Both windows lie at the same spot, so the short one has to go before the wheel is tried on the
  // tall one.
  shortWin->destroy();
  auto tall = window(Table::make({{"name", "T"}, {"x", 0}, {"y", 0}, {"width", 200}, {"height", 1200}, {"dragY", true}}));
  rt->input.wheel(100, 20, -1);
  step(6);
  EXPECT_FLOAT_EQ(tall->y, -215);
}

TEST_F(Windows, SlidingInAndOut) {
  auto w = window(Table::make({{"width", 200}, {"height", 150}}));
  gui->NewButton(Table::make({{"name", "Inside"}, {"theme", "theme_1"}, {"parentGroup", "W"}}));
  w->slideIn("left");
  // The slide starts with the window just out of sight, its full width left of the screen, and
  // ends centered: 240 - 100 = 140.
  EXPECT_EQ(w->x, -200);
  step(25);
  EXPECT_FLOAT_EQ(w->x, 240 - 100);
  w->slideOut("right");
  step(12);
  EXPECT_FLOAT_EQ(w->x, 480);
  // Sliding out only hides the window. It stays registered and can slide in again; the third
  // argument, true, makes the slide end in destruction, which takes the button inside along.
  EXPECT_FALSE(w->isVisible);
  EXPECT_TRUE(gui->GetHandle("W"));
  w->slideIn("right", 0);
  step(15);
  EXPECT_TRUE(w->isVisible);
  w->slideOut("left", 0, true);
  step(12);
  EXPECT_FALSE(gui->GetHandle("W"));
  EXPECT_FALSE(gui->GetHandle("Inside"));
}

TEST_F(Windows, DestroyRemovesTheWindowAndEveryWidgetInIt) {
  auto w = window(Table::make({}));
  // The table is kept because the button shares it rather than copying it, so its being emptied
  // can be seen here after the destroy.
  auto inner = Table::make({{"name", "In"}, {"theme", "theme_1"}, {"parentGroup", "W"}});
  gui->NewButton(inner);
  gui->NewLabel(Table::make({{"name", "In2"}, {"theme", "theme_1"}, {"parentGroup", "W"}}));
  auto props = w->Props;
  w->destroy();
  EXPECT_TRUE(gui->Widgets.empty());
  EXPECT_TRUE(inner->empty());
  EXPECT_TRUE(props->empty());
  EXPECT_TRUE(w->removed());

  // removal alone (as RemoveAllWidgets does) leaves the widgets of a window registered
  auto w2 = window(Table::make({{"name", "W2"}}));
  gui->NewLabel(Table::make({{"name", "Kept"}, {"theme", "theme_1"}, {"parentGroup", "W2"}}));
  gui->_RemoveWidget("W2");
  EXPECT_TRUE(gui->GetHandle("Kept"));
}

TEST_F(Windows, ContainerFoldsItsGroupAndClosesTheGap) {
  auto w = window(Table::make({{"width", 300}, {"height", "auto"}}));
  // What folds is decided by the group name G, not by the parent: After sits in the same window
  // but lies outside the group and only moves up.
  auto c = gui->NewContainer(Table::make({{"name", "C"}, {"theme", "theme_1"}, {"parentGroup", "W"}, {"group", "G"},
                                          {"caption", "Section"}, {"icon", 4}, {"iconClosed", 5},
                                          {"groupBorder", Value::list({"normal"})}}));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->typ, TYPE_LABEL);
  auto a = gui->NewLabel(Table::make({{"name", "A"}, {"theme", "theme_1"}, {"parentGroup", "W"}, {"group", "G"},
                                      {"newLayoutLine", true}}));
  auto b = gui->NewLabel(Table::make({{"name", "B"}, {"theme", "theme_1"}, {"parentGroup", "W"}, {"group", "G"},
                                      {"newLayoutLine", true}, {"includeInLayout", false}, {"y", 200}}));
  auto after = gui->NewLabel(Table::make({{"name", "After"}, {"theme", "theme_1"}, {"parentGroup", "W"},
                                          {"newLayoutLine", true}}));
  w->layout();
  // The title and A are 40 units high each, so After starts at 80. B is left out of the layout and
  // takes no room in the flow.
  EXPECT_EQ(shapeOf(*after, "y"), 80);
  EXPECT_TRUE(c->collapse());
  EXPECT_FALSE(a->isVisible);
  EXPECT_FALSE(b->isVisible);
  EXPECT_EQ(shapeOf(*after, "y"), 40);
  EXPECT_EQ(c->prop("icon").num(), 5);
  auto border = gui->GetHandle(c->borderName);
  ASSERT_TRUE(border);
  EXPECT_EQ(shapeOf(*border, "h"), 40);  // frames the folded title only
  c->collapse(false);
  EXPECT_TRUE(a->isVisible);
  EXPECT_TRUE(a->prop("includeInLayout").isTrue());
  EXPECT_FALSE(b->prop("includeInLayout").truthy());  // each widget's own value comes back
  EXPECT_EQ(shapeOf(*after, "y"), 80);
  // The border reaches to the bottom of B, 200 + 40, although B takes no part in the layout.
  EXPECT_EQ(shapeOf(*border, "h"), 240);  // title, A and B at y 200

  c->destroy();
  EXPECT_FALSE(gui->GetHandle(c->borderName));
}

}  // namespace
}  // namespace glasswing::test

namespace glasswing::test {
namespace {

using Outlined = Harness;

TEST_F(Outlined, TwelveCopiesRingAndFace) {
  auto t = createOutlinedText(rt->fonts, rt->display(), "", 50, 60, "", 20);
  ASSERT_EQ(t->numChildren(), 12);
  EXPECT_EQ(t->parent(), rt->display().get());
  EXPECT_EQ(t->x, 50);
  // child() counts from 1, so copy(1) lies lowest and copy(12), the face, is drawn over all the
  // others.
  auto copy = [&](int i) { return std::static_pointer_cast<engine::Text>(t->child(i)); };
  EXPECT_EQ(copy(1)->x, 7);
  EXPECT_EQ(copy(1)->color, (engine::Color{0, 0, 0, 0.5f}));
  // Copies 2 to 11 form the ring with a factor of 3. The argument goes to sin and cos as it
  // stands, from 36 for copy 2 to 360 for copy 11.
  EXPECT_FLOAT_EQ(copy(2)->x, static_cast<float>(3 * std::sin(36.0)));
  EXPECT_FLOAT_EQ(copy(11)->y, static_cast<float>(3 * std::cos(360.0)));
  t->setText("Caption", {1, 0.5f, 0});
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(copy(i)->text(), "Caption");
    EXPECT_FLOAT_EQ(copy(i)->anchorX, 0.5f);
  }
  // setText writes the text to all twelve copies but the color only to the face; the ring stays
  // black. A color given without alpha is opaque.
  EXPECT_EQ(copy(12)->color, (engine::Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(copy(5)->color, (engine::Color{0, 0, 0, 1}));
}

}  // namespace
}  // namespace glasswing::test
