// The custom list: the application's content objects are moved through the recycled rows,
// never copied or leaked, parked hidden while no row shows them, destroyed by deletion and
// with the list; its tint and its messages.
#include "glasswing/widgets/custom_list.h"

#include "engine/display/shapes.h"
#include "harness.h"

namespace glasswing::test {
namespace {

class CustomLists : public Harness {
protected:
  /// `n` items, each with a content group of the application's making (a rectangle), put
  /// on the stage as the application must until the list takes it.
  TablePtr items(int n) {
    auto list = Table::make();
    for (int i = 1; i <= n; ++i) {
      auto g = engine::Group::create();
      g->name = "content " + std::to_string(i);
      g->insert(engine::RectShape::create(200, 30));
      gui->Stage->insert(g);
      made.push_back(g);
      list->push(Value(Table::make({{"content", Value(g)}})));
    }
    return list;
  }
  /// Five rows high (200 units) without a title.
  std::shared_ptr<CustomList> make(TablePtr list, std::initializer_list<std::pair<const std::string, Value>> extra = {}) {
    auto p = Table::make({{"theme", "theme_1"}, {"x", 40}, {"y", 100}, {"width", 400}, {"height", 200},
                          {"list", Value(list)}});
    for (const auto& [k, v] : extra) p->set(k, v);
    auto l = gui->NewCustomList(p);
    return l;
  }
  /// How many of the made objects sit in a row holder, and how many wait hidden on the stage.
  std::pair<int, int> whereabouts(const CustomList& l) const {
    int inRows = 0, parked = 0;
    for (const auto& weak : made) {
      auto o = weak.lock();
      if (!o) continue;
      bool held = false;
      for (int k = 1; k <= l.numItems; ++k)
        if (o->parent() == l.holder(k).get()) held = true;
      if (held) ++inRows;
      else if (o->parent() == gui->Stage.get() && !o->isVisible) ++parked;
    }
    return {inRows, parked};
  }
  void fling(const CustomList& l, float from, float to) {
    auto a = l.localToContent(200, from), b = l.localToContent(200, to);
    press(a.x, a.y);
    for (int m = 1; m <= 3; ++m) {
      step();
      move(a.x, a.y + (b.y - a.y) * m / 3);
    }
    release(b.x, b.y);
    for (int f = 0; f < 400 && l.Timer; ++f) step();
  }
  std::vector<std::weak_ptr<engine::Group>> made;
};

TEST_F(CustomLists, ContentIsMovedThroughTheRowsNeverCopiedAndFreedWithTheList) {
  auto list = items(100);
  auto l = make(list);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->typ, TYPE_CUSTOMLIST);
  const int pool = 200 / 40 + 2;
  ASSERT_EQ(l->numItems, pool);
  // Seven rows: six items in the holders (the seventh row shows item 7 below the box).
  auto [inRows, parked] = whereabouts(*l);
  EXPECT_EQ(inRows, pool);
  EXPECT_EQ(parked, 100 - pool);
  EXPECT_EQ(l->holder(1)->child(1), made[0].lock());
  const int objects = gui->runtime().stage.countObjects();

  for (int i = 0; i < 4; ++i) fling(*l, 180, 20);
  l->scrollTo(60);
  for (const auto& w : made) EXPECT_FALSE(w.expired());  // every object still exists
  std::tie(inRows, parked) = whereabouts(*l);
  EXPECT_EQ(inRows, pool);
  EXPECT_EQ(parked, 100 - pool);
  EXPECT_EQ(l->holder(1)->child(1), made[59].lock());  // the very object of item 60
  EXPECT_TRUE(made[59].lock()->isVisible);
  EXPECT_EQ(gui->runtime().stage.countObjects(), objects);  // moved, nothing made

  l->destroy();
  for (const auto& w : made) EXPECT_TRUE(w.expired());  // freed with the list
  EXPECT_EQ(list->size(), 0);                           // and the caller's table is empty
}

TEST_F(CustomLists, ARebuildParksEveryContentFirst) {
  auto list = items(10), other = items(3);
  auto l = make(list);
  l->set("itemHeight", 50);  // another property: the rows are made again
  for (const auto& w : made) EXPECT_FALSE(w.expired());
  EXPECT_EQ(l->holder(1)->child(1), made[0].lock());
  l->set("noSlide", true);
  l->setList(other);
  l->setList(list);
  for (const auto& w : made) EXPECT_FALSE(w.expired());
  EXPECT_EQ(l->holder(2)->child(1), made[1].lock());
  EXPECT_FALSE(made[10].lock()->isVisible);  // the other list's contents wait hidden
}

TEST_F(CustomLists, DeletingAnItemDestroysItsContentAndTheRestMoveUp) {
  auto list = items(10);
  auto l = make(list);
  l->deleteItem(list, 2);
  EXPECT_TRUE(made[1].expired());
  EXPECT_EQ(list->size(), 9);
  EXPECT_EQ(l->holder(2)->child(1), made[2].lock());
  EXPECT_EQ(l->holder(1)->child(1), made[0].lock());
}

TEST_F(CustomLists, AContentTheApplicationRemovedItselfLeavesItsRowEmpty) {
  auto list = items(20);
  auto l = make(list);
  rt->remove(made[1].lock());  // against the rules, but it must not hang or crash the list
  l->scrollTo(3);
  l->scrollTo(1);
  l->set("itemHeight", 50);
  EXPECT_EQ(l->holder(2)->numChildren(), 0);
  EXPECT_EQ(l->holder(3)->child(1), made[2].lock());
}

TEST_F(CustomLists, RowsWithoutOwnColourTakeTheThemeColourFaintly) {
  auto list = items(2);
  list->at(2).table()->set("bgColor", Value::list({0, 1, 0}));
  gui->SetThemeColor("theme_1", Value::list({1, 0, 0}));
  auto l = make(list);
  auto first = std::dynamic_pointer_cast<engine::RectShape>(l->row(1)->child(2));
  auto second = std::dynamic_pointer_cast<engine::RectShape>(l->row(2)->child(2));
  EXPECT_TRUE(first->isVisible);
  EXPECT_FLOAT_EQ(first->alpha, 0.25f);
  EXPECT_EQ(first->fill.color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(second->fill.color, (engine::Color{0, 1, 0, 1}));
  auto plain = make(items(2), {{"disableBGColor", true}});
  EXPECT_FALSE(plain->row(1)->child(2)->isVisible);
}

TEST_F(CustomLists, Messages) {
  EXPECT_FALSE(make(items(1), {{"height", 100}, {"theme", "gone"}}));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: NewCustomList(): Invalid theme specified."));
  auto l = make(items(1), {{"height", 60}, {"name", "C"}});
  ASSERT_TRUE(l);
  EXPECT_EQ(shapeOf(*l, "h"), 120);  // at least three frames high
  EXPECT_FALSE(make(items(1), {{"name", "C"}}));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: NewCustomList(): Widget name 'C' is already in use. Try a unique one."));
  l->setList(nullptr);
  EXPECT_TRUE(logged("!!! WIDGET ERROR: List:setList(): Specified list table does not exist."));
}

}  // namespace
}  // namespace glasswing::test
