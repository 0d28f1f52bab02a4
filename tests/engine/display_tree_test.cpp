#include <gtest/gtest.h>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/snapshot.h"

using namespace engine;

TEST(DisplayTree, InsertAtPositionsAndReparenting) {
  auto g = Group::create();
  auto a = RectShape::create(1, 1), b = RectShape::create(1, 1), c = RectShape::create(1, 1);
  a->name = "a"; b->name = "b"; c->name = "c";
  g->insert(a);
  g->insert(b);
  g->insertAt(1, c);  // to the back
  EXPECT_EQ(g->child(1)->name, "c");
  EXPECT_EQ(g->child(3)->name, "b");
  EXPECT_EQ(b->indexInParent(), 3);
  g->insertAt(99, c);  // past the end appends, moving it
  EXPECT_EQ(g->numChildren(), 3);
  EXPECT_EQ(g->child(3)->name, "c");
  auto other = Group::create();
  other->insert(a);
  EXPECT_EQ(g->numChildren(), 2);
  EXPECT_EQ(a->parent(), other.get());
  g->insert(g);  // a group never contains itself
  EXPECT_EQ(g->numChildren(), 2);
}

TEST(DisplayTree, RemoveSelfMarksTheSubtreeAndStalesHandles) {
  auto root = Group::create();
  auto g = Group::create();
  auto leaf = RectShape::create(1, 1);
  root->insert(g);
  g->insert(leaf);
  Handle<RectShape> h(leaf);
  ASSERT_TRUE(h);
  g->removeSelf();
  EXPECT_EQ(root->numChildren(), 0);
  EXPECT_TRUE(leaf->removed());
  EXPECT_FALSE(h);  // the object may live on in a shared_ptr, but it is gone from the scene
  root->insert(leaf);  // a removed object cannot come back
  EXPECT_EQ(root->numChildren(), 0);
}

TEST(DisplayTree, TransformsCompose) {
  auto g = Group::create();
  g->x = 100; g->y = 50; g->rotation = 90; g->xScale = g->yScale = 2;
  auto r = RectShape::create(20, 10);
  r->x = 10;
  g->insert(r);
  // local (10, 0) in the group: scaled to 20, turned a quarter clockwise (y down) to (0, 20)
  Point p = r->localToContent(0, 0);
  EXPECT_NEAR(p.x, 100, 1e-4);
  EXPECT_NEAR(p.y, 70, 1e-4);
  Point back = r->contentToLocal(p.x, p.y);
  EXPECT_NEAR(back.x, 0, 1e-4);
  EXPECT_NEAR(back.y, 0, 1e-4);
  Bounds b = r->contentBounds();  // 20×10 rect doubled and turned: 20 wide, 40 high
  EXPECT_NEAR(b.xMax - b.xMin, 20, 1e-3);
  EXPECT_NEAR(b.yMax - b.yMin, 40, 1e-3);
}

TEST(DisplayTree, AnchorsShiftGeometry) {
  auto r = RectShape::create(100, 50);
  r->anchorX = 0; r->anchorY = 1;
  Bounds b = r->localBounds();
  EXPECT_FLOAT_EQ(b.xMin, 0);
  EXPECT_FLOAT_EQ(b.yMin, -50);
  EXPECT_TRUE(r->hitsOwnGeometry(99, -1));
  EXPECT_FALSE(r->hitsOwnGeometry(50, 1));
  auto c = Circle::create(10);
  EXPECT_TRUE(c->hitsOwnGeometry(7, 7));
  EXPECT_FALSE(c->hitsOwnGeometry(8, 8));  // inside the box, outside the disc
}

TEST(DisplayTree, SnapshotCornersMoveAndHitTestTheTrapezoid) {
  auto s = Snapshot::create(512, 350);
  s->anchorY = 0;
  s->x2 = -614.4f;  // lower-left out to the left
  s->x3 = 614.4f;   // lower-right out to the right
  Point c[4];
  s->corners(c);
  EXPECT_FLOAT_EQ(c[1].x, -256 - 614.4f);
  EXPECT_FLOAT_EQ(c[1].y, 350);
  EXPECT_FLOAT_EQ(c[3].x, 256);
  EXPECT_FLOAT_EQ(c[3].y, 0);
  EXPECT_TRUE(s->hitsOwnGeometry(-800, 349));
  EXPECT_FALSE(s->hitsOwnGeometry(-800, 10));
}
