// The scroll view through real touches: the content follows the finger along the allowed
// axes and is held at its edges, a flick glides and slows, paging snaps to whole pages and
// reports the page, scroll bars by mode, content handling and the wheel.
#include "glasswing/widgets/scroll_view.h"

#include "engine/display/shapes.h"
#include "harness.h"

namespace glasswing::test {
namespace {

class ScrollViews : public Harness {
protected:
  static std::shared_ptr<engine::Group> board(float w, float h) {
    auto g = engine::Group::create();
    auto r = engine::RectShape::create(w, h);
    r->anchorX = r->anchorY = 0;
    g->insert(r);
    return g;
  }
  /// A 300 by 300 view at (90, 200) onto `content`.
  std::shared_ptr<ScrollView> make(const std::shared_ptr<engine::Group>& content,
                                   std::initializer_list<std::pair<const std::string, Value>> extra) {
    if (content) gui->Stage->insert(content);
    auto p = Table::make({{"theme", "theme_1"}, {"x", 90}, {"y", 200}, {"width", 300}, {"height", 300},
                          {"content", Value(content)}});
    for (const auto& [k, v] : extra) p->set(k, v);
    return gui->NewScrollView(p);
  }
  void drag(const ScrollView& v, engine::Point from, engine::Point to, int moves) {
    auto a = v.localToContent(from.x, from.y);
    press(a.x, a.y);
    for (int m = 1; m <= moves; ++m) {
      step();
      auto p = v.localToContent(from.x + (to.x - from.x) * m / moves, from.y + (to.y - from.y) * m / moves);
      move(p.x, p.y);
    }
    auto b = v.localToContent(to.x, to.y);
    release(b.x, b.y);
  }
  void settle(const ScrollView& v) {
    for (int f = 0; f < 300 && v.Timer; ++f) step();
  }
};

TEST_F(ScrollViews, TheContentFollowsTheFingerAndIsHeldAtItsEdges) {
  auto content = board(1000, 800);
  auto v = make(content, {{"dragX", true}, {"dragY", true}, {"margin", 10}});
  ASSERT_TRUE(v);
  EXPECT_EQ(v->typ, TYPE_SCROLLVIEW);
  EXPECT_EQ(content->parent(), v->contentArea().get());
  EXPECT_FLOAT_EQ(content->x, 10);
  EXPECT_DOUBLE_EQ(v->minContentX, -(1000 - 300) - 10);
  EXPECT_DOUBLE_EQ(v->minContentY, -(800 - 300) - 10);
  drag(*v, {250, 250}, {200, 220}, 5);
  EXPECT_FLOAT_EQ(content->x, 10 - 50);
  EXPECT_FLOAT_EQ(content->y, 10 - 30);
  settle(*v);
  // Far beyond the content's end: held there, on both axes.
  drag(*v, {280, 280}, {-900, -900}, 4);
  settle(*v);
  EXPECT_DOUBLE_EQ(content->x, v->minContentX);
  EXPECT_DOUBLE_EQ(content->y, v->minContentY);
  drag(*v, {10, 10}, {1200, 1200}, 4);
  settle(*v);
  EXPECT_FLOAT_EQ(content->x, 10);
  EXPECT_FLOAT_EQ(content->y, 10);
}

TEST_F(ScrollViews, AnAxisThatDoesNotDragNeverMovesAndHidesItsBar) {
  auto content = board(1000, 1000);
  auto v = make(content, {{"dragY", true}, {"scrollbarH", "always"}, {"scrollbarV", "always"}});
  drag(*v, {250, 250}, {100, 150}, 5);
  EXPECT_FLOAT_EQ(content->x, 0);
  EXPECT_FLOAT_EQ(content->y, -100);
  EXPECT_FALSE(v->barH()->isVisible);
  EXPECT_TRUE(v->barV()->isVisible);
  settle(*v);
  EXPECT_TRUE(v->barV()->isVisible);  // "always" stays
  // The thumb stands where the content is along its range (700 units, thumb travel 210).
  const auto thumb = v->barV()->child(2);
  EXPECT_LT(content->y, -100);
  EXPECT_NEAR(thumb->y, -content->y / 700 * (300 - 90), 1e-3);
}

TEST_F(ScrollViews, AFlickGlidesSlowingByTheFactorAndStopsBelowFour) {
  auto content = board(300, 5000);
  auto v = make(content, {{"dragY", true}, {"scrollbarV", "onScroll"}});
  drag(*v, {150, 280}, {150, 100}, 3);  // 60 units a frame
  EXPECT_DOUBLE_EQ(v->speedY, -60);
  EXPECT_TRUE(v->barV()->isVisible);  // shown while the content moves
  const float atRelease = content->y;
  step();
  EXPECT_FLOAT_EQ(content->y, atRelease - 60);
  EXPECT_NEAR(v->speedY, -60 * 0.92, 1e-9);
  EXPECT_TRUE(v->barV()->isVisible);
  settle(*v);
  EXPECT_LT(std::fabs(v->speedY), 4);
  EXPECT_FALSE(v->isSliding);
  step(12);
  EXPECT_LT(v->barV()->alpha, 0.01f);  // faded after the glide
  // 60 * (1 + 0.92 + ...) until the speed is below 4: a little under 750 units in all.
  EXPECT_NEAR(atRelease - content->y, 60 * (1 - std::pow(0.92, 33)) / (1 - 0.92), 60);
}

TEST_F(ScrollViews, PagingSnapsToWholePagesAndReportsTheNewOne) {
  auto content = board(900, 300);
  std::vector<int> pages;
  auto v = make(content, {{"dragX", true}, {"pagingMode", true},
                          {"onDidScroll", Value::fn([&](const Value& e) { pages.push_back(static_cast<int>(e["currPage"].num())); })}});
  EXPECT_FLOAT_EQ(content->x, 0);
  // Held still at 1.6 widths to the left, then let go: page 3.
  auto a = v->localToContent(290, 150);
  press(a.x, a.y);
  for (int m = 1; m <= 6; ++m) {
    step();
    auto p = v->localToContent(290 - 480.0f * m / 6, 150);
    move(p.x, p.y);
  }
  step();
  auto b = v->localToContent(290 - 480, 150);
  move(b.x, b.y);  // no speed left
  release(b.x, b.y);
  EXPECT_FLOAT_EQ(content->x, -480);
  step();
  EXPECT_EQ(v->getCurrPage(), 3);
  EXPECT_EQ(pages, std::vector<int>{3});
  step(5);
  EXPECT_GT(content->x, -600);  // still on its way (350 ms, ease out)
  step(10);
  EXPECT_FLOAT_EQ(content->x, -600);
  // A short push back snaps to the page it started on: no report.
  drag(*v, {150, 150}, {200, 150}, 10);
  step(15);
  EXPECT_FLOAT_EQ(content->x, -600);
  EXPECT_EQ(pages.size(), 1u);
  v->setPage(0);
  step(12);
  EXPECT_EQ(v->getCurrPage(), 1);
  EXPECT_FLOAT_EQ(content->x, 0);
}

TEST_F(ScrollViews, ContentHandling) {
  // Smaller than the view: stretched to it.
  auto small = board(100, 150);
  auto v = make(small, {{"dragX", true}});
  EXPECT_FLOAT_EQ(small->xScale, 3);
  EXPECT_FLOAT_EQ(small->yScale, 2);
  // setContent deletes the group before it.
  auto big = board(600, 600);
  gui->Stage->insert(big);
  v->setContent(big);
  EXPECT_TRUE(small->removed());
  EXPECT_EQ(big->parent(), v->contentArea().get());
  v->placeContent(1, 0);
  EXPECT_FLOAT_EQ(big->x, -300);
  v->moveContent(-50, 0);
  EXPECT_FLOAT_EQ(big->x, -300);  // held
  v->positionContent(-120, 0);
  EXPECT_FLOAT_EQ(big->x, -120);
  v->setPage(2);  // not paging: nothing
  EXPECT_FLOAT_EQ(big->x, -120);
  // Without content a black board of the view's size stands in.
  auto plain = make(nullptr, {{"x", 0}, {"y", 0}});
  auto stand = plain->content();
  ASSERT_TRUE(stand);
  EXPECT_FLOAT_EQ(stand->child(1)->width(), 300);
  // destroy(true) leaves the content on the stage at (0, 0).
  v->destroy(true);
  EXPECT_FALSE(big->removed());
  EXPECT_EQ(big->parent(), gui->Stage.get());
  EXPECT_FLOAT_EQ(big->x, 0);
  plain->destroy();
  EXPECT_TRUE(stand->removed());
}

TEST_F(ScrollViews, AnAbsentBarModeBuildsTheBarButNeverShowsIt) {
  auto v = make(board(300, 900), {{"dragY", true}});
  EXPECT_EQ(v->barV()->numChildren(), 2);
  drag(*v, {150, 250}, {150, 100}, 3);
  EXPECT_FALSE(v->barV()->isVisible);
  auto never = make(board(300, 900), {{"dragY", true}, {"scrollbarV", "never"}, {"x", 0}});
  EXPECT_EQ(never->barV()->numChildren(), 0);
}

TEST_F(ScrollViews, TheWheelScrollsTheDraggingAxis) {
  auto content = board(300, 1000);
  auto v = make(content, {{"dragY", true}});
  const auto p = v->localToContent(150, 150);
  rt->input.wheel(p.x, p.y, -1);
  EXPECT_FLOAT_EQ(content->y, -120);
  rt->input.wheel(p.x, p.y, 3);
  EXPECT_FLOAT_EQ(content->y, 0);
}

}  // namespace
}  // namespace glasswing::test
