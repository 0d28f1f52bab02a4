// The list through real touches on the real display tree: recycling of a fixed pool of
// rows however long the list, flings that glide and stop at the ends, taps that select
// exactly the touched row, drags that never select, edit mode and deletion, sub-lists with
// their slides and the way back, the scroll bar, the wheel and the messages.
#include "glasswing/widgets/list.h"

#include <cmath>

#include "harness.h"

namespace glasswing::test {
namespace {

TablePtr numbered(int n, bool records = false) {
  auto list = Table::make();
  list->items().reserve(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) {
    const std::string caption = "Item " + std::to_string(i);
    if (records) list->push(Value(Table::make({{"caption", caption}})));
    else list->push(Value(caption));
  }
  return list;
}

class Lists : public Harness {
protected:
  /// A list at (40, 100), 400 by 400, without a title unless given one.
  std::shared_ptr<List> make(TablePtr items, std::initializer_list<std::pair<const std::string, Value>> extra = {}) {
    auto p = Table::make({{"theme", "theme_1"}, {"x", 40}, {"y", 100}, {"width", 400}, {"height", 400},
                          {"list", Value(items)}});
    p->set("onSelect", Value::fn([this](const Value& e) {
      selected.push_back(static_cast<int>(e["selectedIndex"].num()));
      selectedItems.push_back(e["Item"].isTable() ? e["Item"]["caption"].toText() : e["Item"].toText());
    }));
    for (const auto& [k, v] : extra) p->set(k, v);
    return gui->NewList(p);
  }
  /// A content point in the list's own units.
  static engine::Point in(const List& l, double lx, double ly) {
    return l.localToContent(static_cast<float>(lx), static_cast<float>(ly));
  }
  /// Content point of the middle of the row that shows item i (which must be shown).
  static engine::Point rowCentre(const List& l, int i) {
    auto r = l.row(i - l.itemOffset);
    return r->localToContent(200, static_cast<float>(l.itemHeight() / 2));
  }
  /// A finger from (lx, y0) to (lx, y1) in `moves` equal steps, one frame apart, then lifted.
  void drag(const List& l, double lx, double y0, double y1, int moves, bool lift = true) {
    auto p = in(l, lx, y0);
    press(p.x, p.y);
    for (int m = 1; m <= moves; ++m) {
      step();
      p = in(l, lx, y0 + (y1 - y0) * m / moves);
      move(p.x, p.y);
    }
    if (lift) release(p.x, p.y);
  }
  /// Frames until the glide ends (at most `limit`); answers how many it took.
  int settle(const List& l, int limit = 600) {
    int frames = 0;
    while (l.Timer && frames < limit) {
      step();
      ++frames;
    }
    return frames;
  }
  /// Row k shows the theme's selection colour.
  bool selectedLook(const List& l, int k) const {
    auto rect = std::dynamic_pointer_cast<engine::RectShape>(l.row(k)->child(2));
    return rect->isVisible && rect->alpha == 1 &&
           rect->fill.color == gui->theme("theme_1")->colorOf("ListItemSelectedColor");
  }
  static std::string rowText(const List& l, int k) {
    auto t = std::dynamic_pointer_cast<engine::Text>(l.row(k)->child(3));
    return t ? t->text() : "";
  }
  std::vector<int> selected;
  std::vector<std::string> selectedItems;
};

TEST_F(Lists, AHundredThousandItemsUseOnlyTheRowsThatFit) {
  auto l = make(numbered(100000));
  ASSERT_TRUE(l);
  EXPECT_EQ(l->typ, TYPE_LIST);
  EXPECT_EQ(l->numChildren(), 15);
  const int pool = static_cast<int>(std::floor(400 / 40.0)) + 2;  // no title: fits plus two
  EXPECT_EQ(l->numItems, pool);
  EXPECT_EQ(l->rows()->numChildren(), pool);
  std::vector<engine::DisplayObject*> rowsBefore;
  for (int k = 1; k <= pool; ++k) rowsBefore.push_back(l->row(k).get());
  const int before = gui->runtime().stage.countObjects();

  // Far by flings, to the middle and to the very end by scrollTo.
  for (int fling = 0; fling < 5; ++fling) {
    drag(*l, 200, 380, 20, 3);
    settle(*l);
  }
  EXPECT_LT(l->listY, -2000);
  l->scrollTo(50000);
  EXPECT_EQ(l->itemOffset, 49999);
  EXPECT_EQ(rowText(*l, 1), "Item 50000");
  l->scrollTo(100000);
  EXPECT_DOUBLE_EQ(l->listY, l->listMinY);
  // At the end the ten rows in view show the last nine items and one empty row after them.
  EXPECT_FLOAT_EQ(l->rows()->y, 0);
  EXPECT_EQ(rowText(*l, 1), "Item 99992");
  EXPECT_EQ(rowText(*l, 9), "Item 100000");
  EXPECT_EQ(rowText(*l, 10), " ");

  EXPECT_EQ(l->rows()->numChildren(), pool);
  for (int k = 1; k <= pool; ++k) EXPECT_EQ(l->row(k).get(), rowsBefore[static_cast<size_t>(k - 1)]) << k;
  EXPECT_EQ(gui->runtime().stage.countObjects(), before);  // nothing made while scrolling
}

TEST_F(Lists, ATitleTakesOneRowOffThePool) {
  auto l = make(numbered(3), {{"caption", "Moons"}});
  EXPECT_EQ(l->numItems, 11);
  EXPECT_TRUE(l->titleText()->isVisible);
  EXPECT_EQ(l->titleText()->text(), "Moons");
  EXPECT_FLOAT_EQ(l->rows()->y, 40);
  // A list shorter than its box cannot scroll.
  drag(*l, 200, 300, 100, 4);
  settle(*l);
  EXPECT_EQ(l->listY, 0);
}

TEST_F(Lists, AFlingGlidesSlowingDownAndStopsAtEitherEnd) {
  auto l = make(numbered(20));
  drag(*l, 200, 360, 240, 3);  // 40 units a frame upwards
  const double atRelease = l->listY;
  EXPECT_DOUBLE_EQ(l->speedY, -40);
  step();
  const double first = l->listY - atRelease;
  step();
  const double second = l->listY - atRelease - first;
  EXPECT_LT(first, 0);  // it goes on after the finger left
  EXPECT_NEAR(second / first, 0.92, 0.02);
  // The glide would carry 40 / (1 - 0.92) = 500 units, more than the 440 left: it stops at the end.
  settle(*l);
  EXPECT_EQ(l->Timer, 0u);
  EXPECT_DOUBLE_EQ(l->listY, l->listMinY);
  EXPECT_FALSE(l->isSliding);
  drag(*l, 200, 40, 380, 3);
  settle(*l);
  EXPECT_DOUBLE_EQ(l->listY, 0);
  EXPECT_TRUE(selected.empty());
}

TEST_F(Lists, ATapSelectsExactlyTheTouchedRowAlsoFarDown) {
  auto l = make(numbered(100000));
  struct Case {
    int scrollTo;       // item at the top first
    double extraShift;  // a further drag, leaving a part row at the top
    int tapRow;         // which visible row (1-based) is tapped
  } cases[] = {{1, 0, 1}, {1, 0, 7}, {42, -17, 3}, {73000, -23, 5}, {99995, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("top item " + std::to_string(c.scrollTo) + ", row " + std::to_string(c.tapRow));
    l->scrollTo(c.scrollTo);
    if (c.extraShift != 0) {
      drag(*l, 200, 200, 200 + c.extraShift, 2);
      settle(*l);
    }
    selected.clear();
    selectedItems.clear();
    // The point in the middle of that visible row, wherever the rows group has moved.
    const double top = l->rows()->y;
    const double ly = top + (c.tapRow - 1) * l->itemHeight() + l->itemHeight() / 2;
    const int expected = l->itemAt(ly);
    auto p = in(*l, 200, ly);
    tap(p.x, p.y);
    EXPECT_EQ(l->getIndex(), expected);
    EXPECT_TRUE(selected.empty());  // the report comes 50 ms later
    step(2);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], expected);
    EXPECT_EQ(selectedItems[0], "Item " + std::to_string(expected));
    // The selection row is the touched one.
    EXPECT_TRUE(selectedLook(*l, expected - l->itemOffset));
    const engine::Bounds b = l->row(expected - l->itemOffset)->contentBounds();
    EXPECT_GE(p.y, b.yMin);
    EXPECT_LE(p.y, b.yMax);
  }
}

TEST_F(Lists, ADragNeverSelectsEvenWhenItComesBack) {
  auto l = make(numbered(50));
  auto p = in(*l, 200, 200);
  press(p.x, p.y);
  step();
  auto q = in(*l, 200, 230);
  move(q.x, q.y);
  step();
  move(p.x, p.y);
  release(p.x, p.y);
  step(3);
  EXPECT_EQ(l->getIndex(), 0);
  EXPECT_TRUE(selected.empty());
  // A press that moves less than ten units is a tap.
  press(p.x, p.y);
  q = in(*l, 206, 207);
  move(q.x, q.y);
  release(q.x, q.y);
  step(2);
  EXPECT_EQ(selected.size(), 1u);
}

TEST_F(Lists, SelectionRulesAndUnselectableRows) {
  auto items = numbered(10, true);
  items->at(4).table()->set("selectable", false);
  auto l = make(items);
  auto p = rowCentre(*l, 4);
  tap(p.x, p.y);
  step(2);
  EXPECT_EQ(l->getIndex(), 0);
  EXPECT_TRUE(selected.empty());
  l->setIndex(4);
  EXPECT_EQ(l->getIndex(), 0);
  l->setIndex(99);
  EXPECT_EQ(l->getIndex(), 10);
  l->setIndex(-3);
  EXPECT_EQ(l->getIndex(), 0);
  l->setIndex(6);
  EXPECT_TRUE(selectedLook(*l, 6));
  EXPECT_TRUE(selected.empty());  // setIndex reports nothing
  l->setIndex(0);
  EXPECT_FALSE(selectedLook(*l, 6));
}

TEST_F(Lists, IconsAndPicturesOnRecordRowsOnly) {
  writeSheet(res_ / "moon.png", 32);
  auto items = Table::list({Value(Table::make({{"caption", "Io"}, {"iconL", 3}, {"iconR", 5}})),
                            Value(Table::make({{"caption", "Europa"}, {"image", "moon.png"}, {"imageSize", 36}})),
                            Value("Plain")});
  int leftPresses = 0, rightPresses = 0;
  auto l = make(items, {{"onIconPress", Value::fn([&](const Value& e) {
                           ++leftPresses;
                           EXPECT_EQ(e["selectedIndex"].num(), 1);
                         })},
                        {"onIconPressR", Value::fn([&](const Value&) { ++rightPresses; })}});
  auto r1 = l->row(1), r2 = l->row(2), r3 = l->row(3);
  EXPECT_TRUE(r1->child(4)->isVisible);
  EXPECT_TRUE(r1->child(5)->isVisible);
  ASSERT_EQ(r2->numChildren(), 6);  // the picture
  EXPECT_FLOAT_EQ(r2->child(6)->width(), 36);
  EXPECT_FALSE(r3->child(4)->isVisible);
  EXPECT_FALSE(r3->child(5)->isVisible);
  // The text makes way for icons and pictures.
  auto t1 = std::dynamic_pointer_cast<engine::Text>(r1->child(3));
  auto t3 = std::dynamic_pointer_cast<engine::Text>(r3->child(3));
  EXPECT_LT(t1->boxWidth(), t3->boxWidth());
  EXPECT_GT(t1->x, t3->x);

  auto left = l->localToContent(14, 20), right = l->localToContent(390, 20);
  tap(left.x, left.y);
  tap(right.x, right.y);
  step(2);
  EXPECT_EQ(leftPresses, 1);
  EXPECT_EQ(rightPresses, 1);
  EXPECT_TRUE(selected.empty());  // an icon tap is not a selection
}

TEST_F(Lists, ASwipeEntersEditModeAndADeletePressRemovesTheItem) {
  auto items = numbered(30, true);
  items->at(2).table()->set("deletable", false);
  std::vector<int> removed;
  auto l = make(items, {{"allowDelete", true}, {"readyCaption", "Done"},
                        {"onItemRemove", Value::fn([&](const Value& e) { removed.push_back(static_cast<int>(e["pos"].num())); })}});
  // A swipe to the right: more than F across, less than F down.
  auto a = in(*l, 60, 100), b = in(*l, 200, 110);
  press(a.x, a.y);
  move(b.x, b.y);
  release(b.x, b.y);
  ASSERT_TRUE(l->prop("editMode").isTrue());
  EXPECT_TRUE(l->barText()->isVisible);
  EXPECT_EQ(l->barText()->text(), "Done");
  step(10);
  EXPECT_TRUE(l->row(1)->child(5)->isVisible);  // the delete icon, left

  // The undeletable item stays, and the press neither scrolls nor selects.
  auto del2 = in(*l, 20, 60);
  press(del2.x, del2.y);
  auto away = in(*l, 20, 10);
  move(away.x, away.y);
  release(away.x, away.y);
  step(10);
  EXPECT_EQ(items->size(), 30);
  EXPECT_EQ(l->listY, 0);

  // Item 3 goes: the rows below close up, then refill from the shortened list.
  auto del3 = in(*l, 20, 100);
  press(del3.x, del3.y);
  release(del3.x, del3.y);
  EXPECT_EQ(items->size(), 30);  // the rows move first
  step(10);
  ASSERT_EQ(items->size(), 29);
  EXPECT_EQ(removed, std::vector<int>{3});
  EXPECT_EQ(rowText(*l, 3), "Item 4");
  EXPECT_EQ(rowText(*l, 2), "Item 2");
  EXPECT_FLOAT_EQ(l->row(3)->y, 80);

  // The bar at the bottom leaves edit mode; taps select again.
  auto barPoint = in(*l, 200, 385);
  tap(barPoint.x, barPoint.y);
  EXPECT_FALSE(l->prop("editMode").isTrue());
  EXPECT_FALSE(l->barText()->isVisible);
  auto p = rowCentre(*l, 3);
  tap(p.x, p.y);
  step(2);
  EXPECT_EQ(selectedItems, std::vector<std::string>{"Item 4"});
}

TEST_F(Lists, PlainItemsShowNoDeleteIconAndARequestOnlyAsks) {
  std::vector<int> asked;
  auto items = numbered(5);
  auto l = make(items, {{"allowDelete", true},
                        {"onItemRemoveRequest", Value::fn([&](const Value& e) { asked.push_back(static_cast<int>(e["pos"].num())); })}});
  EXPECT_TRUE(l->editMode(true));
  EXPECT_FALSE(l->editMode(true));
  for (int k = 1; k <= 5; ++k) EXPECT_FALSE(l->row(k)->child(5)->isVisible) << k;
  auto p = in(*l, 20, 60);
  press(p.x, p.y);
  release(p.x, p.y);
  step(10);
  EXPECT_EQ(asked, std::vector<int>{2});
  EXPECT_EQ(items->size(), 5);  // the application decides
  l->deleteItem(items, 2);
  EXPECT_EQ(items->size(), 4);
  EXPECT_EQ(rowText(*l, 2), "Item 3");
}

TEST_F(Lists, DeletingKeepsTheSelectionOnItsItem) {
  auto items = numbered(8);
  auto l = make(items);
  l->setIndex(5);
  l->deleteItem(items, 2);
  EXPECT_EQ(l->getIndex(), 4);
  EXPECT_EQ(rowText(*l, 4), "Item 5");
  EXPECT_TRUE(selectedLook(*l, 4));
  l->deleteItem(items, 4);
  EXPECT_EQ(l->getIndex(), 0);
}

TEST_F(Lists, ASubListSlidesInAndTheBackButtonReturnsToTheSameScrollPosition) {
  auto parent = numbered(60, true);
  auto moons = numbered(4);
  moons->set("parentList", Value(parent));
  int backs = 0;
  std::shared_ptr<List> l;
  l = make(parent, {{"caption", "Bodies"},
                    {"onBackButton", Value::fn([&](const Value& e) {
                       ++backs;
                       EXPECT_EQ(e["List"].table(), moons);
                     })}});
  l->Props->set("onSelect", Value::fn([&](const Value&) { l->setList(moons, "left"); }));
  EXPECT_FALSE(l->backButton()->isVisible);
  drag(*l, 200, 360, 120, 3);
  settle(*l);
  const double parentY = l->listY;
  ASSERT_LT(parentY, -100);

  auto p = in(*l, 200, 200);
  tap(p.x, p.y);
  step(3);  // onSelect: the parent's rows leave to the left
  EXPECT_LT(l->rows()->x, 0);
  EXPECT_GT(l->rows()->x, -400);
  step(7);  // the sub-list's rows come in from the right
  EXPECT_EQ(l->getCurrList(), moons);
  EXPECT_GT(l->rows()->x, 0);
  step(10);
  EXPECT_FLOAT_EQ(l->rows()->x, 0);
  EXPECT_EQ(l->listY, 0);
  EXPECT_EQ(rowText(*l, 1), "Item 1");
  EXPECT_TRUE(l->backButton()->isVisible);
  EXPECT_FLOAT_EQ(l->backButton()->alpha, 1);

  auto back = in(*l, 20, 20);
  tap(back.x, back.y);
  EXPECT_EQ(backs, 1);
  step(2);
  EXPECT_GT(l->rows()->x, 0);  // the sub-list leaves to the right
  step(20);
  EXPECT_EQ(l->getCurrList(), parent);
  EXPECT_FLOAT_EQ(l->rows()->x, 0);
  EXPECT_DOUBLE_EQ(l->listY, parentY);
  EXPECT_FALSE(l->backButton()->isVisible);
}

TEST_F(Lists, TheScrollBarFollowsItsMode) {
  struct Case {
    Value mode;
    bool duringDrag, afterGlide;
  } cases[] = {{Value("always"), true, true}, {Value("onScroll"), true, false}, {Value(), false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode.toText());
    auto l = make(numbered(100), {{"scrollbar", c.mode}});
    auto sb = l->scrollbarGroup();
    auto shown = [&] { return sb->isVisible && sb->alpha > 0.5f; };
    EXPECT_EQ(shown(), c.mode.text() == "always");
    drag(*l, 200, 300, 100, 4, false);
    EXPECT_EQ(shown(), c.duringDrag);
    if (c.duringDrag) {
      auto knob = sb->child(2);
      EXPECT_NEAR(knob->y, l->listY / l->listMinY * (sb->child(1)->height() - knob->height()), 1e-3);
    }
    release(in(*l, 200, 100).x, in(*l, 200, 100).y);
    settle(*l);
    step(12);
    EXPECT_EQ(shown(), c.afterGlide);
    l->destroy();
  }
}

TEST_F(Lists, TheWheelScrollsThreeRowsANotch) {
  auto l = make(numbered(40));
  const auto p = in(*l, 200, 200);
  rt->input.wheel(p.x, p.y, -1);
  EXPECT_DOUBLE_EQ(l->listY, -120);
  EXPECT_EQ(rowText(*l, 1), "Item 4");
  rt->input.wheel(p.x, p.y, 5);
  EXPECT_DOUBLE_EQ(l->listY, 0);
}

TEST_F(Lists, MessagesAndRefusals) {
  auto l = make(numbered(3), {{"name", "L"}});
  ASSERT_TRUE(l);
  EXPECT_FALSE(make(numbered(3), {{"name", "L"}}));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: NewList(): Widget name 'L' is already in use. Try a unique one."));
  EXPECT_FALSE(make(numbered(3), {{"theme", "none"}}));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: NewList(): Invalid theme specified."));
  l->setList(nullptr);
  EXPECT_TRUE(logged("!!! WIDGET ERROR: List:setList(): Specified list table does not exist."));
  l->deleteItem(nullptr, 1);
  EXPECT_TRUE(logged("!!! WIDGET ERROR: List:deleteItem(): Specified list table does not exist."));
  l->deleteItem(l->getCurrList(), 4);
  EXPECT_TRUE(logged("!!! WIDGET ERROR: List:deleteItem(): Specified item index does not exist."));
  EXPECT_EQ(l->getCurrList()->size(), 3);
  auto table = l->getCurrList();
  l->destroy();
  EXPECT_FALSE(gui->GetHandle("L"));
  EXPECT_EQ(table->size(), 3);  // the caller's table stays as it was
}

}  // namespace
}  // namespace glasswing::test
