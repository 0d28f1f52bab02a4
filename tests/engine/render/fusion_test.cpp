// A soft-masked group of pictures composed in one pass must look as the same group composed
// layer by layer in an offscreen target: every blend mode, opacity and tint, layers that cover
// only part of the group, a repeating strip of two copies side by side (joined into one
// layer, so its seam is where a mistake would show), and layers that share a fetch. So must a
// snapshot's content composed in one pass.
#include <algorithm>
#include <cmath>

#include "engine/display/snapshot.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

class FusionTest : public RenderTest {
protected:
  static constexpr int kCx = 60, kCy = 80;

  /// A soft round mask, a patterned opaque strip and a grey shade that darkens across.
  std::string softMask() {
    return picture("soft.png", 32, 32, [](int x, int y) {
      const float d = std::hypot(x - 15.5f, y - 15.5f);
      return Rgba{255, 255, 255, static_cast<int>(std::lround(std::clamp((15.5f - d) / 6.0f, 0.0f, 1.0f) * 255))};
    });
  }
  std::string groundStrip() {
    return picture("ground.png", 32, 16, [](int x, int y) {
      return Rgba{(x * 8) % 256, (y * 16) % 256, ((x + y) * 5) % 256, 255};
    }, 3);
  }
  std::string greyShade() {
    return picture("shade.png", 16, 16, [](int x, int) {
      const int v = std::clamp(255 - 14 * x, 0, 255);
      return Rgba{v, v, v, 255};
    }, 3);
  }

  /// A disc-like group: a soft round mask over a strip, a shine, a partial glow, a shade.
  std::shared_ptr<Group> layeredGroup(float stripX) {
    const std::string soft = softMask();
    const std::string ground = groundStrip();
    const std::string shine = picture("shine.png", 32, 32, [](int x, int y) {
      const float d = std::hypot(x - 13.5f, y - 15.5f);
      return Rgba{255, 255, 255, static_cast<int>(std::lround(std::clamp(1 - d / 10.0f, 0.0f, 1.0f) * 230))};
    });  // white, fading out before its edges
    const std::string glow = picture("glow.png", 8, 8, [](int x, int y) { return Rgba{40 * (x % 4), 30 * y, 90, 255}; }, 3);
    const std::string shade = greyShade();
    auto g = Group::create();
    g->x = kCx;
    g->y = kCy;
    g->rotation = 12;
    Mask m;
    m.path = soft;
    m.xScale = m.yScale = 3;  // 96 units across
    g->mask = m;
    root().insert(g);
    auto strip = Group::create();  // two copies one picture width apart, wrapping round
    strip->x = stripX;
    g->insert(strip);
    add(*strip, ground, 192, 96, 0, 0, BlendMode::Normal);
    add(*strip, ground, 192, 96, 192, 0, BlendMode::Normal);
    add(*g, shine, 80, 80, -10, -10, BlendMode::Normal, 0.8f, {1, 0.9f, 0.7f, 1});
    // Clouds: a grey shadow strip multiplied a little below and right of its opaque strip,
    // both moving together (they share a fetch; where the shadow does not reach, above its
    // top, it must leave the group as it is).
    auto clouds = Group::create();
    clouds->x = stripX * 1.2f;
    g->insert(clouds);
    const std::string cloud = picture("cloud.png", 32, 16, [](int x, int y) {
      return Rgba{(x * 16) % 256, 40 + y * 8, 200 - x * 3, 255};
    }, 3);
    const std::string cloudShadow = picture("cloudshadow.png", 32, 16, [](int x, int y) {
      const int v = 120 + (x * 37 + y * 11) % 136;
      return Rgba{v, v, v, 255};
    }, 3);
    for (float x : {6.0f, 198.0f}) add(*clouds, cloudShadow, 192, 96, x, 6, BlendMode::Multiply, 0.7f);
    for (float x : {0.0f, 192.0f}) add(*clouds, cloud, 192, 96, x, 0, BlendMode::Screen, 0.5f, {0.9f, 1, 0.8f, 1});
    add(*g, glow, 30, 20, 15, 10, BlendMode::Add, 0.7f);  // covers only part of the group
    add(*g, glow, 60, 60, -20, 20, BlendMode::Screen, 0.6f);
    add(*g, shade, 110, 110, 0, 0, BlendMode::Multiply, 0.9f);
    add(*g, shade, 100, 100, 5, 0, BlendMode::Multiply, 0.5f, {0.2f, 0.3f, 0.9f, 1});
    return g;
  }

  std::vector<Rgba> frame() {
    std::vector<Rgba> px;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) px.push_back(at(x, y));
    return px;
  }

  /// How two frames differ: the largest difference of a channel, where it is, and how many
  /// pixels differ by more than 2 levels.
  struct Difference {
    int worst = 0, x = 0, y = 0, beyond2 = 0;
  };
  static Difference compare(const std::vector<Rgba>& got, const std::vector<Rgba>& want) {
    Difference d;
    for (size_t i = 0; i < got.size(); ++i) {
      const int m = std::max({std::abs(got[i].r - want[i].r), std::abs(got[i].g - want[i].g), std::abs(got[i].b - want[i].b)});
      d.beyond2 += m > 2;
      if (m > d.worst) {
        d.worst = m;
        d.x = static_cast<int>(i % kW);
        d.y = static_cast<int>(i / kW);
      }
    }
    return d;
  }
};

TEST_F(FusionTest, OnePassLooksAsTheLayersComposedOneByOne) {
  auto back = fillFrame(picture("back.png", 4, 4, Rgba{30, 90, 150, 255}));
  // The strip at several places, the seam running through the group at some of them.
  for (float stripX : {-150.0f, -96.5f, -40.25f, 0.0f}) {
    root().clear();
    root().insert(back);
    auto g = layeredGroup(stripX);
    for (float opacity : {1.0f, 0.6f}) {
      g->alpha = opacity;
      SCOPED_TRACE("strip at " + std::to_string(stripX) + ", opacity " + std::to_string(opacity));
      renderer_->setFusion(false);
      draw();
      const std::vector<Rgba> layered = frame();
      const int layeredDraws = renderer_->stats().drawCalls;
      renderer_->setFusion(true);
      draw();
      draw();  // the second frame as it is drawn from then on (the shading product is kept)
      const std::vector<Rgba> fused = frame();
      EXPECT_LT(renderer_->stats().drawCalls, layeredDraws);
      EXPECT_EQ(renderer_->stats().sharedFetches, 2) << "the shine in the shading's product, the shadow with its clouds";
      // The layered reference rounds to 8 bits after each of its seven layers; one pass does
      // not, so a pixel may differ by a few levels here and there, never by more.
      const Difference d = compare(fused, layered);
      EXPECT_LE(d.worst, 5) << "at (" << d.x << ", " << d.y << ")";
      EXPECT_LE(d.beyond2, static_cast<int>(fused.size()) / 200) << "pixels more than 2 levels off";
      // The group was drawn at all: its middle differs from the backdrop.
      EXPECT_FALSE(near(at(kCx, kCy), Rgba{30, 90, 150, 255}, 10));
    }
  }
}

// A shadow that keeps moving against its strip would need a new pack every frame: the pack
// is made again at most every so many frames, the layers fetching on their own in between,
// and the group looks as composed layer by layer all along.
TEST_F(FusionTest, AShadowMovingAgainstItsStripMakesNoPackEveryFrame) {
  auto back = fillFrame(picture("back.png", 4, 4, Rgba{30, 90, 150, 255}));
  auto g = layeredGroup(-60);
  draw();
  draw();
  Group& clouds = static_cast<Group&>(*g->child(3));  // strip, shine, clouds, ...
  ASSERT_EQ(clouds.numChildren(), 4);
  int uploads = 0, packed = 0;
  for (int frame = 0; frame < 30; ++frame) {
    for (int k = 1; k <= 2; ++k) clouds.child(k)->x += 0.7f;  // the shadow's two copies, a tenth of a texel
    draw();
    uploads += renderer_->stats().textureUploads;
    packed += renderer_->stats().sharedFetches == 2;
  }
  EXPECT_LE(uploads, 3);
  EXPECT_GE(packed, 1);
  const std::vector<Rgba> fused = frame();
  renderer_->setFusion(false);
  draw();
  EXPECT_LE(compare(fused, frame()).worst, 5);
}

// The frame's first pictures (the backdrop's layers) over the black clear: one pass written
// without blending must leave what the layers drawn one by one leave, and the run must end
// at a picture too small for it, whatever comes after.
TEST_F(FusionTest, TheLeadingPicturesOfAFrameComposeInOnePass) {
  const std::string sky = picture("sky.png", 64, 32, [](int x, int y) {
    return Rgba{(x * 4) % 256, (y * 8) % 256, 120, 255};
  }, 3);
  const std::string stars = picture("stars.png", 16, 16, [](int x, int y) {
    return (x * 7 + y * 3) % 5 == 0 ? Rgba{250, 250, 240, 255} : Rgba{0, 0, 0, 255};
  }, 3);
  const std::string haze = picture("haze.png", 8, 8, [](int x, int) { return Rgba{30 * x, 60, 200 - 20 * x, 160}; });
  struct Case {
    const char* name;
    Color clear;
    bool smallFirst;
  };
  for (const Case& c : {Case{"black clear", {0, 0, 0, 1}, false}, Case{"grey clear", {0.3f, 0.3f, 0.3f, 1}, false},
                        Case{"a small picture first", {0, 0, 0, 1}, true}}) {
    SCOPED_TRACE(c.name);
    root().clear();
    if (c.smallFirst) add(root(), haze, 10, 10, 20, 20, BlendMode::Normal);
    auto strip = Group::create();  // a scrolling strip of two copies, as the backdrop's layers
    strip->x = -37.5f;
    strip->y = kH / 2.0f;
    root().insert(strip);
    add(*strip, sky, 200, 170, 100, 0, BlendMode::Add, 0.7f);
    add(*strip, sky, 200, 170, 300, 0, BlendMode::Add, 0.7f);
    add(root(), stars, 80, 170, 50, kH / 2.0f, BlendMode::Add, 0.5f);  // over part of the screen
    add(root(), haze, 120, 160, kW / 2.0f, kH / 2.0f, BlendMode::Normal, 0.8f, {1, 0.8f, 0.6f, 1});
    add(root(), haze, 12, 12, 30, 40, BlendMode::Screen);  // too small: drawn on its own
    add(root(), stars, 120, 160, kW / 2.0f, kH / 2.0f, BlendMode::Multiply, 0.3f);
    renderer_->setBinBatches(false);  // which would draw an open sky layer by layer instead
    renderer_->setDrawAtPixels(false);  // the small picture, still, would be from the second frame
    renderer_->setFusion(false);
    draw(c.clear);
    const std::vector<Rgba> layered = frame();
    const int layeredDraws = renderer_->stats().drawCalls;
    renderer_->setFusion(true);
    draw(c.clear);
    EXPECT_LE(compare(frame(), layered).worst, 2);
    if (c.clear.r == 0 && !c.smallFirst) EXPECT_LT(renderer_->stats().drawCalls, layeredDraws);
    else EXPECT_EQ(renderer_->stats().drawCalls, layeredDraws);  // nothing to join
  }
}

// A snapshot's content over its transparent clear, through a soft mask: composed in one pass
// (each layer thinned by the mask, as each would be drawn through it), it must leave the
// texture the layers drawn one by one leave, a multiplied shadow at the soft edge included.
TEST_F(FusionTest, ASnapshotsContentComposesInOnePass) {
  auto back = fillFrame(picture("back.png", 4, 4, Rgba{30, 90, 150, 255}));
  const std::string soft = picture("softrect.png", 32, 16, [](int x, int y) {
    const float e = std::min({x + 0.5f, 31.5f - x, y + 0.5f, 15.5f - y});
    return Rgba{255, 255, 255, static_cast<int>(std::lround(std::clamp(e / 5.0f, 0.0f, 1.0f) * 255))};
  });
  const std::string ground = picture("ground.png", 32, 16, [](int x, int y) {
    return Rgba{(x * 8) % 256, (y * 16) % 256, ((x + y) * 5) % 256, 255};
  }, 3);
  const std::string shadow = picture("shadow.png", 32, 16, [](int x, int y) {
    const int v = 110 + (x * 9 + y * 13) % 146;
    return Rgba{v, v, v, 255};
  }, 3);
  const std::string cloud = picture("cloud.png", 32, 16, [](int x, int y) {
    return Rgba{(x * 16) % 256, 40 + y * 8, 200 - x * 3, 255};
  }, 3);
  for (float scroll : {-20.0f, -57.0f}) {  // both strips span the snapshot
    SCOPED_TRACE("scrolled " + std::to_string(scroll));
    root().clear();
    root().insert(back);
    auto snap = Snapshot::create(96, 64);
    snap->x = 60;
    snap->y = 70;
    Mask m;
    m.path = soft;
    m.wrapX = m.wrapY = WrapMode::Clamp;
    m.xScale = 3;
    m.yScale = 4;
    snap->mask = m;
    snap->x2 = -20;  // a trapezoid, as the flat ground
    snap->x3 = 20;
    root().insert(snap);
    auto strips = Group::create();
    strips->x = scroll;
    snap->insert(strips);
    for (float x : {0.0f, 96.0f}) add(*strips, ground, 96, 64, x, 0, BlendMode::Normal);
    for (float x : {3.0f, 99.0f}) add(*strips, shadow, 96, 64, x, 4, BlendMode::Multiply, 0.8f);  // a whole texel off
    for (float x : {0.0f, 96.0f}) add(*strips, cloud, 96, 64, x, 0, BlendMode::Screen, 0.5f, {0.9f, 1, 0.8f, 1});
    renderer_->setFusion(false);
    draw();
    const std::vector<Rgba> layered = frame();
    renderer_->setFusion(true);
    draw();
    const std::vector<Rgba> fused = frame();
    EXPECT_EQ(renderer_->stats().sharedFetches, 1) << "the shadow with its clouds";
    const Difference d = compare(fused, layered);
    EXPECT_LE(d.worst, 4) << "at (" << d.x << ", " << d.y << ")";
    EXPECT_LE(d.beyond2, static_cast<int>(fused.size()) / 200);
    EXPECT_FALSE(near(at(60, 70), Rgba{30, 90, 150, 255}, 10));  // the ground was drawn
  }
}

// llvmpipe shades the blocks along a triangle's edge once for each triangle, and an exact
// rectangle once: a turned picture's pieces are cut into rectangles and slanted ends, and a
// stack's rectangles carry exactly affine coordinates. The frame must not change by it, not
// even by a seam one pixel wide between a piece and its ends.
TEST_F(FusionTest, TurnedPiecesAndStacksAreDrawnAsExactRectangles) {
  auto back = fillFrame(picture("back.png", 4, 4, Rgba{30, 90, 150, 255}));
  // A soft-masked, turned group of a strip and a shade: one pass, cut along the tiles.
  const std::string soft = softMask(), ground = groundStrip(), shade = greyShade();
  auto disc = Group::create();
  disc->x = 60;
  disc->y = 70;
  disc->rotation = 12;
  Mask m;
  m.path = soft;
  m.xScale = m.yScale = 5;  // 160 units across: tiles wholly inside its opaque middle
  disc->mask = m;
  root().insert(disc);
  add(*disc, ground, 320, 200, 0, 0, BlendMode::Normal);
  add(*disc, shade, 180, 180, 0, 0, BlendMode::Multiply, 0.9f);
  // A turned ring, black inside and out: the tiles of its hole are left out, so its rows
  // become pieces with slanted ends.
  const std::string ring = picture("ring.png", 64, 64, [](int x, int y) {
    const float d = std::hypot(x - 31.5f, y - 31.5f);
    const int v = d > 18 && d < 30 ? 180 - static_cast<int>(4 * std::fabs(d - 24)) : 0;
    return Rgba{v, v * 3 / 4, v / 2, 255};
  }, 3);
  auto g = Image::create(*res_, ring);
  g->setSize(110, 110);
  g->x = 5;
  g->y = 45;
  g->rotation = 23;
  g->blend = BlendMode::Add;
  root().insert(g);
  renderer_->setExactRects(false);
  draw();
  const std::vector<Rgba> triangles = frame();
  const int before = renderer_->stats().rectangles;
  renderer_->setExactRects(true);
  draw();
  const std::vector<Rgba> rectangles = frame();
  EXPECT_GE(renderer_->stats().rectangles, before + 2) << "the middles of the ring's rows";
  const Difference d = compare(rectangles, triangles);
  EXPECT_LE(d.worst, 2) << "at (" << d.x << ", " << d.y << ")";
  EXPECT_EQ(d.beyond2, 0);
  EXPECT_FALSE(near(at(60, 70), Rgba{30, 90, 150, 255}, 10));  // the group was drawn
}

}  // namespace
}  // namespace engine::test
