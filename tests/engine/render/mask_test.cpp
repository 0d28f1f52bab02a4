// Alpha masks: clipping by the mask's alpha (or luminance), its scale, offset and wrap,
// nesting, and masks on groups.
#include <algorithm>
#include <cmath>

#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

const Rgba kWhite{255, 255, 255, 255};

Rgba rgbaOf(float v) {
  const int c = static_cast<int>(std::lround(v * 255));
  return Rgba{c, c, c, 255};
}

class MaskTest : public RenderTest {
protected:
  static constexpr int kCx = 60, kCy = 80;  // where the masked objects are centred

  // 16 × 16: opaque in the centred 8 × 8 square, transparent around it.
  std::string squareMask(int channels = 4) {
    return picture("mask" + std::to_string(channels) + ".png", 16, 16, [channels](int x, int y) {
      const bool in = x >= 4 && x < 12 && y >= 4 && y < 12;
      if (channels == 4) return Rgba{255, 255, 255, in ? 255 : 0};
      return in ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
    }, channels);
  }
  std::shared_ptr<Image> whiteImage(Group* parent = nullptr) {
    auto img = Image::create(*res_, picture("white.png", 4, 4, kWhite));
    img->setSize(100, 100);
    img->x = kCx;
    img->y = kCy;
    (parent ? parent : &root())->insert(img);
    return img;
  }
  Mask mask(const std::string& path, float scale) {
    Mask m;
    m.path = path;
    m.xScale = m.yScale = scale;
    return m;
  }
  bool lit(int dx, int dy) { return near(at(kCx + dx, kCy + dy), rgb(1, 1, 1)); }
  bool dark(int dx, int dy) { return near(at(kCx + dx, kCy + dy), rgb(0, 0, 0)); }
};

TEST_F(MaskTest, AMaskShowsItsOpaquePartAtItsScale) {
  auto img = whiteImage();
  img->mask = mask(squareMask(), 2);  // opaque square at ±8 units
  draw();
  EXPECT_TRUE(lit(0, 0));
  EXPECT_TRUE(lit(5, -5));
  EXPECT_TRUE(dark(11, 0));   // transparent part of the mask picture
  EXPECT_TRUE(dark(0, -11));
  EXPECT_TRUE(dark(30, 30));  // beyond the mask picture: a clamped mask hides everything there
  EXPECT_EQ(img->mask->width, 16);  // filled in for hit tests
  EXPECT_EQ(img->mask->height, 16);
}

TEST_F(MaskTest, TheOffsetMovesTheMaskInLocalUnits) {
  auto img = whiteImage();
  img->xScale = 0.5f;  // the mask lives in local units: its offset and width halve on screen
  img->mask = mask(squareMask(), 2);
  img->mask->x = 40;   // → 20 pixels right
  draw();
  EXPECT_TRUE(lit(20, 0));
  EXPECT_TRUE(lit(17, 0));
  EXPECT_TRUE(dark(0, 0));
  EXPECT_TRUE(dark(26, 0));
}

TEST_F(MaskTest, RepeatWrapTilesTheMask) {
  auto img = whiteImage();
  img->mask = mask(squareMask(), 2);
  img->mask->wrapX = img->mask->wrapY = WrapMode::Repeat;  // period 32 units
  draw();
  EXPECT_TRUE(lit(0, 0));
  EXPECT_TRUE(lit(32, 0));
  EXPECT_TRUE(lit(-32, 32));
  EXPECT_TRUE(dark(16, 0));
  // Repeat on one axis only: the other still ends at the picture's edge.
  img->mask->wrapY = WrapMode::Clamp;
  draw();
  EXPECT_TRUE(lit(32, 0));
  EXPECT_TRUE(dark(0, 32));
}

TEST_F(MaskTest, AClampedAxisEndsAtThePictureEvenWhenItsEdgeIsOpaque) {
  auto img = whiteImage();
  img->mask = mask(picture("solid.png", 8, 8, kWhite), 2);  // opaque over ±8 units
  struct Case { WrapMode x, y; bool litRight, litBelow; };
  const Case cases[] = {
      {WrapMode::Clamp, WrapMode::Clamp, false, false},
      {WrapMode::Clamp, WrapMode::Repeat, false, true},
      {WrapMode::Mirror, WrapMode::Clamp, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(wrapName(c.x)) + " × " + wrapName(c.y));
    img->mask->wrapX = c.x;
    img->mask->wrapY = c.y;
    draw();
    EXPECT_TRUE(lit(0, 0));
    EXPECT_EQ(lit(20, 0), c.litRight);
    EXPECT_EQ(lit(0, 20), c.litBelow);
  }
}

TEST_F(MaskTest, APictureWithoutAlphaMasksByItsLuminance) {
  auto img = whiteImage();
  img->mask = mask(squareMask(3), 2);
  draw();
  EXPECT_TRUE(lit(0, 0));
  EXPECT_TRUE(dark(11, 0));
}

TEST_F(MaskTest, NestedMasksIntersect) {
  auto g = Group::create();
  g->mask = mask(squareMask(), 2);  // group shows x in [−8, 8) around kCx
  root().insert(g);
  auto img = whiteImage(g.get());
  img->x = img->y = 0;
  g->x = kCx;
  g->y = kCy;
  img->mask = mask(squareMask(), 2);
  img->mask->x = 8;  // image shows x in [0, 16)
  draw();
  EXPECT_TRUE(lit(4, 0));
  EXPECT_TRUE(dark(-4, 0));  // outside the image's mask
  EXPECT_TRUE(dark(12, 0));  // outside the group's mask
}

TEST_F(MaskTest, AGroupMaskClipsEveryChildAndScalesWithTheGroup) {
  auto g = Group::create();
  g->x = kCx;
  g->y = kCy;
  g->xScale = g->yScale = 2;
  g->mask = mask(squareMask(), 1);  // ±4 local units → ±8 pixels
  root().insert(g);
  auto a = whiteImage(g.get());
  a->x = -20; a->y = 0; a->setSize(40, 10);
  auto b = whiteImage(g.get());
  b->x = 20; b->y = 0; b->setSize(40, 10);
  draw();
  EXPECT_TRUE(lit(-6, 0));
  EXPECT_TRUE(lit(6, 0));
  EXPECT_TRUE(dark(-10, 0));
  EXPECT_TRUE(dark(10, 0));
}

TEST_F(MaskTest, AnUnreadableMaskIsReportedAndLeavesTheObjectUnmasked) {
  auto img = whiteImage();
  img->mask = mask("gfx/absent_mask.png", 2);
  draw();
  draw();
  EXPECT_TRUE(lit(30, 30));
  int mentions = 0;
  for (const std::string& l : lines_) mentions += l.find("gfx/absent_mask.png") != std::string::npos;
  EXPECT_EQ(mentions, 1);
}


// A soft-edged group of layers that darken a surface: the layers are composed first and the
// mask applied once, so where the shading makes the whole group black no light seam shows at
// the soft edge (masked one layer at a time, the surface would go in at partial strength while
// the shading above it acted only partially).
class SoftMaskedShadingTest : public MaskTest {
protected:
  // 64 × 8: opaque for 16 columns, then fading linearly to transparent over 32 columns.
  std::shared_ptr<Group> shadedGroup(float opacity) {
    const std::string ramp = picture("ramp.png", 64, 8, [](int x, int) {
      const float k = std::clamp((48.0f - static_cast<float>(x)) / 32.0f, 0.0f, 1.0f);
      return Rgba{255, 255, 255, static_cast<int>(std::lround(k * 255))};
    });
    auto g = Group::create();
    g->x = kCx;
    g->y = kCy;
    g->alpha = opacity;
    Mask m = mask(ramp, 1);
    m.wrapX = m.wrapY = WrapMode::Clamp;
    g->mask = m;
    root().insert(g);
    auto surface = whiteImage(g.get());
    surface->x = surface->y = 0;
    auto shade = Image::create(*res_, picture("black.png", 4, 4, Rgba{0, 0, 0, 255}));
    shade->setSize(100, 100);
    shade->blend = BlendMode::Multiply;
    g->insert(shade);
    return g;
  }
};

TEST_F(SoftMaskedShadingTest, NoLightSeamAlongTheSoftEdge) {
  shadedGroup(1);
  draw();
  int brightest = 0;
  for (int dx = -32; dx < 32; ++dx) {
    const Rgba p = at(kCx + dx, kCy);
    brightest = std::max({brightest, p.r, p.g, p.b});
  }
  EXPECT_LE(brightest, 2) << "a light seam where the group should be black from edge to edge";
}

TEST_F(SoftMaskedShadingTest, TheGroupsOpacityAppliesToTheComposedLayersOnce) {
  // Over mid grey: the composed group (black) at half opacity halves the grey.
  auto back = fillFrame(picture("grey.png", 4, 4, rgbaOf(0.5f)));
  shadedGroup(0.5f);
  draw();
  EXPECT_TRUE(near(at(kCx - 28, kCy), rgb(0.25f, 0.25f, 0.25f), 3));  // where the mask is opaque
  EXPECT_TRUE(near(at(kCx + 40, kCy), rgb(0.5f, 0.5f, 0.5f), 3));    // beyond the mask
}

}  // namespace
}  // namespace engine::test
