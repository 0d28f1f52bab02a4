// Geometry without a GPU: clipped areas, projective weights, tessellation counts.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/geometry.h"

namespace engine {
namespace {

TEST(RenderGeometry, ClippedAreaOfQuads) {
  const PixelRect clip{0, 0, 100, 100};
  const Point inside[4] = {{10, 10}, {30, 10}, {30, 20}, {10, 20}};
  EXPECT_FLOAT_EQ(clippedArea(inside, 4, clip), 200);
  const Point straddling[4] = {{90, 10}, {110, 10}, {110, 20}, {90, 20}};
  EXPECT_FLOAT_EQ(clippedArea(straddling, 4, clip), 100);
  const Point diamond[4] = {{50, 0}, {100, 50}, {50, 100}, {0, 50}};  // turned square, corners on the edges
  EXPECT_NEAR(clippedArea(diamond, 4, clip), 5000, 1e-2);
  const Point around[4] = {{-50, -50}, {150, -50}, {150, 150}, {-50, 150}};
  EXPECT_FLOAT_EQ(clippedArea(around, 4, clip), 10000);
  const Point away[4] = {{200, 0}, {210, 0}, {210, 10}, {200, 10}};
  EXPECT_FLOAT_EQ(clippedArea(away, 4, clip), 0);
}

TEST(RenderGeometry, ProjectiveWeightsInterpolateToTheExactMapping) {
  // A parallelogram needs no correction: all weights equal. A trapezoid does, and (s·q, t·q, q)
  // interpolated linearly across a triangle and divided must land on the projective point.
  float q[4];
  const Point para[4] = {{0, 0}, {10, 20}, {60, 20}, {50, 0}};
  ASSERT_TRUE(projectiveWeights(para, q));
  for (float w : q) EXPECT_NEAR(w / q[0], 1, 1e-5);

  const Point trap[4] = {{40, 0}, {0, 100}, {120, 100}, {80, 0}};  // TL, BL, BR, TR
  ASSERT_TRUE(projectiveWeights(trap, q));
  // The diagonals meet a quarter of the way from TL to BR. A projective map keeps incidence,
  // so that point must show the texture's centre (0.5, 0.5); an affine split would show 0.25.
  const float lambda = 0.25f;
  const float s = (lambda * 1 * q[2]) / ((1 - lambda) * q[0] + lambda * q[2]);
  EXPECT_NEAR(s, 0.5f, 1e-5);

  const Point bowtie[4] = {{0, 0}, {10, 10}, {0, 10}, {10, 0}};
  EXPECT_FALSE(projectiveWeights(bowtie, q));
  for (float w : q) EXPECT_EQ(w, 1);
}

TEST(RenderGeometry, ArcsAreFineEnoughAndOutlinesPairUp) {
  EXPECT_EQ(quarterSegments(0.1f), 1);
  const int big = quarterSegments(400);
  const float step = 1.5707963f / static_cast<float>(big);
  EXPECT_LE(400 * (1 - std::cos(step / 2)), 0.26f);  // sagitta within a quarter pixel
  std::vector<Point> a, b, tris;
  roundedOutline(0, 0, 100, 50, 10, 6, a);
  roundedOutline(2, 2, 98, 48, 0, 6, b);  // radius 0: as many points, at the corners
  EXPECT_EQ(a.size(), b.size());
  ringTriangles(a, b, tris);
  EXPECT_EQ(tris.size(), a.size() * 6);
  std::vector<Point> scratch, line;
  polylineTriangles({{0, 0}, {0, 0}, {10, 0}, {10, 0}}, 2, scratch, line);  // repeated points are skipped
  EXPECT_EQ(line.size(), 6u);
  line.clear();
  polylineTriangles({{5, 5}, {5, 5}}, 2, scratch, line);
  EXPECT_TRUE(line.empty());
}

}  // namespace
}  // namespace engine
