// Text: the rasterised bitmap drawn where the object lies, in its colour, re-uploaded on change.
#include <algorithm>
#include <cstdlib>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextTest : public RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    fonts_->setFallback(kFont);
  }
  // An info panel's line in a faded group at (x, y): the text (48 units, anchored left) added
  // in a tint, over its own black multiplied copy (dx, dy) off where `shadow` is set.
  std::shared_ptr<Group> infoLine(const char* text, float x, float y, float xScale, float yScale, float dx, float dy,
                                  bool shadow = true) {
    auto line = Group::create();
    line->x = x;
    line->y = y;
    line->alpha = 0.8f;
    root().insert(line);
    for (int copy = shadow ? 0 : 1; copy < 2; ++copy) {
      auto t = Text::create(*fonts_, text, "sans", 48);
      t->anchorX = 0;
      t->xScale = xScale;
      t->yScale = yScale;
      if (copy == 0) {
        t->x = dx;
        t->y = dy;
        t->blend = BlendMode::Multiply;
        t->color = {0, 0, 0, 1};
      } else {
        t->blend = BlendMode::Add;
        t->tint = {0.6f, 0.7f, 1, 1};
      }
      line->insert(t);
    }
    return line;
  }
  struct Ink { int inside = 0, outside = 0; Rgba brightest; };
  // Pixels brighter than the background, inside and outside the object's box (1 pixel margin).
  Ink ink(const DisplayObject& o, int background = 0) {
    const Bounds b = o.contentBounds();
    const std::vector<unsigned char> px = renderer_->readPixels(0, 0, kW, kH);
    Ink out;
    int best = -1;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const unsigned char* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
        const int sum = p[0] + p[1] + p[2];
        if (sum <= background * 3 + 30) continue;
        const bool in = x + 1 >= b.xMin && x <= b.xMax + 1 && y + 1 >= b.yMin && y <= b.yMax + 1;
        (in ? out.inside : out.outside)++;
        if (sum > best) { best = sum; out.brightest = {p[0], p[1], p[2], p[3]}; }
      }
    return out;
  }
};

TEST_F(TextTest, TextPixelsAppearInsideItsBoxInItsColour) {
  auto t = Text::create(*fonts_, "HHH", "sans", 24);
  t->x = 60;
  t->y = 50;
  t->color = {1, 0.5f, 1, 1};
  t->tint = {1, 1, 0, 1};  // colour × tint = (1, 0.5, 0)
  root().insert(t);
  draw();
  ASSERT_GT(t->width(), 20);
  const Ink first = ink(*t);
  EXPECT_GT(first.inside, 60);
  EXPECT_EQ(first.outside, 0);
  EXPECT_TRUE(near(first.brightest, rgb(1, 0.5f, 0), 3));

  t->y = 120;  // moves with the object
  draw();
  const Ink moved = ink(*t);
  EXPECT_EQ(moved.outside, 0);
  EXPECT_NEAR(moved.inside, first.inside, first.inside / 10);

  t->setText("H");  // a new bitmap is uploaded
  draw();
  const Ink shorter = ink(*t);
  EXPECT_EQ(shorter.outside, 0);
  EXPECT_LT(shorter.inside, first.inside / 2);
  EXPECT_GT(shorter.inside, first.inside / 5);
}

// The info panel's way: a black multiplied copy clears the ground under the glyphs and an
// added copy puts the colour on. Both are trimmed to where the glyphs cover (the black copy
// by its colour, though its texels are white) and the picture stays what it was.
TEST_F(TextTest, TextIsTrimmedToItsGlyphsAndLooksTheSame) {
  auto ground = fillFrame(picture("ground.png", 4, 4, Rgba{200, 180, 120, 255}));
  for (int copy = 0; copy < 2; ++copy) {
    auto t = Text::create(*fonts_, "Tilt: 7°", "sans", 22);
    t->x = 8 + copy;
    t->y = 40 + copy;
    t->anchorX = 0;
    t->rotation = 10;
    t->blend = copy == 0 ? BlendMode::Multiply : BlendMode::Add;
    t->color = copy == 0 ? Color{0, 0, 0, 1} : Color{0.4f, 0.4f, 1, 1};
    root().insert(t);
  }
  renderer_->setTrimming(false);
  draw();
  const std::vector<unsigned char> whole = renderer_->readPixels(0, 0, kW, kH);
  const double wholeCover = renderer_->stats().coveredPixels;
  renderer_->setTrimming(true);
  draw();
  const std::vector<unsigned char> trimmed = renderer_->readPixels(0, 0, kW, kH);
  EXPECT_LT(renderer_->stats().coveredPixels, wholeCover);
  int worst = 0, dark = 0;
  for (size_t i = 0; i + 3 < whole.size(); i += 4) {
    for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(whole[i + k] - trimmed[i + k]));
    dark += trimmed[i] < 100;
  }
  EXPECT_EQ(worst, 0);
  EXPECT_GT(dark, 50);  // the black copy did clear the ground under the glyphs
}

TEST_F(TextTest, EmbossedTextAddsALightAndADarkCopy) {
  auto t = Text::create(*fonts_, "I", "sans", 40);
  t->x = 60;
  t->y = 80;
  t->color = {0.5f, 0.5f, 0.5f, 1};  // face in the background's grey: only the copies show
  t->embossed = true;
  t->highlight = {1, 1, 1, 1};
  t->shadow = {0, 0, 0, 1};
  root().insert(t);
  draw({0.5f, 0.5f, 0.5f, 1});
  const std::vector<unsigned char> px = renderer_->readPixels(0, 0, kW, kH);
  int lighter = 0, darker = 0;
  for (size_t i = 0; i < px.size(); i += 4) {
    lighter += px[i] > 200;
    darker += px[i] < 60;
  }
  EXPECT_GT(lighter, 5);
  EXPECT_GT(darker, 5);
}

TEST_F(TextTest, ATextOverItsOwnBlackShadowIsDrawnAsOnePictureThatLooksTheSame) {
  // The info panel's lines: a black multiplied copy a pixel off, the same text added over it,
  // both at half size in a faded group, over a coloured ground the shadow visibly darkens.
  fillFrame(picture("ground.png", 16, 16, [](int x, int y) { return Rgba{40 + x * 12, 200 - y * 8, 120, 255}; }));
  struct Case {
    const char* name;
    const char* text;  // "f" inks the bitmap's right edge, "T" its left edge too
    float dx, dy;      // the shadow's offset in the group, pixels
    bool paired;       // whole texels (at half size, one pixel is two): drawn as one picture
  };
  const Case cases[] = {
      {"down right", "km elf", 1, 1, true},
      {"right only", "km elf", 1, 0, true},
      {"half a texel", "km elf", 0.25f, 0, false},
      {"ink where the shadow's edge falls inside", "Tf", 1, 1, false},
  };
  // The added text's colour in the program, as the pair's is: in the blending it rounds a
  // level apart in places (that saving is compared on its own, as is drawing a text at its
  // pixels).
  renderer_->setBlendConstants(false);
  renderer_->setDrawAtPixels(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto line = infoLine(c.text, 8, 40, 0.5f, 0.5f, c.dx, c.dy);
    renderer_->setTextPairs(false);
    draw();
    const auto apart = renderer_->readPixels(0, 0, kW, kH);
    EXPECT_EQ(renderer_->stats().objectsDrawn, 3);
    renderer_->setTextPairs(true);
    draw();
    const auto together = renderer_->readPixels(0, 0, kW, kH);
    EXPECT_EQ(renderer_->stats().objectsDrawn, c.paired ? 2 : 3);
    int changed = 0;
    for (size_t i = 0; i < apart.size(); ++i) changed += apart[i] != together[i];
    EXPECT_LE(maxDifference(apart, together), 1);
    EXPECT_LT(changed, 20);
    line->removeSelf();
  }
}

TEST_F(TextTest, ATextFinerThanShownIsDrawnAtItsPixelsOnceStillAndLooksTheSame) {
  // The info panel's lines are bitmaps of about 2.7 × 2 texels a pixel: standing still, they
  // are drawn from what the filter reads at their pixels, one texel a pixel. The ground is
  // turned a hair, so that it is drawn from its texture in every frame.
  fillFrame(picture("ground.png", 16, 16, [](int x, int y) { return Rgba{40 + x * 12, 200 - y * 8, 120, 255}; }))->rotation = 0.01f;
  struct Case {
    const char* name;
    float x, y, xScale, yScale;
    bool paired;   // over its own black shadow a pixel off (drawn as one picture)
  };
  const Case cases[] = {
      {"an info line, condensed", 8.3f, 40.6f, 0.375f, 0.5f, true},
      {"a plain text at 0.4", 5.75f, 70.2f, 0.4f, 0.4f, false},
      {"a line reaching past the right edge", 60.5f, 20.0f, 0.5f, 0.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The shadow two texels off: a whole shift.
    auto line = infoLine("Orbital Period: 90560 days", c.x, c.y, c.xScale, c.yScale, 2 * c.xScale, 2 * c.yScale, c.paired);
    const AtPixels d = drawAtPixels(*line);
    EXPECT_GT(d.touched, 500);  // the text shows
    // llvmpipe's fast path for upright pictures rounds the uniform colour's product its own
    // way: a level or two in a fifth to a third of them; a texel off would be many more.
    EXPECT_LE(d.maxLevels, 2);
    EXPECT_LT(d.changed, d.touched / 2);
    line->removeSelf();
  }
}

TEST_F(TextTest, AMovingTextIsDrawnFromItsBitmap) {
  auto t = Text::create(*fonts_, "Gravity: 0.063 g", "sans", 48);
  t->xScale = t->yScale = 0.4f;
  root().insert(t);
  for (int frame = 0; frame < 6; ++frame) {
    t->x = 60 + 0.3f * static_cast<float>(frame);
    t->y = 50;
    draw();
    EXPECT_EQ(renderer_->stats().drawnAtPixels, 0);
  }
  draw();  // once it stands still
  draw();
  EXPECT_EQ(renderer_->stats().drawnAtPixels, 1);
}

}  // namespace
}  // namespace engine::test
