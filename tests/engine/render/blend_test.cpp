// Blend modes, opacity and tint on known colours, read back from the framebuffer.
#include <algorithm>

#include "engine/display/shapes.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

struct Col { float r, g, b; };
// In bytes this is 51, 153 and 255.
constexpr Col kDst{0.2f, 0.6f, 1.0f};  // exactly representable in 8 bits
// In bytes 204, 102 and 51, the same colour the image test writes into its picture, so images and
// shapes share one set of expected values.
constexpr Col kSrc{0.8f, 0.4f, 0.2f};

// Computes one channel from source s, opacity a and backdrop d. For red at half opacity (s = 0.8,
// a = 0.5, d = 0.2) Normal gives 0.5, Add 0.6, Multiply 0.18 and Screen 0.52.
float expected(BlendMode m, float s, float a, float d) {
  switch (m) {
    case BlendMode::Normal: return s * a + d * (1 - a);
    case BlendMode::Add: return std::min(1.0f, d + s * a);
    case BlendMode::Multiply: return d * (s * a + 1 - a);
    case BlendMode::Screen: return 1 - (1 - s * a) * (1 - d);  // the source's effective colour is s·a
  }
  return -1;
}

struct Case {
  BlendMode mode;
  float objectAlpha;   // the object's own opacity
  int pictureAlpha;    // alpha byte of the picture (image sources)
};

// Each mode runs opaque, then half transparent through the object, then through the picture, since
// both kinds of opacity must act on the blend in the same way.
const Case kCases[] = {
    {BlendMode::Normal, 1, 255},   {BlendMode::Normal, 0.5f, 255},   {BlendMode::Normal, 1, 128},
    {BlendMode::Add, 1, 255},      {BlendMode::Add, 0.5f, 255},      {BlendMode::Add, 1, 128},
    {BlendMode::Multiply, 1, 255}, {BlendMode::Multiply, 0.5f, 255}, {BlendMode::Multiply, 1, 128},
    {BlendMode::Screen, 1, 255},   {BlendMode::Screen, 0.5f, 255},   {BlendMode::Screen, 1, 128},
};

class BlendTest : public RenderTest {
protected:
  // With its anchors at 0 the rectangle starts at the origin and fills the whole frame, and being
  // inserted first it lies behind the source.
  void background() {
    auto bg = RectShape::create(kW, kH);
    bg->anchorX = bg->anchorY = 0;
    bg->setFillColor(kDst.r, kDst.g, kDst.b);
    root().insert(bg);
  }
  void check(const Case& c, float a) {
    SCOPED_TRACE(std::string(blendName(c.mode)) + " alpha " + std::to_string(a));
    const Rgba want = rgb(expected(c.mode, kSrc.r, a, kDst.r), expected(c.mode, kSrc.g, a, kDst.g),
                          expected(c.mode, kSrc.b, a, kDst.b));
    EXPECT_TRUE(near(at(20, 20), want));
    EXPECT_TRUE(near(at(100, 140), rgb(kDst.r, kDst.g, kDst.b)));  // beside the source: untouched
  }
};

TEST_F(BlendTest, ImagesBlendWithTheTextbookFormulas) {
  for (const Case& c : kCases) {
    root().clear();
    background();
    // The alpha is part of the file name, so pictures of different opacity never share a file.
    const std::string pic = picture("src" + std::to_string(c.pictureAlpha) + ".png", 8, 8,
                                    Rgba{204, 102, 51, c.pictureAlpha});
    auto img = imageAt(pic, 10, 10);
    img->setSize(40, 40);
    img->alpha = c.objectAlpha;
    img->blend = c.mode;
    draw();
    // Object and picture opacity multiply: a picture byte of 128 with an opaque object gives about
    // 0.502.
    check(c, c.objectAlpha * static_cast<float>(c.pictureAlpha) / 255.0f);
  }
}

TEST_F(BlendTest, ShapesBlendLikeImages) {
  for (const Case& c : kCases) {
    // A shape has no picture, so the cases that vary the picture's alpha would only repeat the
    // opaque one.
    if (c.pictureAlpha != 255) continue;
    root().clear();
    background();
    auto r = RectShape::create(40, 40);
    r->anchorX = r->anchorY = 0;
    r->x = r->y = 10;
    r->setFillColor(kSrc.r, kSrc.g, kSrc.b);
    r->alpha = c.objectAlpha;
    r->blend = c.mode;
    root().insert(r);
    draw();
    check(c, c.objectAlpha);
  }
}

TEST_F(BlendTest, GroupOpacityAndTintMultiplyDownTheTree) {
  auto outer = Group::create();
  auto inner = Group::create();
  root().insert(outer);
  outer->insert(inner);
  outer->alpha = 0.5f;
  outer->tint = {1, 0.5f, 0.5f, 1};
  inner->tint = {0.5f, 1, 0.5f, 1};
  auto img = imageAt(picture("white.png", 4, 4, Rgba{255, 255, 255, 255}), 10, 10, inner.get());
  img->setSize(30, 30);
  img->alpha = 0.8f;
  img->tint = {1, 1, 0.5f, 1};
  draw({0, 0, 0, 1});
  // The tints multiply per channel: red 1 * 0.5 * 1 = 0.5, green 0.5 * 1 * 1 = 0.5, blue 0.5 * 0.5
  // * 0.5 = 0.125. Times the opacity of 0.4 that is 0.2, 0.2 and 0.05.
  const float a = 0.5f * 0.8f;  // over black: colour × opacity
  EXPECT_TRUE(near(at(20, 20), rgb(0.5f * a, 0.5f * a, 0.125f * a)));

  // The same through a group blend mode: add over a grey floor.
  root().clear();
  auto floor = RectShape::create(kW, kH);
  floor->anchorX = floor->anchorY = 0;
  floor->setFillColor(0.2f, 0.2f, 0.2f);
  root().insert(floor);
  auto g = Group::create();
  // The mode is set on the group alone; the child must pick it up. Add gives 0.2 + 0.5 = 0.7,
  // where Normal would give 0.6.
  g->blend = BlendMode::Add;
  root().insert(g);
  auto child = imageAt("white.png", 10, 10, g.get());
  child->setSize(30, 30);
  child->alpha = 0.5f;
  draw();
  EXPECT_TRUE(near(at(20, 20), rgb(0.7f, 0.7f, 0.7f)));
}

TEST_F(BlendTest, OpacityOutsideTheUnitRangeCountsAsItsBound) {
  auto img = imageAt(picture("white.png", 4, 4, Rgba{255, 255, 255, 255}), 10, 10);
  img->setSize(30, 30);
  img->alpha = 1.7f;
  draw({0.5f, 0.5f, 0.5f, 1});
  EXPECT_TRUE(near(at(20, 20), rgb(1, 1, 1)));
  // Counted as 0, this leaves the grey as it was. Put into the Normal formula unbounded, it would
  // darken the grey to -0.5 + 0.5 * 1.5 = 0.25.
  img->alpha = -0.5f;
  draw({0.5f, 0.5f, 0.5f, 1});
  EXPECT_TRUE(near(at(20, 20), rgb(0.5f, 0.5f, 0.5f)));
}

struct FetchOnlyCase {
  const char* name;
  BlendMode mode;
  Color tint;
  float alpha;
  bool fetchOnly;  // drawn by the program that only fetches
  bool first = false;  // the frame's first drawing: written over the black clear unblended
};

class FetchOnly : public BlendTest, public ::testing::WithParamInterface<FetchOnlyCase> {};

TEST_P(FetchOnly, APictureInWhiteOrAddedInAColourSkipsTheMultiplicationAndLooksTheSame) {
  const FetchOnlyCase& c = GetParam();
  // An upright textured picture over part of a floor (a shape: no picture of its own).
  if (!c.first) background();
  auto img = imageAt(picture("texture.png", 24, 24, [](int x, int y) { return Rgba{(x * 37) % 256, (y * 23) % 256, 200, 255}; }), 12, 20);
  img->xScale = img->yScale = 3;
  img->blend = c.mode;
  img->tint = c.tint;
  img->alpha = c.alpha;
  renderer_->setBlendConstants(false);
  draw();
  const auto multiplied = renderer_->readPixels(0, 0, kW, kH);
  EXPECT_EQ(renderer_->stats().fetchOnlyDraws, 0);
  renderer_->setBlendConstants(true);
  draw();
  const auto fetched = renderer_->readPixels(0, 0, kW, kH);
  EXPECT_LE(maxDifference(fetched, multiplied), 1);  // the colour rounded by the blending instead of the program
  EXPECT_EQ(renderer_->stats().fetchOnlyDraws > 0, c.fetchOnly);
}

INSTANTIATE_TEST_SUITE_P(
    Blends, FetchOnly,
    ::testing::Values(FetchOnlyCase{"addedInAColour", BlendMode::Add, {0.7f, 0.5f, 0.9f, 1}, 0.6f, true},
                      FetchOnlyCase{"normalInWhite", BlendMode::Normal, {1, 1, 1, 1}, 1, true},
                      // Over and multiplied, a colour needs the texel's own alpha: it stays in the program.
                      FetchOnlyCase{"normalFaded", BlendMode::Normal, {1, 1, 1, 1}, 0.6f, false},
                      FetchOnlyCase{"multipliedInAColour", BlendMode::Multiply, {0.7f, 0.5f, 0.9f, 1}, 1, false},
                      // Added to the black clear, it is what replacing the clear with it would be.
                      FetchOnlyCase{"firstFaded", BlendMode::Normal, {1, 1, 1, 1}, 0.6f, true, true}),
    [](const ::testing::TestParamInfo<FetchOnlyCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace engine::test
