// Shapes: fills, strokes centred on the edge, rounded corners, circles, gradients, lines.
#include "engine/display/shapes.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

template <class T>
std::shared_ptr<T> place(Group& root, std::shared_ptr<T> s, float x, float y) {
  s->anchorX = s->anchorY = 0;
  s->x = x;
  s->y = y;
  root.insert(s);
  return s;
}

TEST_F(RenderTest, ARectStrokeIsCentredOnTheEdge) {
  auto r = place(root(), RectShape::create(40, 30), 20, 20);  // box 20..60 × 20..50
  r->setFillColor(1, 0, 0);
  r->setStrokeColor(0, 1, 0);
  r->strokeWidth = 6;  // band from 3 outside to 3 inside
  draw();
  const Rgba red = rgb(1, 0, 0), green = rgb(0, 1, 0), black = rgb(0, 0, 0);
  EXPECT_TRUE(near(at(40, 35), red));
  EXPECT_TRUE(near(at(24, 35), red));
  EXPECT_TRUE(near(at(21, 35), green));
  EXPECT_TRUE(near(at(17, 35), green));
  EXPECT_TRUE(near(at(15, 35), black));
  EXPECT_TRUE(near(at(40, 18), green));
  EXPECT_TRUE(near(at(62, 52), green));  // corners are covered, no notch
  EXPECT_TRUE(near(at(64, 54), black));

  // No fill: the stroke alone, the inside shows what lies below.
  r->fill = Paint::none();
  draw({0, 0, 1, 1});
  EXPECT_TRUE(near(at(40, 35), rgb(0, 0, 1)));
  EXPECT_TRUE(near(at(21, 35), green));
}

TEST_F(RenderTest, CirclesAndRoundedCornersAreRound) {
  auto c = Circle::create(20);
  c->x = 60;
  c->y = 50;
  c->setFillColor(1, 1, 1);
  c->setStrokeColor(1, 0, 0);
  c->strokeWidth = 4;  // ring from radius 18 to 22
  root().insert(c);
  auto rr = place(root(), RoundedRect::create(60, 40, 15), 30, 100);  // box 30..90 × 100..140
  rr->setFillColor(0, 1, 0);
  draw();
  EXPECT_TRUE(near(at(60, 50), rgb(1, 1, 1)));
  EXPECT_TRUE(near(at(60 + 16, 50), rgb(1, 1, 1)));
  EXPECT_TRUE(near(at(60 + 19, 50), rgb(1, 0, 0)));
  EXPECT_TRUE(near(at(60 - 21, 50), rgb(1, 0, 0)));
  EXPECT_TRUE(near(at(60 + 11, 50 + 11), rgb(1, 1, 1)));  // r ≈ 16.3 from the pixel centre: fill
  EXPECT_TRUE(near(at(60 + 13, 50 + 13), rgb(1, 0, 0)));  // r ≈ 19.1: ring
  EXPECT_TRUE(near(at(60 + 16, 50 + 16), rgb(0, 0, 0)));  // r ≈ 23: outside the ring
  EXPECT_TRUE(near(at(60 + 23, 50), rgb(0, 0, 0)));
  EXPECT_TRUE(near(at(32, 102), rgb(0, 0, 0)));           // the rounded corner is cut
  EXPECT_TRUE(near(at(46, 102), rgb(0, 1, 0)));           // past the arc along the top edge
  EXPECT_TRUE(near(at(60, 120), rgb(0, 1, 0)));
}

TEST_F(RenderTest, LinearGradientsFollowTheirAngle) {
  struct Case { float angle; bool vertical; bool reversed; };
  const Case cases[] = {{0, true, false}, {180, true, true}, {270, false, false}, {90, false, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE("angle " + std::to_string(k.angle));
    root().clear();
    auto r = place(root(), RectShape::create(100, 100), 10, 10);
    r->fill = Paint::linear({1, 0, 0, 1}, {0, 0, 1, 1}, k.angle);
    draw();
    for (int i : {5, 50, 94}) {
      const float t0 = (static_cast<float>(i) + 0.5f) / 100, t = k.reversed ? 1 - t0 : t0;
      const Rgba got = k.vertical ? at(60, 10 + i) : at(10 + i, 60);
      EXPECT_TRUE(near(got, rgb(1 - t, 0, t))) << "at " << i;
    }
  }
}

TEST_F(RenderTest, RadialGradientsRunFromInnerToOuterRadius) {
  auto c = Circle::create(40);
  c->x = 60;
  c->y = 80;
  c->fill = Paint::radial({1, 1, 1, 1}, {0, 0, 0, 1}, 0.125f, 0.5f);  // radii 10 and 40 units
  root().insert(c);
  draw({0, 0, 1, 1});
  EXPECT_TRUE(near(at(60, 80), rgb(1, 1, 1)));
  EXPECT_TRUE(near(at(66, 80), rgb(1, 1, 1)));  // inside the inner radius
  const float t = (25.5f - 10) / 30;            // pixel centre 25.5 units out
  EXPECT_TRUE(near(at(85, 80), rgb(1 - t, 1 - t, 1 - t)));
  EXPECT_TRUE(near(at(60, 80 - 26), rgb(1 - t, 1 - t, 1 - t)));
  EXPECT_TRUE(near(at(60 + 45, 80), rgb(0, 0, 1)));  // beyond the circle
}

TEST_F(RenderTest, LinesHaveTheirWidthAndClosedJoints) {
  auto l = Line::create({{10, 10}, {100, 10}, {100, 100}});
  l->strokeWidth = 4;
  l->setStrokeColor(1, 1, 0);
  root().insert(l);
  draw();
  const Rgba yellow = rgb(1, 1, 0), black = rgb(0, 0, 0);
  EXPECT_TRUE(near(at(50, 9), yellow));
  EXPECT_TRUE(near(at(50, 11), yellow));
  EXPECT_TRUE(near(at(50, 13), black));
  EXPECT_TRUE(near(at(101, 50), yellow));
  EXPECT_TRUE(near(at(103, 50), black));
  EXPECT_TRUE(near(at(101, 8), yellow));  // the outer corner of the mitred joint
}

}  // namespace
}  // namespace engine::test
