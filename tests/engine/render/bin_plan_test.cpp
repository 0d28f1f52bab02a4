#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/batcher.h"
#include "engine/render/bin_plan.h"

namespace engine::test {
namespace {

/// Two triangles of the quad with corners p[0..3] (clockwise from top left), texture
/// coordinates an affine map of the position.
void quad(Vertex* g, const Point p[4], float su = 0.01f, float sv = 0.02f) {
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    const Point& c = p[kOrder[i]];
    g[i] = Vertex{c.x, c.y, 0.1f + su * c.x + 0.003f * c.y, 0.2f + sv * c.y, 1, 0.5f, 0.5f, 0.5f, 1, 0, 0, 0, 0,
                  0, 0, 0, 0, -kNoUvClamp, -kNoUvClamp, kNoUvClamp, kNoUvClamp};
  }
}

TEST(BinPlan, SquaresUpRectanglesThatRoundingBentAndLeavesTurnedOnes) {
  // A rectangle as a turn of 90° and a clip leave it: corners a few ulps apart.
  const Point bent[4] = {{10.000001f, 20.0f}, {73.99999f, 20.000002f}, {74.0f, 83.5f}, {9.999999f, 83.499996f}};
  Vertex g[6];
  quad(g, bent);
  EXPECT_FALSE(BinPlan::uprightRect(g));  // what the rasteriser would see: not a rectangle
  ASSERT_TRUE(BinPlan::squareUp(g));
  EXPECT_TRUE(BinPlan::uprightRect(g));
  // The rasteriser also wants the coordinates exactly affine: equal steps along both edges.
  const Vertex &tl = g[0], &tr = g[1], &br = g[2], &bl = g[5];
  EXPECT_EQ(tr.u - tl.u, br.u - bl.u);
  EXPECT_EQ(bl.v - tl.v, br.v - tr.v);
  for (const Vertex& v : g) {
    EXPECT_NEAR(v.x, std::round(v.x), 1.0f / 256);  // moved by no more than its rounding
    EXPECT_NEAR(v.u, 0.1f + 0.01f * v.x + 0.003f * v.y, 1e-4f);
  }

  const Point turned[4] = {{10, 20}, {74, 24}, {70, 88}, {6, 84}};
  quad(g, turned);
  const Vertex before = g[1];
  EXPECT_FALSE(BinPlan::squareUp(g));
  EXPECT_EQ(g[1].x, before.x);
  EXPECT_EQ(g[1].u, before.u);
}

TEST(BinPlan, SquaresUpAStacksCoordinatesInEverySlotItUses) {
  // A stack's rectangle with seven coordinate pairs made as the batcher makes them, a row of
  // a turned layer at each corner: the rasteriser's test wants every slot exactly affine.
  const Point p[4] = {{16, 32}, {240, 32}, {240, 48}, {16, 48}};
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  auto row = [](int slot, float x, float y) {
    return 0.37f + 0.0131f * static_cast<float>(slot) + (0.0021f - 0.0003f * slot) * x + (0.0007f * slot - 0.0017f) * y;
  };
  Vertex g[6];
  for (int i = 0; i < 6; ++i) {
    const Point& c = p[kOrder[i]];
    g[i] = Vertex{};
    g[i].x = c.x;
    g[i].y = c.y;
    g[i].r = g[i].g = g[i].b = g[i].a = 0.8f;
    for (int slot = 0; slot < 14; ++slot) BinPlan::setStackCoord(g[i], slot, row(slot, c.x, c.y));
  }
  ASSERT_TRUE(BinPlan::squareUpStack(g, 14));
  const Vertex &tl = g[0], &tr = g[1], &br = g[2], &bl = g[5];
  EXPECT_TRUE(tl.x == bl.x && tr.x == br.x && tl.y == tr.y && bl.y == br.y);
  for (int slot = 0; slot < 14; ++slot) {
    SCOPED_TRACE(slot);
    auto at = [slot](const Vertex& v) { return BinPlan::stackCoord(v, slot); };
    EXPECT_EQ(at(tr) - at(tl), at(br) - at(bl));  // the top edge's step is the bottom edge's
    EXPECT_EQ(at(bl) - at(tl), at(br) - at(tr));  // the left edge's is the right edge's
    EXPECT_NEAR(at(br), row(slot, 240, 48), 1e-4f);
  }

  // Corners of two colours are two draws' worth, not one rectangle.
  g[4].r = 0.5f;
  EXPECT_FALSE(BinPlan::squareUpStack(g, 14));
}

TEST(BinPlan, TurnedEdgesCrossTheirBinsAndCostTheBatchWhatItDrewThere) {
  BinPlan plan;
  plan.resize(256, 256);  // 4 × 4 bins
  Vertex sky[6], turned[6];
  const Point whole[4] = {{0, 0}, {256, 0}, {256, 256}, {0, 256}};
  quad(sky, whole);
  // A diamond inside bins (1..2, 1..2): its edges cross those four bins, and no other.
  const Point diamond[4] = {{128, 70}, {186, 128}, {128, 186}, {70, 128}};
  quad(turned, diamond);

  BinPlan::Use s, t, u;
  plan.use(sky, 6, true, true, s);
  plan.use(turned, 6, true, true, t);
  EXPECT_FALSE(s.crosses);
  EXPECT_DOUBLE_EQ(s.fastPixels, 256.0 * 256.0);
  const uint64_t inner = (1u << 5) | (1u << 6) | (1u << 9) | (1u << 10);
  EXPECT_EQ(t.crossed[0], inner);

  plan.join(s);
  EXPECT_FLOAT_EQ(static_cast<float>(plan.loss(t)), 4 * 64.0f * 64.0f);  // the sky's four inner bins
  // The same diamond of a masked draw counts its rectangle's edges as well.
  Vertex square[6];
  const Point box[4] = {{64, 64}, {192, 64}, {192, 192}, {64, 192}};
  quad(square, box);
  plan.use(square, 6, true, true, u);
  EXPECT_FALSE(u.crosses);
  plan.use(square, 6, false, false, u);  // the same buffers again
  EXPECT_TRUE(u.crosses);
  EXPECT_NE(u.crossed[0], 0u);
}

}  // namespace
}  // namespace engine::test
