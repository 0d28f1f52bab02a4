// Pictures with holes: the tiles of the target whose texels all leave it unchanged under the
// picture's blending are not drawn, and the frame stays what it was without the saving. Flat
// and smooth parts: drawn without a fetch, or reading the nearest texel, within a level.
#include <algorithm>
#include <cmath>

#include "engine/display/snapshot.h"
#include "engine/render/coverage.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

constexpr int kRingTexels = 64;
constexpr float kOuter = 26, kInner = 18;  // texels from the picture's centre
constexpr float kRingScale = 2;

/// A ring: `ring` between the radii (from the centre on when `filled`), `quiet` elsewhere.
std::function<Rgba(int, int)> ringPixels(Rgba ring, Rgba quiet, bool filled = false) {
  return [=](int x, int y) {
    const float dx = static_cast<float>(x) + 0.5f - kRingTexels / 2.0f, dy = static_cast<float>(y) + 0.5f - kRingTexels / 2.0f;
    const float r = std::sqrt(dx * dx + dy * dy);
    if ((r < kInner && !filled) || r > kOuter) return quiet;
    return Rgba{ring.r, (ring.g + x * 3) % 256, (ring.b + y * 3) % 256, ring.a};  // some texture in the band
  };
}

class QuietCellsTest : public RenderTest {
protected:
  /// An opaque ramp under everything, so that a pixel wrongly drawn or wrongly left shows.
  void backdrop() {
    const std::string ramp = picture("ramp.png", kW, kH, [](int x, int y) { return Rgba{x * 2, y, 255 - x, 255}; });
    imageAt(ramp, 0, 0);
  }

  struct Frame {
    std::vector<unsigned char> px;
    double covered = 0;
  };
  /// The frame with and without the savings of trimming (the outline and the quiet cells).
  std::pair<Frame, Frame> drawBoth() {
    // Over the black clear the backdrop and a large picture would be composed as one run
    // (renderer_fusion.cpp); here the picture is drawn on its own. Pixel for pixel only on
    // one path of the rasteriser: its fast one for upright rectangles rounds its own way,
    // and trimming changes which bins take it. A picture standing still would be drawn at its
    // pixels from the second frame (compared on its own).
    renderer_->setDrawAtPixels(false);
    renderer_->setFusion(false);
    renderer_->setBinBatches(false);
    renderer_->setTrimming(false);
    draw();
    Frame off{renderer_->readPixels(0, 0, kW, kH), renderer_->stats().coveredPixels};
    renderer_->setTrimming(true);
    draw();
    Frame on{renderer_->readPixels(0, 0, kW, kH), renderer_->stats().coveredPixels};
    return {off, on};
  }
};

struct RingCase {
  const char* name;
  BlendMode blend;
  Rgba ring, quiet;
  int channels;
  Color tint;
  float rotation;
  bool holeSkipped;  // whether the middle leaves the target as it is
};

class QuietRing : public QuietCellsTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(QuietRing, IsDrawnOnlyWhereItChangesTheTarget) {
  const RingCase& c = GetParam();
  backdrop();
  std::shared_ptr<Image> pics[2];
  for (int filled = 0; filled < 2; ++filled) {
    const std::string name = filled ? "disc.png" : "ring.png";
    auto& pic = pics[filled] = imageAt(picture(name, kRingTexels, kRingTexels, ringPixels(c.ring, c.quiet, filled), c.channels), 0, 0);
    pic->anchorX = pic->anchorY = 0.5f;
    pic->x = kW / 2.0f;
    pic->y = kH / 2.0f;
    pic->xScale = pic->yScale = kRingScale;
    pic->rotation = c.rotation;
    pic->blend = c.blend;
    pic->tint = c.tint;
    pic->alpha = 0.8f;
  }
  pics[1]->isVisible = false;
  const auto [off, on] = drawBoth();
  EXPECT_EQ(maxDifference(off.px, on.px), 0);
  EXPECT_LE(on.covered, off.covered);
  // The same outline filled: whatever its outline saves, the ring saves too, and the tiles
  // wholly inside its hole on top (five texels in from its edge: the filter's reach, the
  // rasteriser's rounding and the cells' own size; a turned tile reads a wider box).
  pics[0]->isVisible = false;
  pics[1]->isVisible = true;
  const auto [discOff, discOn] = drawBoth();
  EXPECT_EQ(maxDifference(discOff.px, discOn.px), 0);
  if (!c.holeSkipped) {
    EXPECT_NEAR(on.covered, discOn.covered, 1);
    return;
  }
  const float turn = c.rotation * 3.14159265f / 180, wider = 8 * (std::fabs(std::cos(turn)) + std::fabs(std::sin(turn)) - 1);
  const float hole = (kInner - 5) * kRingScale - wider;
  int holeTiles = 0;
  for (int ty = 0; ty * 16 < kH; ++ty)
    for (int tx = 0; tx * 16 < kW; ++tx) {
      bool inside = true;
      for (int k = 0; k < 4; ++k) {
        const float dx = static_cast<float>((tx + k % 2) * 16) - kW / 2.0f, dy = static_cast<float>((ty + k / 2) * 16) - kH / 2.0f;
        inside &= dx * dx + dy * dy < hole * hole;
      }
      holeTiles += inside;
    }
  ASSERT_GE(holeTiles, 2);
  EXPECT_LE(on.covered, discOn.covered - holeTiles * 256 + 1) << holeTiles << " tiles in the hole";
}

INSTANTIATE_TEST_SUITE_P(
    Blends, QuietRing,
    ::testing::Values(RingCase{"normal", BlendMode::Normal, {250, 40, 90, 160}, {0, 0, 0, 0}, 4, {1, 1, 1, 1}, 0, true},
                      RingCase{"normalTurned", BlendMode::Normal, {250, 40, 90, 160}, {0, 0, 0, 0}, 4, {1, 1, 1, 1}, 30, true},
                      RingCase{"normalQuarter", BlendMode::Normal, {250, 40, 90, 160}, {0, 0, 0, 0}, 4, {1, 1, 1, 1}, 90, true},
                      RingCase{"additive", BlendMode::Add, {200, 120, 40, 255}, {0, 0, 0, 255}, 3, {0.5f, 1, 0.8f, 1}, 0, true},
                      RingCase{"screen", BlendMode::Screen, {200, 120, 40, 255}, {0, 0, 0, 255}, 3, {1, 1, 1, 1}, 0, true},
                      RingCase{"multiplied", BlendMode::Multiply, {90, 160, 40, 255}, {255, 255, 255, 255}, 3, {1, 1, 1, 1}, 0, true},
                      // A tint darkens even white: only transparent texels leave the target.
                      RingCase{"multipliedTinted", BlendMode::Multiply, {90, 160, 40, 255}, {255, 255, 255, 255}, 3,
                               {0.6f, 0.9f, 0.7f, 1}, 0, false}),
    [](const ::testing::TestParamInfo<RingCase>& i) { return std::string(i.param.name); });

TEST_F(QuietCellsTest, ScreenBlackInsideASnapshotStillWritesItsAlpha) {
  // On the screen, opaque black under screen blending changes nothing; in a snapshot cleared
  // to transparent it makes the texture opaque, so the snapshot hides the backdrop there.
  backdrop();
  auto snap = Snapshot::create(kW, kH);
  snap->x = kW / 2.0f;
  snap->y = kH / 2.0f;
  snap->clearColor = {0, 0, 0, 0};
  auto ring = imageAt(picture("ring.png", kRingTexels, kRingTexels, ringPixels({200, 120, 40, 255}, {0, 0, 0, 255}), 3),
                      0, 0, snap.get());
  ring->anchorX = ring->anchorY = 0.5f;
  ring->xScale = ring->yScale = kRingScale;
  ring->blend = BlendMode::Screen;
  root().insert(snap);
  const auto [off, on] = drawBoth();
  EXPECT_EQ(maxDifference(off.px, on.px), 0);
  EXPECT_TRUE(near(at(kW / 2, kH / 2), rgb(0, 0, 0)));  // the snapshot's opaque black middle
}

struct WrapCase {
  const char* name;
  WrapMode wrap;
  float rotation = 0;  // a quarter turn runs the picture's width down the screen
};

class QuietEdge : public QuietCellsTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(QuietEdge, TheFilterReachesAcrossCellsAndRepeatingEdges) {
  // Black but for two columns, added at three pixels a texel from pixel 4: texel 4 begins at
  // the tile edge x = 16, yet the pixels just right of it still read column 3; column 0 is
  // read at the right edge through a repeating axis.
  backdrop();
  auto pic = imageAt(picture("columns.png", 32, 32,
                             [](int x, int) { return x == 0 || x == 3 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255}; }, 3),
                     4, 20);
  pic->xScale = pic->yScale = 3;
  pic->wrapX = GetParam().wrap;
  pic->wrapY = WrapMode::Clamp;  // unlike the other axis, so that turning mixes up nothing
  pic->rotation = GetParam().rotation;
  if (pic->rotation != 0) pic->x = 100;  // turned about its top-left corner, back into the frame
  pic->blend = BlendMode::Add;
  const auto [off, on] = drawBoth();
  EXPECT_EQ(maxDifference(off.px, on.px), 0);
  EXPECT_LT(on.covered, off.covered - 0.4 * 96 * 96);  // the black between is not drawn
}

INSTANTIATE_TEST_SUITE_P(Wraps, QuietEdge,
                         ::testing::Values(WrapCase{"clamp", WrapMode::Clamp}, WrapCase{"repeat", WrapMode::Repeat},
                                           WrapCase{"mirror", WrapMode::Mirror},
                                           WrapCase{"repeatTurned", WrapMode::Repeat, 90}),
                         [](const ::testing::TestParamInfo<WrapCase>& i) { return std::string(i.param.name); });

/// A shade like the info panel's: one colour over most of it, fading out along two edges,
/// in a clear frame of three texels. Cutting a turned picture into pieces may move its edge
/// by a rounding error, so its edge pixels must read clear texels to stay exactly as they were.
Rgba shadePixel(int x, int y) {
  if (x < 3 || y < 3 || x > 60 || y > 60) return Rgba{0, 0, 0, 0};
  const int fade = std::max(0, x - 40) * 6 + std::max(0, 12 - y) * 12;
  return fade == 0 ? Rgba{5, 5, 5, 255} : Rgba{std::min(255, 5 + fade / 4), std::min(255, 5 + fade / 4), 5, std::max(0, 255 - fade)};
}

TEST(FlatCells, OnlyPicturesWithFlatPartsWorthDrawingKeepTheirColours) {
  // 64 × 64 texels: flat over 37 × 49 of them in shadePixel; a lone flat 4 × 4 patch is not worth it.
  std::vector<unsigned char> shade(64 * 64 * 4), speck(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const Rgba p = shadePixel(x, y);
      const size_t i = static_cast<size_t>(y * 64 + x) * 4;
      shade[i] = static_cast<unsigned char>(p.r), shade[i + 1] = static_cast<unsigned char>(p.g);
      shade[i + 2] = static_cast<unsigned char>(p.b), shade[i + 3] = static_cast<unsigned char>(p.a);
      const bool patch = x >= 8 && x < 12 && y >= 8 && y < 12;
      for (int c = 0; c < 4; ++c) speck[i + static_cast<size_t>(c)] = patch ? 200 : static_cast<unsigned char>((x * 7 + y * 13 + c * 5) % 256);
    }
  const auto a = computeCover(shade.data(), 64, 64);
  ASSERT_TRUE(a->quiet.any & QuietCells::kFlat);
  const unsigned int dark = 5u | 5u << 8 | 5u << 16 | 255u << 24;
  const QuietCells& q = a->quiet;
  const QuietCells::Span inside = q.span(6.5f / 64, 30.5f / 64, false, WrapMode::Clamp);
  const QuietCells::Span below = q.span(20.5f / 64, 50.5f / 64, true, WrapMode::Clamp);
  unsigned int texel = 0;
  EXPECT_TRUE(q.flat(inside, below, 1000, texel));
  EXPECT_EQ(texel, dark);
  // The fading edge (and the filter's reach into it) is not flat.
  EXPECT_FALSE(q.flat(q.span(30.5f / 64, 41.0f / 64, false, WrapMode::Clamp), below, 1000, texel));
  EXPECT_FALSE(q.flat(inside, q.span(10.0f / 64, 20.0f / 64, true, WrapMode::Clamp), 1000, texel));
  EXPECT_FALSE(q.flat(inside, below, 4, texel));  // more cells than it may look at
  const auto b = computeCover(speck.data(), 64, 64);
  EXPECT_FALSE(b->quiet.any & QuietCells::kFlat);
  EXPECT_TRUE(b->quiet.colours.empty());
}

struct FlatCase {
  const char* name;
  BlendMode blend;
  Color tint;
  float rotation;
};

class FlatShade : public QuietCellsTest, public ::testing::WithParamInterface<FlatCase> {};

TEST_P(FlatShade, IsDrawnInItsColourWhereItReadsOneTexel) {
  const FlatCase& c = GetParam();
  backdrop();
  auto pic = imageAt(picture("shade.png", 64, 64, shadePixel), 0, 0);
  pic->anchorX = pic->anchorY = 0.5f;
  pic->x = kW / 2.0f;
  pic->y = kH / 2.0f;
  pic->xScale = 2.4f;  // wide enough for runs of flat tiles (shorter runs are drawn as usual)
  pic->yScale = 2.2f;
  pic->rotation = c.rotation;
  pic->blend = c.blend;
  pic->tint = c.tint;
  pic->alpha = 0.9f;
  const auto [off, on] = drawBoth();
  // A colour times the tint instead of a fetched texel times it: at most the last bit apart.
  EXPECT_LE(maxDifference(off.px, on.px), 1);
  // Much of the flat part (37 × 49 texels; less the filter's reach, the cells along its
  // edge and what lies outside the frame) is drawn without a fetch.
  EXPECT_GT(renderer_->stats().flatPixels, 0.3 * 37 * 49 * 2.4 * 2.2) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Blends, FlatShade,
                         ::testing::Values(FlatCase{"normal", BlendMode::Normal, {1, 1, 1, 1}, 0},
                                           FlatCase{"multipliedTinted", BlendMode::Multiply, {0.5f, 0.5f, 1, 1}, 0},
                                           FlatCase{"addedTurned", BlendMode::Add, {0.8f, 1, 0.6f, 1}, 30},
                                           FlatCase{"screenQuarter", BlendMode::Screen, {1, 1, 1, 1}, 90}),
                         [](const ::testing::TestParamInfo<FlatCase>& i) { return std::string(i.param.name); });

/// The texels of a picture as the cover reads them: premultiplied RGBA, top row first.
std::vector<unsigned char> texelsOf(int w, int h, const std::function<Rgba(int, int)>& px) {
  std::vector<unsigned char> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgba p = px(x, y);
      unsigned char* o = &out[static_cast<size_t>(y * w + x) * 4];
      o[0] = static_cast<unsigned char>(p.r), o[1] = static_cast<unsigned char>(p.g);
      o[2] = static_cast<unsigned char>(p.b), o[3] = static_cast<unsigned char>(p.a);
    }
  return out;
}

struct SmoothCellCase {
  const char* name;
  std::function<Rgba(int, int)> px;  // 32 × 32 texels
  int col;                           // the cell looked at, in row 0
  int within;                        // the fewest levels (1, 2, 4, 8) it is marked smooth within; 0: none
};

class SmoothCell : public ::testing::TestWithParam<SmoothCellCase> {};

TEST_P(SmoothCell, IsMarkedWithinTheLevelsEveryBlockOfFourTexelsSpans) {
  const SmoothCellCase& c = GetParam();
  const auto texels = texelsOf(32, 32, c.px);
  const auto cover = computeCover(texels.data(), 32, 32);
  const unsigned char f = cover->quiet.flags[static_cast<size_t>(c.col)];
  const std::pair<unsigned char, int> levels[] = {
      {QuietCells::kSmooth, 1}, {QuietCells::kGentle, 2}, {QuietCells::kSoft, 4}, {QuietCells::kFaint, 8}};
  for (const auto& [flag, n] : levels) EXPECT_EQ((f & flag) != 0, c.within > 0 && c.within <= n) << "within " << n;
}

INSTANTIATE_TEST_SUITE_P(
    Texels, SmoothCell,
    ::testing::Values(
        SmoothCellCase{"rampOfOneLevel", [](int x, int) { return Rgba{100 + x, 100, 100, 255}; }, 3, 1},
        SmoothCellCase{"rampOfTwoLevels", [](int x, int) { return Rgba{100 + 2 * x, 100, 100, 255}; }, 3, 2},
        SmoothCellCase{"rampOfThreeLevels", [](int x, int) { return Rgba{100 + 3 * x, 100, 100, 255}; }, 3, 4},
        // A level across and one down make two along the diagonal of a block.
        SmoothCellCase{"diagonal", [](int x, int y) { return Rgba{100 + x + y, 100, 100, 255}; }, 3, 2},
        SmoothCellCase{"diagonalOfThrees", [](int x, int y) { return Rgba{20 + 3 * x + 3 * y, 100, 100, 255}; }, 3, 8},
        SmoothCellCase{"alphaRamp", [](int x, int) { return Rgba{0, 0, 0, 3 * x}; }, 3, 4},
        SmoothCellCase{"alphaRampOfTens", [](int x, int) { return Rgba{0, 0, 0, std::min(10 * x, 255)}; }, 3, 0},
        // A step between texels 11 and 12: the cell of texel 11 reads across it, the next does not.
        SmoothCellCase{"stepBefore", [](int x, int) { return Rgba{x < 12 ? 100 : 200, 100, 100, 255}; }, 2, 0},
        SmoothCellCase{"stepAfter", [](int x, int) { return Rgba{x < 12 ? 100 : 200, 100, 100, 255}; }, 3, 1},
        // The last column reads the first through a repeating edge.
        SmoothCellCase{"acrossTheWrap", [](int x, int) { return Rgba{100 + x, 100, 100, 255}; }, 7, 0}),
    [](const ::testing::TestParamInfo<SmoothCellCase>& i) { return std::string(i.param.name); });

struct SmoothCase {
  const char* name;
  BlendMode blend;
  float rotation, alpha;
  int levelsATexel;  // the ramp's steps: 2 is gentle, drawn nearest only where the colour halves it, 4 a quarter
  WrapMode wrap;
  bool nearest;      // whether some of it is drawn reading the nearest texel
  float scale = 2.6f;
};

/// A ramp of `levels` levels a texel along each axis in turn, crossed by a sharp band.
Rgba rampPixel(int x, int y, int levels) {
  if (x >= 16 && x < 20) return Rgba{250, 30, 90, 255};
  const int v = levels * (x + y) / 2;
  return Rgba{60 + v, 200 - v, 90, 255};
}

class SmoothShade : public QuietCellsTest, public ::testing::WithParamInterface<SmoothCase> {};

TEST_P(SmoothShade, ReadsTheNearestTexelOnlyWhereThatStaysWithinALevel) {
  const SmoothCase& c = GetParam();
  backdrop();
  const int levels = c.levelsATexel;
  auto pic = imageAt(picture("smooth.png", 64, 64, [levels](int x, int y) { return rampPixel(x, y, levels); }), 0, 0);
  pic->anchorX = pic->anchorY = 0.5f;
  pic->x = kW / 2.0f + 0.5f;  // at 1.7, the last pixel's centre lies in the last half texel
  pic->y = kH / 2.0f;
  pic->xScale = pic->yScale = c.scale;
  pic->rotation = c.rotation;
  pic->blend = c.blend;
  pic->alpha = c.alpha;
  pic->wrapX = c.wrap;
  renderer_->setFusion(false);
  renderer_->setBinBatches(false);
  renderer_->setDrawAtPixels(false);  // upright and still, it would be from the second frame
  renderer_->setSmoothSampling(false);
  draw();
  const auto filtered = renderer_->readPixels(0, 0, kW, kH);
  EXPECT_EQ(renderer_->stats().smoothPixels, 0);
  renderer_->setSmoothSampling(true);
  draw();
  EXPECT_LE(maxDifference(filtered, renderer_->readPixels(0, 0, kW, kH)), 1);
  // A good part of the frame: not the band and the filter's reach into it, not the edge
  // that reads the other through the wrap, not runs of fewer than three tiles.
  if (c.nearest) EXPECT_GT(renderer_->stats().smoothPixels, 0.15 * kW * kH);
  else EXPECT_EQ(renderer_->stats().smoothPixels, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Blends, SmoothShade,
    ::testing::Values(SmoothCase{"normalTurned", BlendMode::Normal, 30, 0.9f, 1, WrapMode::Clamp, true},
                      SmoothCase{"multipliedUpright", BlendMode::Multiply, 0, 1, 1, WrapMode::Clamp, true},
                      SmoothCase{"addedQuarter", BlendMode::Add, 90, 0.8f, 1, WrapMode::Clamp, true},
                      // Its right edge in the frame, where the filter reads the left one too.
                      SmoothCase{"repeating", BlendMode::Normal, 0, 1, 1, WrapMode::Repeat, true, 1.7f},
                      SmoothCase{"gentleHalved", BlendMode::Add, 20, 0.45f, 2, WrapMode::Clamp, true},
                      SmoothCase{"gentleWhole", BlendMode::Add, 20, 0.9f, 2, WrapMode::Clamp, false},
                      SmoothCase{"softQuartered", BlendMode::Add, 20, 0.2f, 4, WrapMode::Clamp, true},
                      SmoothCase{"softHalved", BlendMode::Normal, 20, 0.45f, 4, WrapMode::Clamp, false}),
    [](const ::testing::TestParamInfo<SmoothCase>& i) { return std::string(i.param.name); });

struct StackCase {
  const char* name;
  float cloudAlpha;     // a ramp of six levels a block: nearest only where this is an eighth or less
  int shadeLevels;      // the shading ramps' levels in two texels: 1 is smooth, 8 is not
  bool nearest;         // whether some of the disc reads a layer's nearest texel
  float shadowAlpha = 0.05f;  // the clouds' shadow (three levels a texel), read in their fetch
};

class SmoothStack : public QuietCellsTest, public ::testing::WithParamInterface<StackCase> {};

// A disc composed in one pass: a rough strip, faint clouds with their shadow riding in one
// fetch, and two multiplied shades whose product is one picture. Each layer is read nearest
// only where its own texels, at its own colour, keep the frame within a level.
TEST_P(SmoothStack, ReadsALayerNearestOnlyWhereItsTexelsAtItsColourAllowIt) {
  const StackCase& c = GetParam();
  backdrop();
  const std::string mask = picture("disc.png", 32, 32, [](int x, int y) {
    const float d = std::hypot(x - 15.5f, y - 15.5f);
    return Rgba{255, 255, 255, static_cast<int>(std::lround(std::clamp((15.5f - d) / 4.0f, 0.0f, 1.0f) * 255))};
  });
  const std::string ground = picture("rough.png", 32, 16, [](int x, int y) { return Rgba{(x * 40) % 256, (y * 56) % 256, 90, 255}; }, 3);
  const std::string cloud = picture("cloud.png", 32, 16, [](int x, int y) { return Rgba{60 + 3 * x + 3 * y, 90 + 3 * x, 80, 255}; }, 3);
  const std::string shadow = picture("shadow.png", 32, 16, [](int x, int) { return Rgba{150 + 3 * x, 150 + 3 * x, 150 + 3 * x, 255}; }, 3);
  const int levels = c.shadeLevels;
  const std::string shade = picture("shade.png", 64, 64, [levels](int x, int) {
    const int v = std::clamp(255 - levels * x / 2, 0, 255);
    return Rgba{v, v, v, 255};
  }, 3);
  auto g = Group::create();
  g->x = kW / 2.0f;
  g->y = kH / 2.0f;
  Mask m;
  m.path = mask;
  m.xScale = m.yScale = 3.5f;
  g->mask = m;
  root().insert(g);
  add(*g, ground, 224, 112, 0, 0, BlendMode::Normal, 1);
  auto clouds = Group::create();
  g->insert(clouds);
  add(*clouds, shadow, 224, 140, 4, 4, BlendMode::Multiply, c.shadowAlpha);
  add(*clouds, cloud, 224, 140, 0, 0, BlendMode::Screen, c.cloudAlpha);
  add(*g, shade, 200, 200, 0, 0, BlendMode::Multiply, 1);
  add(*g, picture("grey.png", 8, 8, Rgba{200, 200, 200, 255}, 3), 210, 210, 2, -2, BlendMode::Multiply, 0.7f);
  renderer_->setBinBatches(false);
  renderer_->setSmoothSampling(false);
  for (int i = 0; i < 20; ++i) draw();
  const auto filtered = renderer_->readPixels(0, 0, kW, kH);
  ASSERT_EQ(renderer_->stats().sharedFetches, 1) << "the shadow rides with its clouds";
  renderer_->setSmoothSampling(true);
  for (int i = 0; i < 20; ++i) {  // the product's and the pack's texels are looked at once they settle
    draw();
    renderer_->waitForCells();
  }
  // A level for each layer read nearest: the product and the clouds' pack.
  EXPECT_LE(maxDifference(filtered, renderer_->readPixels(0, 0, kW, kH)), c.nearest ? 2 : 1);
  if (c.nearest) EXPECT_GT(renderer_->stats().smoothPixels, 0.2 * kW * kH);
  else EXPECT_EQ(renderer_->stats().smoothPixels, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, SmoothStack,
    ::testing::Values(StackCase{"faintCloudsSmoothShade", 0.1f, 1, true}, StackCase{"faintCloudsRoughShade", 0.1f, 8, true},
                      StackCase{"strongCloudsSmoothShade", 0.9f, 1, true},
                      StackCase{"strongCloudsRoughShade", 0.9f, 8, false},
                      // The shadow's value comes with the clouds' fetch: its colour counts too.
                      StackCase{"faintCloudsStrongShadow", 0.1f, 8, false, 0.9f}),
    [](const ::testing::TestParamInfo<StackCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace engine::test
