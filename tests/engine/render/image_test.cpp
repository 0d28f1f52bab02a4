// Images and sprites: texture sub-rectangles, wrapping per image, sheet frames.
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

}  // namespace
}  // namespace engine::test
