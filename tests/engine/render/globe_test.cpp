// The globe view of a map strip: longitude from the strip's position, latitude from its
// height, both foreshortened towards the limb; the far side stays hidden.
#include <cmath>

#include "engine/render/globe_projection.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

TEST(GlobeProjection, PlacesLongitudeAndLatitudeOnTheSphere) {
  const float period = 160, height = 80, r = 40;  // 360 and 180 degrees; the globe's radius
  struct Case {
    float x, y;        // strip point (globe units)
    float gx, gy;      // expected place on the disc
    bool front;
  };
  const float s45 = r * std::sqrt(0.5f);
  const Case cases[] = {
      {0, 0, 0, 0, true},           // the facing point stays in the middle
      {20, 0, s45, 0, true},        // 45 degrees east: sin 45 of the radius, not half of it
      {40, 0, r, 0, true},          // 90 degrees: on the limb
      {0, -20, 0, -s45, true},      // 45 degrees north
      {20, -20, s45 * std::sqrt(0.5f), -s45, true},  // foreshortened along the parallel too
      {0, -40, 0, -r, true},        // the pole on the rim
      {60, 0, r, 0, false},         // 135 degrees: the far side, held on the limb
  };
  for (const Case& c : cases) {
    GlobePoint p = projectOntoGlobe(c.x, c.y, period, height, r);
    EXPECT_NEAR(p.x, c.gx, 0.01f) << c.x << "," << c.y;
    EXPECT_NEAR(p.y, c.gy, 0.01f) << c.x << "," << c.y;
    EXPECT_EQ(p.front, c.front) << c.x << "," << c.y;
  }
}

class GlobeDrawTest : public RenderTest {
protected:
  static constexpr int kCx = 60, kCy = 80;
  // A white map 64 × 32 with a black meridian at 45 degrees east and a red one at 135 east.
  std::shared_ptr<Image> strip(float globeRadius) {
    auto disc = Group::create();
    disc->x = kCx;
    disc->y = kCy;
    disc->globeRadius = globeRadius;
    root().insert(disc);
    auto img = Image::create(*res_, picture("map.png", 64, 32, [](int x, int) {
      if (x == 40) return Rgba{0, 0, 0, 255};
      if (x == 56) return Rgba{255, 0, 0, 255};
      return Rgba{255, 255, 255, 255};
    }));
    img->setSize(160, 80);  // 360 degrees over 160 units: the globe's radius is 40
    img->globeStrip = true;
    disc->insert(img);
    return img;
  }
  // The darkest pixel of a row between the centre and `reach` pixels right of it.
  int darkestColumn(int y, int reach) {
    int best = 0, lum = 9999;
    for (int x = kCx - 5; x < kCx + reach; ++x) {
      Rgba p = at(x, y);
      if (p.r + p.g + p.b < lum) lum = p.r + p.g + p.b, best = x;
    }
    return best;
  }
};

TEST_F(GlobeDrawTest, WithoutAGlobeRadiusTheStripIsDrawnFlat) {
  strip(0);
  draw();
  EXPECT_NEAR(darkestColumn(kCy, 45), kCx + 20, 1);  // 45 degrees = 20 units along the flat strip
}

TEST_F(GlobeDrawTest, OnAGlobeTheMeridianBendsTowardsTheLimbAndTheFarSideIsHidden) {
  strip(40);
  draw();
  EXPECT_NEAR(darkestColumn(kCy, 37), kCx + 28, 1);       // sin 45 × 40 at the equator
  EXPECT_NEAR(darkestColumn(kCy - 20, 32), kCx + 24, 1);  // 30 degrees north: cos 30 × 28
  // Beyond the disc nothing is drawn; the meridian at 135 degrees (the far side) shows nowhere.
  EXPECT_TRUE(near(at(kCx + 45, kCy), rgb(0, 0, 0)));
  EXPECT_TRUE(near(at(kCx, kCy - 45), rgb(0, 0, 0)));
  for (int x = kCx - 40; x < kCx + 40; ++x) {
    Rgba p = at(x, kCy);
    EXPECT_FALSE(p.r > 200 && p.g < 80) << "far-side red at " << x;
  }
}

}  // namespace
}  // namespace engine::test
