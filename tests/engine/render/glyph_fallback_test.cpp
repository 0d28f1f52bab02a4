// Characters the text's own font lacks come from the fallback chain: drawn as the glyph of
// the first font that has them, at the width measuring gives.
#include <algorithm>

#include "engine/display/text.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

constexpr const char* kHand = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf";
constexpr const char* kGeneral = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSymbols = "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf";
constexpr const char* kRocket = "\xF0\x9F\x9A\x80";  // U+1F680, outside the BMP

class GlyphFallback : public RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    fonts_->registerFont("hand", kHand);
    fonts_->registerFont("symbols", kSymbols);
    fonts_->setFallback(kHand);
    fonts_->setGlyphFallbacks({kGeneral, kSymbols});
  }
  /// The frame's pixels with one text drawn at (10, 30).
  std::vector<unsigned char> drawn(const std::string& text, const std::string& font) {
    auto t = Text::create(*fonts_, text, font, 48);
    t->anchorX = t->anchorY = 0;
    t->x = 10;
    t->y = 30;
    root().insert(t);
    draw();
    t->removeSelf();
    return renderer_->readPixels(0, 0, kW, kH);
  }
  static int lit(const std::vector<unsigned char>& px) {
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 4) n += px[i] > 40;
    return n;
  }
  /// The red channel inside the box around everything drawn (the line's own metrics
  /// place the baseline, so only the ink itself compares across fonts).
  static std::vector<unsigned char> inkCrop(const std::vector<unsigned char>& px) {
    int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (px[(static_cast<size_t>(y) * kW + x) * 4] > 0) {
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    std::vector<unsigned char> out;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) out.push_back(px[(static_cast<size_t>(y) * kW + x) * 4]);
    out.push_back(static_cast<unsigned char>(x1 - x0));
    return out;
  }
};

TEST_F(GlyphFallback, EachCharacterComesFromTheFirstFontThatHasIt) {
  const struct { char32_t cp; const char* file; } cases[] = {
      {U'G', kHand}, {U'ö', kHand}, {U'ß', kHand}, {U'Ä', kHand},  // German stays in the app's font
      {U'Ж', kGeneral}, {U'∞', kGeneral},                          // the general fallback
      {U'\U0001F680', kSymbols}, {U'\U0001F6F8', kSymbols}, {U'\U0001F600', kGeneral},
      {U'\U0010FFFD', ""}};                                         // no font: the own missing glyph
  for (const auto& c : cases) EXPECT_EQ(fonts_->fontFileFor("hand", c.cp), c.file) << static_cast<unsigned>(c.cp);
}

TEST_F(GlyphFallback, AnEmojiDrawsAsItsGlyphNotAsABox) {
  const auto viaChain = drawn(kRocket, "hand");
  const auto direct = drawn(kRocket, "symbols");
  EXPECT_GT(lit(viaChain), 150);  // something substantial is drawn ...
  EXPECT_EQ(inkCrop(viaChain), inkCrop(direct));  // ... and it is the symbol font's rocket, pixel for pixel

  fonts_->setGlyphFallbacks({kGeneral});  // without the symbol font: the missing-glyph box
  const auto box = drawn(kRocket, "hand");
  EXPECT_GT(lit(box), 0);
  EXPECT_NE(inkCrop(box), inkCrop(direct));
}

TEST_F(GlyphFallback, MeasuredWidthIsWhereTheDrawingPutsTheNextGlyph) {
  const float one = fonts_->measure("hand", 40, kRocket);
  EXPECT_FLOAT_EQ(one, fonts_->measure("symbols", 40, kRocket));
  EXPECT_GT(one, 20);
  // Neighbours from different fonts add up (no kerning across fonts).
  EXPECT_FLOAT_EQ(fonts_->measure("hand", 40, std::string("Gr") + kRocket + "ö"),
                  fonts_->measure("hand", 40, "Gr") + one + fonts_->measure("hand", 40, "ö"));
  // Presentation selectors and joiners take no room: "❤️" is as wide as "❤".
  EXPECT_FLOAT_EQ(fonts_->measure("hand", 40, "\xE2\x9D\xA4\xEF\xB8\x8F"), fonts_->measure("hand", 40, "\xE2\x9D\xA4"));

  // Two rockets: the second is the first moved right by exactly the measured width.
  const auto single = fonts_->render("hand", 40, kRocket, 0, TextAlign::Left, 0, 0);
  const auto twice = fonts_->render("hand", 40, std::string(kRocket) + kRocket, 0, TextAlign::Left, 0, 0);
  ASSERT_EQ(twice->pixelH, single->pixelH);
  EXPECT_NEAR(twice->width, 2 * one, 0.01);
  const int dx = static_cast<int>(std::lround(one));
  auto a = [&](const TextBitmap& b, int x, int y) -> int {
    return x < 0 || x >= b.pixelW ? 0 : b.alpha[static_cast<size_t>(y) * b.pixelW + x];
  };
  int mismatches = 0, ink = 0;
  for (int y = 0; y < twice->pixelH; ++y)
    for (int x = 0; x < twice->pixelW; ++x) {
      const int want = std::max(a(*single, x, y), a(*single, x - dx, y));
      mismatches += a(*twice, x, y) != want;
      ink += want > 0;
    }
  EXPECT_GT(ink, 100);
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace engine::test
