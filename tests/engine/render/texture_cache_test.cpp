// Texture storage: grey pictures, masks and texts keep fewer bytes a texel, and what the
// shaders sample from them is what four bytes gave.
#include "engine/render/texture_cache.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

using Channels = TextureCache::Channels;

// A texel is grey only if its red, green and blue are equal, and alpha is dropped only if it is
// 255 in each texel. The last two cases are off by 1 in a single channel, so a comparison with
// some tolerance would fail them.
TEST(TextureChannels, TheFewestChannelsThatHoldEveryTexelExactly) {
  struct Case { const char* name; std::vector<unsigned char> rgba; Channels want; };
  // Each case holds two texels. Where one texel alone decides the answer it is the second, so a
  // scan that stopped after the first would be caught.
  const Case cases[] = {
      {"grey, opaque", {10, 10, 10, 255, 200, 200, 200, 255}, Channels::Grey},
      {"grey, one texel not opaque", {10, 10, 10, 255, 100, 100, 100, 100}, Channels::GreyAlpha},
      {"grey, transparent", {0, 0, 0, 0, 0, 0, 0, 0}, Channels::GreyAlpha},
      {"one texel off grey in green", {10, 10, 10, 255, 200, 201, 200, 255}, Channels::Rgba},
      {"one texel off grey in blue, with alpha", {10, 10, 10, 20, 9, 9, 10, 20}, Channels::Rgba},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextureCache::channelsOf(c.rgba.data(), c.rgba.size() / 4), c.want) << c.name;
}

TEST_F(RenderTest, GreyPicturesAndMasksTakeFewerBytesATexel) {
  TextureCache cache(*res_);
  ASSERT_TRUE(cache.init());
  // The cache already holds bytes after init(), so the cases below compare growth and not totals.
  const size_t white = cache.bytes();
  struct Case { const char* name; std::string path; bool mask; size_t bytesPerTexel; };
  const Case cases[] = {
      {"colour", picture("colour.png", 8, 4, Rgba{200, 100, 50, 255}), false, 4},
      {"colour, no alpha channel", picture("colour3.png", 8, 4, Rgba{200, 100, 50, 255}, 3), false, 4},
      {"grey, opaque", picture("grey.png", 8, 4, Rgba{90, 90, 90, 255}, 3), false, 1},
      {"grey with alpha", picture("greyalpha.png", 8, 4, [](int x, int) { return Rgba{90, 90, 90, x * 30}; }), false, 2},
      {"mask", picture("mask.png", 8, 4, Rgba{255, 0, 0, 128}), true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = cache.bytes();
    // The mask picture is pure red, which as an image would need four bytes a texel. Read through
    // mask() it needs one.
    const Texture* t = c.mask ? cache.mask(c.path, WrapMode::Clamp, WrapMode::Clamp)
                              : cache.image(c.path, WrapMode::Clamp, WrapMode::Clamp);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->w, 8);
    // 8 × 4 makes 32 texels, so grey with alpha comes to 64 bytes.
    EXPECT_EQ(t->bytes, 32 * c.bytesPerTexel);
    EXPECT_EQ(cache.bytes() - before, 32 * c.bytesPerTexel);
  }
  // Release also gives back what init() had added. The check that this was more than zero keeps
  // the zero from being true by default.
  cache.release();
  EXPECT_EQ(cache.bytes(), 0u);
  EXPECT_GT(white, 0u);
}

TEST_F(RenderTest, GreyPicturesDrawAsTheirFourChannelsWould) {
  // Over red, so that a lost swizzle (red only, or alpha from the wrong channel) shows.
  auto grey = imageAt(picture("grey.png", 4, 4, Rgba{90, 90, 90, 255}, 3), 0, 0);
  auto greyAlpha = imageAt(picture("greyalpha.png", 4, 4, Rgba{200, 200, 200, 128}), 40, 0);
  auto colour = imageAt(picture("colour.png", 4, 4, Rgba{20, 160, 240, 255}), 80, 0);
  // At 30 units wide the pictures span x 0 to 30, 40 to 70 and 80 to 110, so the samples at 15, 55
  // and 95 are their centres.
  for (auto* img : {grey.get(), greyAlpha.get(), colour.get()}) img->setSize(30, 30);
  draw(Color{1, 0, 0, 1});
  EXPECT_TRUE(near(at(15, 15), Rgba{90, 90, 90, 255}, 1));
  // Premultiplied 100 (200 at half strength) over red at half strength.
  EXPECT_TRUE(near(at(55, 15), Rgba{100 + 127, 100, 100, 255}, 2));
  EXPECT_TRUE(near(at(95, 15), Rgba{20, 160, 240, 255}, 1));
}

}  // namespace
}  // namespace engine::test
