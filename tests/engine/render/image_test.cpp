// Images and sprites: texture sub-rectangles, wrapping per image, sheet frames.
#include <algorithm>
#include <functional>

#include "engine/display/sprite.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

class ImageTest : public RenderTest {
protected:
  // 8 × 8: left half red, right half green.
  std::string halves() {
    return picture("halves.png", 8, 8, [](int x, int) { return x < 4 ? kRed : kGreen; });
  }
};

TEST_F(ImageTest, ASubRectangleShowsOnlyThoseTexels) {
  auto img = imageAt(halves(), 0, 0);
  img->setSize(40, 40);
  img->u0 = 4;  // the green half
  img->wrapX = WrapMode::Clamp;  // as sheet frames are: the filter stays within the shown texels
  draw();
  EXPECT_TRUE(near(at(5, 20), rgb(0, 1, 0)));
  EXPECT_TRUE(near(at(35, 20), rgb(0, 1, 0)));
}

TEST_F(ImageTest, AURangeBeyondTheTextureFollowsTheWrapMode) {
  struct WrapCase { WrapMode mode; Rgba stripes[4]; };
  const WrapCase cases[] = {
      {WrapMode::Repeat, {kRed, kGreen, kRed, kGreen}},
      {WrapMode::Mirror, {kRed, kGreen, kGreen, kRed}},
      {WrapMode::Clamp, {kRed, kGreen, kGreen, kGreen}},
  };
  const std::string pic = halves();
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(wrapName(c.mode));
    root().clear();
    auto img = imageAt(pic, 0, 0);
    img->wrapX = c.mode;
    img->setSize(80, 20);
    img->u1 = 16;  // two periods across 80 units: stripes of 20
    draw();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(at(10 + 20 * i, 10), c.stripes[i])) << "stripe " << i;
  }
}

TEST_F(ImageTest, ASpriteShowsItsCurrentFrame) {
  const std::string sheetPic = picture("sheet.png", 16, 8, [](int x, int) { return x < 8 ? kRed : kBlue; });
  auto sheet = ImageSheet::create(*res_, sheetPic, {{0, 0, 8, 8}, {8, 0, 8, 8}});
  auto sp = Sprite::create(sheet, {});
  sp->anchorX = sp->anchorY = 0;
  sp->xScale = sp->yScale = 4;  // 32 × 32 on screen
  root().insert(sp);
  draw();
  EXPECT_TRUE(near(at(16, 16), rgb(1, 0, 0)));
  EXPECT_TRUE(near(at(40, 16), rgb(0, 0, 0)));  // only one frame wide
  sp->setFrame(2);
  draw();
  EXPECT_TRUE(near(at(16, 16), rgb(0, 0, 1)));
  // Frames sit side by side: the edge of a frame shows nothing of its neighbour.
  EXPECT_TRUE(near(at(0, 16), rgb(0, 0, 1)));
  EXPECT_TRUE(near(at(31, 16), rgb(0, 0, 1)));
}

TEST_F(ImageTest, AStillUprightPictureIsDrawnAtItsPixelsAndLooksTheSame) {
  // The light overlay (grey, stretched over the screen and added), the info panel's shade (a
  // sheet's frame, stretched and multiplied in a tint) and the menu's icons (a sheet's frames
  // drawn smaller): standing still, each is drawn from what the filter reads at its pixels.
  // The ground turned a hair, so that it is drawn from its texture in every frame. Pictures
  // drawn one by one: the first large ones would be composed with it in one pass.
  fillFrame(picture("ground.png", 16, 16, [](int x, int y) { return Rgba{40 + x * 12, 200 - y * 8, 120, 255}; }))->rotation = 0.01f;
  renderer_->setFusion(false);
  const std::string grey = picture("glow.png", 27, 48, [](int x, int y) {
    const int v = (x * 37 + y * 11) % 160 + (x * y) % 7;
    return Rgba{v, v, v, 255};
  }, 3);
  // Frames side by side, each its own colours: drawn, a frame shows nothing of its neighbour.
  const std::string sheetPic = picture("frames.png", 32, 16, [](int x, int y) {
    return x < 16 ? Rgba{200, 40 + 9 * y, 30 + 11 * x, 255 - 12 * y} : Rgba{0, 0, 255, 255};
  });
  auto sheet = ImageSheet::create(*res_, sheetPic, {{0, 0, 16, 16}, {16, 0, 16, 16}});
  auto frameAt = [&](float x, float y, float xScale, float yScale) {  // the sheet's first frame
    auto sp = Sprite::create(sheet, {});
    sp->anchorX = sp->anchorY = 0;
    sp->x = x;
    sp->y = y;
    sp->xScale = xScale;
    sp->yScale = yScale;
    root().insert(sp);
    return sp;
  };
  struct Case {
    const char* name;
    std::function<std::shared_ptr<DisplayObject>()> make;
  };
  const Case cases[] = {
      {"a grey picture stretched and added",
       [&] {
         auto img = imageAt(grey, 3.3f, 5.6f);
         img->setSize(113.4f, 150.2f);
         img->blend = BlendMode::Add;
         img->tint = {0.7f, 0.5f, 1, 1};
         return img;
       }},
      {"a sheet's frame stretched and multiplied in a tint",
       [&] {
         auto sp = frameAt(10.25f, 20.7f, 6.3f, 4.1f);
         sp->blend = BlendMode::Multiply;
         sp->tint = {0.5f, 0.5f, 1, 1};
         sp->alpha = 0.65f;
         return sp;
       }},
      {"a sheet's frame drawn smaller, partly off the frame", [&] { return frameAt(100.4f, 140.2f, 1.6f, 1.6f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = c.make();
    const AtPixels d = drawAtPixels(*o);
    EXPECT_GT(d.touched, 200);
    // A texel or a neighbouring frame's colour off would be many levels; the one rounding of
    // the resampled texel, and llvmpipe's fast path for upright pictures, a level or two.
    EXPECT_LE(d.maxLevels, 2);
    EXPECT_LT(d.changed, d.touched / 2);
    o->removeSelf();
  }
}

TEST_F(ImageTest, AMovingPictureIsDrawnFromItsTexture) {
  auto img = imageAt(halves(), 0, 0);
  img->setSize(40, 40);
  for (int frame = 0; frame < 5; ++frame) {
    img->x = 10 + 0.7f * static_cast<float>(frame);
    draw();
    EXPECT_EQ(renderer_->stats().drawnAtPixels, 0);
  }
  draw();
  draw();
  EXPECT_EQ(renderer_->stats().drawnAtPixels, 1);
}

}  // namespace
}  // namespace engine::test
