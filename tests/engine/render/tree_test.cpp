// The walk: placement by transform and anchor, skipping, culling, batching, the view mapping.
#include "engine/display/shapes.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

std::shared_ptr<RectShape> whiteRect(float w, float h) {
  auto r = RectShape::create(w, h);
  r->setFillColor(1, 1, 1);
  return r;
}

// One rect serves all the cases, and each case sets rotation and both anchors, so nothing carries
// over from the one before. Example: turned by 90 with anchor (0, 0.5), the rect covers x 55 to 65
// and y 80 to 120. The offset (3, 38) is then pixel (63, 118), inside it, while (20, 0) is pixel
// (80, 80), outside.
TEST_F(RenderTest, RotationAndAnchorsPlaceARect) {
  struct Case {
    float rotation, anchorX, anchorY;
    Point lit[2], dark[2];  // relative to the position (60, 80)
  };
  // A 40 × 10 rect whose anchor point sits at (60, 80).
  const Case cases[] = {
      {0, 0, 0.5f, {{20, 0}, {38, 3}}, {{-5, 0}, {20, 8}}},
      {0, 1, 0, {{-20, 5}, {-38, 8}}, {{5, 5}, {-20, -3}}},
      {90, 0, 0.5f, {{0, 20}, {3, 38}}, {{0, -5}, {20, 0}}},     // clockwise: +x turns to +y
      {-90, 0, 0.5f, {{0, -20}, {-3, -38}}, {{0, 5}, {20, 0}}},
      {180, 0.5f, 0.5f, {{19, 4}, {-19, -4}}, {{0, 8}, {23, 0}}},
  };
  auto r = whiteRect(40, 10);
  r->x = 60;
  r->y = 80;
  root().insert(r);
  for (const Case& c : cases) {
    SCOPED_TRACE("rotation " + std::to_string(c.rotation) + " anchor " + std::to_string(c.anchorX) + "," +
                 std::to_string(c.anchorY));
    r->rotation = c.rotation;
    r->anchorX = c.anchorX;
    r->anchorY = c.anchorY;
    draw();
    for (const Point& p : c.lit) EXPECT_TRUE(near(at(60 + p.x, 80 + p.y), rgb(1, 1, 1))) << p.x << "," << p.y;
    for (const Point& p : c.dark) EXPECT_TRUE(near(at(60 + p.x, 80 + p.y), rgb(0, 0, 0))) << p.x << "," << p.y;
  }
}

TEST_F(RenderTest, InvisibleAndTransparentObjectsAreNotDrawn) {
  auto g = Group::create();
  root().insert(g);
  auto r = whiteRect(50, 50);
  r->x = 60;
  r->y = 80;
  g->insert(r);
  // Drawn once with nothing hidden, to show that the rect counts as one object and its group as
  // none. Without this, the zeros below could come from a scene that never draws.
  draw();
  ASSERT_EQ(renderer_->stats().objectsDrawn, 1);

  // The lambdas hold references to the group and the rect, and each show undoes exactly what its
  // hide changed.
  struct Case { const char* what; std::function<void()> hide, show; };
  const Case cases[] = {
      {"invisible", [&] { r->isVisible = false; }, [&] { r->isVisible = true; }},
      {"alpha 0", [&] { r->alpha = 0; }, [&] { r->alpha = 1; }},
      {"invisible parent", [&] { g->isVisible = false; }, [&] { g->isVisible = true; }},
      {"transparent parent", [&] { g->alpha = 0; }, [&] { g->alpha = 1; }},
      {"tint alpha 0", [&] { r->tint.a = 0; }, [&] { r->tint.a = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.hide();
    draw();
    EXPECT_EQ(renderer_->stats().objectsDrawn, 0);
    EXPECT_EQ(renderer_->stats().drawCalls, 0);
    EXPECT_TRUE(near(at(60, 80), rgb(0, 0, 0)));
    // Needed before the next case: if the rect stayed hidden, the following cases would pass
    // whatever they set.
    c.show();
  }
}

TEST_F(RenderTest, ObjectsWhollyOffScreenAreCulled) {
  auto on = whiteRect(20, 20);
  on->x = 60;
  on->y = 80;
  root().insert(on);
  draw();
  // The count with the visible rect alone, against which the second object is measured.
  const int baseCalls = renderer_->stats().drawCalls;
  ASSERT_EQ(baseCalls, 1);

  // A texture of its own keeps this picture out of the rect's batch, so it costs exactly one more
  // draw call when it is visible and none when it is culled.
  auto off = Image::create(*res_, picture("other.png", 4, 4, Rgba{255, 0, 0, 255}));  // another texture
  root().insert(off);
  struct Case { float x, y, rotation; bool culled; };
  // The picture is 40 units wide and placed by its centre. At x -30 it spans -50 to -10 and is
  // culled; at x 121 it begins at 101 and must still be drawn.
  const Case cases[] = {
      {300, 80, 0, true}, {-30, 80, 0, true}, {60, -30, 0, true}, {60, 200, 0, true},
      {121, 80, 0, false},  // half of it reaches in
      {60, 80, 45, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    off->setSize(40, 40);
    off->x = c.x;
    off->y = c.y;
    off->rotation = c.rotation;
    draw();
    EXPECT_EQ(renderer_->stats().objectsCulled, c.culled ? 1 : 0);
    EXPECT_EQ(renderer_->stats().drawCalls, c.culled ? baseCalls : baseCalls + 1);
  }
}

// Only neighbours in drawing order can share a call. The pictures do not overlap, yet alternating
// states still give 20 calls for 20 pictures: the walk does not reorder them to make longer runs.
TEST_F(RenderTest, QuadsWithTheSameStateShareADrawCall) {
  const std::string a = picture("a.png", 4, 4, Rgba{255, 0, 0, 255});
  const std::string b = picture("b.png", 4, 4, Rgba{0, 0, 255, 255});
  struct Case { const char* what; bool alternateTexture, alternateBlend; int calls; };
  const Case cases[] = {
      {"same texture and blend", false, false, 1},
      {"alternating textures", true, false, 20},
      {"alternating blend modes", false, true, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Pictures of the previous case would otherwise add to the counts.
    root().clear();
    for (int i = 0; i < 20; ++i) {
      // The condition groups as (alternateTexture and odd i), so only odd pictures get the second
      // texture. The pictures are 4 units wide and set 5 apart, which is why the covered area is
      // simply 20 × 16 = 320 pixels.
      auto img = imageAt(c.alternateTexture && i % 2 ? b : a, static_cast<float>(i * 5), 10);
      if (c.alternateBlend && i % 2) img->blend = BlendMode::Add;
    }
    draw({0.1f, 0.1f, 0.1f, 1});  // over opaque black the first picture would go unblended, on its own

    EXPECT_EQ(renderer_->stats().drawCalls, c.calls);
    EXPECT_EQ(renderer_->stats().objectsDrawn, 20);
    EXPECT_NEAR(renderer_->stats().coveredPixels, 20 * 16, 1);
  }
  // Shapes share the white texture, so a run of them is one call too.
  root().clear();
  // Rects and circles are inserted in turn, so the single call expected for these 20 objects also
  // shows that a change of shape does not end a batch.
  for (int i = 0; i < 10; ++i) {
    auto r = whiteRect(5, 5);
    r->x = static_cast<float>(i * 10);
    root().insert(r);
    auto c = Circle::create(3);
    c->x = static_cast<float>(i * 10);
    c->y = 50;
    root().insert(c);
  }
  draw();
  EXPECT_EQ(renderer_->stats().drawCalls, 1);
}

TEST_F(RenderTest, FramesOfEverySizeDrawTheirOwnVerticesOnly) {
  // The vertex buffers are kept from frame to frame and take turns: a frame with more
  // vertices than a buffer holds must grow it, and a smaller one after it must not draw
  // what the larger left behind.
  const std::string red = picture("red.png", 2, 2, Rgba{255, 0, 0, 255});
  for (int frame = 0; frame < 8; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    root().clear();
    const int rows = frame % 3 != 0 ? 14 + frame : 1;  // 280 pictures and more: above the first store
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < 20; ++x) imageAt(red, static_cast<float>(x * 6), static_cast<float>(y * 6));
    draw();
    EXPECT_EQ(renderer_->stats().objectsDrawn, rows * 20);
    EXPECT_TRUE(near(at(6 * 19, 6 * (rows - 1)), Rgba{255, 0, 0, 255}));  // the last picture
    EXPECT_TRUE(near(at(6 * 19, 6 * rows), Rgba{0, 0, 0, 255}));         // none beyond it
    EXPECT_TRUE(near(at(4, 4), Rgba{0, 0, 0, 255}));                      // between pictures
  }
}

TEST_F(RenderTest, TheFirstPictureOverBlackIsWrittenUnblendedWithTheSameResult) {
  // Half-transparent red first (normal blending), then green added over half of it, then a
  // second frame where something else comes first: the pixels must be the blended ones.
  auto red = imageAt(picture("red.png", 4, 4, Rgba{255, 0, 0, 128}), 10, 10);
  // Red covers x 10 to 50 and green x 30 to 70, so the samples at x 15, 40 and 60 hit red alone,
  // both, and green alone.
  red->setSize(40, 40);
  auto green = imageAt(picture("green.png", 4, 4, Rgba{0, 255, 0, 255}), 30, 10);
  green->setSize(40, 40);
  green->blend = BlendMode::Add;
  green->alpha = 0.5f;
  draw();
  EXPECT_EQ(renderer_->stats().drawCalls, 2);
  EXPECT_TRUE(near(at(15, 30), rgb(0.5f, 0, 0)));
  EXPECT_TRUE(near(at(40, 30), rgb(0.5f, 0.5f, 0)));
  EXPECT_TRUE(near(at(60, 30), rgb(0, 0.5f, 0)));
  EXPECT_TRUE(near(at(100, 100), rgb(0, 0, 0)));
  // Only red lies here, and its texels have alpha 128. An unblended write of all four channels
  // would leave 128 in the target instead of 255.
  const auto px = renderer_->readPixels(15, 30, 1, 1);
  ASSERT_EQ(px.size(), 4u);
  EXPECT_EQ(px[3], 255);  // the target's alpha is kept
  // A multiplied picture first is blended as ever (black stays black).
  auto white = imageAt(picture("white.png", 4, 4, Rgba{255, 255, 255, 255}), 80, 80);
  white->setSize(20, 20);
  white->blend = BlendMode::Multiply;
  // Index 0 puts the white picture beneath the others, so red is no longer the first one drawn. It
  // must now be blended and still give the same pixel as in the frame before.
  root().insertAt(0, white);
  draw();
  EXPECT_TRUE(near(at(90, 90), rgb(0, 0, 0)));
  EXPECT_TRUE(near(at(15, 30), rgb(0.5f, 0, 0)));
}

TEST_F(RenderTest, TheViewMapsContentUnitsToPixels) {
  auto r = whiteRect(10, 10);
  // With both anchors at 0, the position is the top left corner, which keeps the arithmetic below
  // simple.
  r->anchorX = r->anchorY = 0;
  r->x = 5;
  r->y = 5;
  root().insert(r);
  View v;
  v.width = kW;
  v.height = kH;
  // A pixel is the content position times the scale plus the offset. The right edge at 15 lands on
  // 15 × 2 + 20 = 50, so the rect covers x 30 to 50 and y 40 to 60, and the samples lie just
  // inside and just outside.
  v.scale = 2;
  v.offsetX = 20;
  v.offsetY = 30;
  renderer_->render(*stage_, v);
  EXPECT_TRUE(near(at(31, 41), rgb(1, 1, 1)));  // content (5, 5) → pixel (30, 40)
  EXPECT_TRUE(near(at(49, 59), rgb(1, 1, 1)));
  EXPECT_TRUE(near(at(29, 41), rgb(0, 0, 0)));
  EXPECT_TRUE(near(at(51, 41), rgb(0, 0, 0)));

  // The smaller of the two ratios wins: 960 / 480 = 2 against 2000 / 860, about 2.33. The spare
  // height does not shift the content, as offsetY stays 0. At 1000 × 860 the height decides, with
  // 860 / 860 = 1.
  const View fit = View::fit(960, 2000);  // longer than 480 × 860: the width decides
  EXPECT_FLOAT_EQ(fit.scale, 2);
  EXPECT_FLOAT_EQ(fit.offsetX, 0);
  EXPECT_FLOAT_EQ(fit.offsetY, 0);
  EXPECT_FLOAT_EQ(View::fit(1000, 860).scale, 1);
}

}  // namespace
}  // namespace engine::test
