// A picture larger than the limit is refused by name, from its header, before anything is
// decoded; it draws nothing and its neighbours still draw.
#include <gmock/gmock.h>

#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

TEST_F(RenderTest, APictureBeyondTheSideLimitIsRefusedByNameAndDrawsNothing) {
  res_->maxPictureSide = 64;
  const std::string fits = picture("fits.png", 64, 8, Rgba{0, 255, 0, 255});
  const std::string wide = picture("wide.png", 65, 8, Rgba{255, 0, 0, 255});
  const std::string tall = picture("tall.png", 8, 65, Rgba{255, 0, 0, 255});

  EXPECT_TRUE(res_->imageSize(fits).ok);
  EXPECT_FALSE(res_->imageSize(wide).ok);
  EXPECT_FALSE(res_->imageSize(tall).ok);
  EXPECT_THAT(lines_, ::testing::Contains("resource: picture too large (65x8, at most 64 pixels a side): " + wide));
  EXPECT_THAT(lines_, ::testing::Contains(::testing::EndsWith(tall)));
  EXPECT_EQ(res_->alphaAt(wide, 1, 1), 0);

  auto good = imageAt(fits, 0, 0);
  auto bad = imageAt(wide, 0, 40);
  bad->setSize(60, 20);  // even given a size, the refused picture draws nothing
  draw();
  EXPECT_TRUE(near(at(10, 4), rgb(0, 1, 0)));
  EXPECT_TRUE(near(at(10, 50), rgb(0, 0, 0)));
}

}  // namespace
}  // namespace engine::test
