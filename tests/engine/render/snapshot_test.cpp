// Snapshots: content rendered into a texture of the snapshot's size, drawn as a quad with
// movable corners and a perspective-correct mapping.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/display/shapes.h"
#include "engine/display/snapshot.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

std::shared_ptr<RectShape> rect(float w, float h, Color c, float x = 0, float y = 0) {
  auto r = RectShape::create(w, h);
  r->fill = Paint::solid(c);
  r->x = x;
  r->y = y;
  return r;
}

/// Unit square → quad (corners at (0,0), (1,0), (1,1), (0,1)), as a 3 × 3 matrix, and back.
struct Homography {
  double m[9];
  static Homography squareTo(const Point q[4]) {
    const double x0 = q[0].x, y0 = q[0].y, x1 = q[1].x, y1 = q[1].y, x2 = q[2].x, y2 = q[2].y, x3 = q[3].x,
                 y3 = q[3].y;
    const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
    const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    const double den = dx1 * dy2 - dx2 * dy1;
    const double g = (sx * dy2 - dx2 * sy) / den, h = (dx1 * sy - sx * dy1) / den;
    return {{x1 - x0 + g * x1, x3 - x0 + h * x3, x0, y1 - y0 + g * y1, y3 - y0 + h * y3, y0, g, h, 1}};
  }
  Point apply(double u, double v) const {
    const double w = m[6] * u + m[7] * v + m[8];
    return {static_cast<float>((m[0] * u + m[1] * v + m[2]) / w), static_cast<float>((m[3] * u + m[4] * v + m[5]) / w)};
  }
  Homography inverse() const {
    const double* a = m;
    const double c00 = a[4] * a[8] - a[5] * a[7], c01 = a[2] * a[7] - a[1] * a[8], c02 = a[1] * a[5] - a[2] * a[4];
    const double c10 = a[5] * a[6] - a[3] * a[8], c11 = a[0] * a[8] - a[2] * a[6], c12 = a[2] * a[3] - a[0] * a[5];
    const double c20 = a[3] * a[7] - a[4] * a[6], c21 = a[1] * a[6] - a[0] * a[7], c22 = a[0] * a[4] - a[1] * a[3];
    return {{c00, c01, c02, c10, c11, c12, c20, c21, c22}};  // the adjugate does: scale cancels
  }
};

/// (u, v) of a point from the affine map of the triangle (a, b, c) that holds it.
Point affineUv(Point p, Point a, Point b, Point c, Point ua, Point ub, Point uc) {
  const float den = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
  const float wa = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / den;
  const float wb = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / den;
  const float wc = 1 - wa - wb;
  return {wa * ua.x + wb * ub.x + wc * uc.x, wa * ua.y + wb * ub.y + wc * uc.y};
}

TEST_F(RenderTest, ASnapshotDrawsItsChildrenOnItsClearColour) {
  auto snap = Snapshot::create(40, 20);
  snap->x = 60;
  snap->y = 80;
  snap->clearColor = {0, 0, 1, 1};
  snap->insert(rect(10, 10, {1, 0, 0, 1}, -10, 0));  // children use the snapshot's local units
  root().insert(snap);
  draw();
  EXPECT_TRUE(near(at(50, 80), rgb(1, 0, 0)));
  EXPECT_TRUE(near(at(70, 80), rgb(0, 0, 1)));
  EXPECT_TRUE(near(at(60, 95), rgb(0, 0, 0)));  // outside the quad
  EXPECT_EQ(renderer_->stats().snapshotPasses, 1);

  // Every visible frame renders the content again, with no call to invalidate().
  static_cast<RectShape&>(*snap->child(1)).fill = Paint::solid({0, 1, 0, 1});
  snap->alpha = 0.5f;  // opacity applies to the quad, not inside the texture
  draw();
  EXPECT_TRUE(near(at(50, 80), rgb(0, 0.5f, 0)));
  EXPECT_TRUE(near(at(70, 80), rgb(0, 0, 0.5f)));
}

TEST_F(RenderTest, ATrapezoidSnapshotIsMappedProjectivelyWithoutASeam) {
  // A ramp texture: red grows with u, green with v, linear between texel centres.
  const std::string ramp = picture("ramp.png", 64, 64, [](int x, int y) {
    auto level = [](int i) { return static_cast<int>(std::lround(255.0 * (i + 0.5) / 64)); };
    return Rgba{level(x), level(y), 0, 255};
  });
  auto snap = Snapshot::create(100, 100);
  snap->x = 60;
  snap->y = 80;
  auto img = Image::create(*res_, ramp, 100, 100);
  img->wrapX = img->wrapY = WrapMode::Clamp;
  snap->insert(img);
  root().insert(snap);
  snap->x1 = 25;   // top edge narrowed: the quad becomes a trapezoid
  snap->x4 = -25;
  snap->y2 = 10;   // and skewed a little at the bottom left
  draw();

  Point c[4];
  snap->corners(c);  // TL, BL, BR, TR in local units → pixels
  for (Point& p : c) p = snap->localToContent(p.x, p.y);
  const Point sq[4] = {c[0], c[3], c[2], c[1]};  // TL, TR, BR, BL for the unit-square map
  const Homography toQuad = Homography::squareTo(sq), toUv = toQuad.inverse();
  float maxAffineError = 0;
  for (float v : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
    for (float u : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
      const Point p = toQuad.apply(u, v);
      const int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
      const Point uv = toUv.apply(px + 0.5, py + 0.5);  // exact (u, v) at that pixel's centre
      SCOPED_TRACE("u " + std::to_string(uv.x) + " v " + std::to_string(uv.y));
      EXPECT_TRUE(near(at(px, py), rgb(uv.x, uv.y, 0), 3));
      // What two affine triangles split along TL–BR would have shown instead.
      const Point q{px + 0.5f, py + 0.5f};
      const bool lower = (c[2].x - c[0].x) * (q.y - c[0].y) - (c[2].y - c[0].y) * (q.x - c[0].x) > 0;
      const Point a = lower ? affineUv(q, c[0], c[1], c[2], {0, 0}, {0, 1}, {1, 1})
                            : affineUv(q, c[0], c[2], c[3], {0, 0}, {1, 1}, {1, 0});
      maxAffineError = std::fmax(maxAffineError, std::fmax(std::fabs(a.x - uv.x), std::fabs(a.y - uv.y)));
    }
  }
  EXPECT_GT(maxAffineError, 0.05f) << "the sample points would not tell an affine split apart";
}

TEST_F(RenderTest, SnapshotsNestAndKeepTheirOwnTargets) {
  auto outer = Snapshot::create(80, 80);
  outer->x = 60;
  outer->y = 80;
  outer->clearColor = {0, 0, 0.5f, 1};
  auto inner = Snapshot::create(20, 20);
  inner->x = 20;
  inner->clearColor = {1, 1, 0, 1};
  outer->insert(inner);
  outer->insert(rect(10, 10, {1, 0, 0, 1}, -20, 0));  // drawn into the outer after the inner quad
  root().insert(outer);
  draw();
  EXPECT_TRUE(near(at(80, 80), rgb(1, 1, 0)));
  EXPECT_TRUE(near(at(40, 80), rgb(1, 0, 0)));
  EXPECT_TRUE(near(at(60, 60), rgb(0, 0, 0.5f)));
  EXPECT_EQ(renderer_->stats().snapshotPasses, 2);
}

TEST_F(RenderTest, ASnapshotsMaskGoesWithThePictureThroughTheCornerMapping) {
  // A mask as large as the snapshot, opaque except for a transparent left quarter; the bottom
  // corners move 30 units outwards, so the visible outline is a trapezoid.
  const std::string maskPath = picture("quarter.png", 16, 16, [](int x, int) {
    return Rgba{255, 255, 255, x < 4 ? 0 : 255};
  });
  auto snap = Snapshot::create(60, 40);
  snap->x = 60;
  snap->y = 80;
  snap->clearColor = {0, 0, 1, 1};  // painted under the mask like the content
  Mask m;
  m.path = maskPath;
  m.wrapX = m.wrapY = WrapMode::Clamp;
  m.xScale = 60.0f / 16;
  m.yScale = 40.0f / 16;
  snap->mask = m;
  snap->insert(rect(80, 60, {1, 0, 0, 1}, 40, 0));  // the right half and beyond
  snap->x2 = -30;
  snap->x3 = 30;
  root().insert(snap);
  draw();
  // Quad rows run from y 60 (top, x 30..90) to y 100 (bottom, x 0..120); at row y the left
  // edge is at 30 − 0.75 (y − 60) and the width is 60 + 1.5 (y − 60).
  auto left = [](float y) { return 30 - 0.75f * (y - 60); };
  auto width = [](float y) { return 60 + 1.5f * (y - 60); };
  for (float y : {63.0f, 80.0f, 92.0f}) {
    SCOPED_TRACE("row " + std::to_string(y));
    const int iy = static_cast<int>(y);
    const float x0 = left(y + 0.5f), w = width(y + 0.5f);
    EXPECT_TRUE(near(at(static_cast<int>(x0 + 0.1f * w), iy), rgb(0, 0, 0)));  // the masked quarter moves along
    EXPECT_TRUE(near(at(static_cast<int>(x0 + 0.35f * w), iy), rgb(0, 0, 1)));
    EXPECT_TRUE(near(at(static_cast<int>(x0 + 0.9f * w), iy), rgb(1, 0, 0)));
    EXPECT_TRUE(near(at(static_cast<int>(x0 - 3), iy), rgb(0, 0, 0)));  // outside the trapezoid
  }
  // Near the bottom the picture reaches far beyond the unmoved rectangle (x 30..90).
  EXPECT_TRUE(near(at(115, 98), rgb(1, 0, 0)));
  EXPECT_TRUE(near(at(40, 98), rgb(0, 0, 1)));
}

TEST_F(RenderTest, WithLatencyASnapshotShowsTheContentOfTheFrameBefore) {
  renderer_->setSnapshotLatency(true);
  auto snap = Snapshot::create(40, 20);
  snap->x = 60;
  snap->y = 80;
  snap->insert(rect(40, 20, {1, 0, 0, 1}));
  root().insert(snap);
  draw();  // nothing from before yet: this frame's content
  EXPECT_TRUE(near(at(60, 80), rgb(1, 0, 0)));
  static_cast<RectShape&>(*snap->child(1)).fill = Paint::solid({0, 1, 0, 1});
  draw();
  EXPECT_TRUE(near(at(60, 80), rgb(1, 0, 0)));  // the frame before
  draw();
  EXPECT_TRUE(near(at(60, 80), rgb(0, 1, 0)));
  snap->w = 30;  // a new size starts afresh with the frame's own content
  static_cast<RectShape&>(*snap->child(1)).fill = Paint::solid({0, 0, 1, 1});
  draw();
  EXPECT_TRUE(near(at(60, 80), rgb(0, 0, 1)));
}

TEST_F(RenderTest, ASnapshotHangingOverTheScreenDrawsOnlyWhatItShowsThere) {
  // A ground like the flat view's: a trapezoid of two layered pictures, far larger than the
  // frame, shown a frame late. Its content is drawn only where the quad shows it (and a
  // margin); after a leap the frame's own content shows, as last frame's lies elsewhere.
  renderer_->setSnapshotLatency(true);
  const std::string ramp = picture("ramp.png", 64, 64, [](int x, int y) { return Rgba{x * 4, y * 4, 90, 255}; });
  const std::string veil = picture("veil.png", 32, 32, [](int x, int y) { return Rgba{(x + y) % 2 ? 200 : 0, 0, 0, 120}; });
  struct Frame {
    std::vector<unsigned char> px;
    double covered;
  };
  auto run = [&](bool views) {
    renderer_->setSnapshotViews(views);
    root().clear();
    auto snap = Snapshot::create(400, 300);
    snap->x = 60;
    snap->y = 100;
    snap->rotation = 20;
    snap->x2 = -120;  // wide towards the viewer
    snap->x3 = 120;
    auto ground = Image::create(*res_, ramp, 400, 300);
    snap->insert(ground);
    auto over = Image::create(*res_, veil, 400, 300);
    snap->insert(over);
    root().insert(snap);
    std::vector<Frame> frames;
    for (int f = 0; f < 8; ++f) {
      snap->x += f < 5 ? 2.0f : 60.0f * (f % 2 ? 1 : -1);  // slow, then fast back and forth
      snap->rotation += 0.3f;
      draw();
      frames.push_back({renderer_->readPixels(0, 0, kW, kH), renderer_->stats().coveredPixels});
    }
    return frames;
  };
  const auto whole = run(false), seen = run(true);
  for (size_t f = 0; f < whole.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    EXPECT_LE(maxDifference(whole[f].px, seen[f].px), 3);  // no hole at the frame's edges, whatever the content pass left out
    EXPECT_LT(seen[f].covered, 0.8 * whole[f].covered);  // less drawn, moving slowly or not
  }
}

}  // namespace
}  // namespace engine::test
