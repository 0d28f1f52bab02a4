// The push button: slices, caption fitting, auto width, icon placement.
#include "harness.h"

namespace glasswing::test {
namespace {

using Buttons = Harness;

TEST_F(Buttons, SlicesAreLaidAcrossTheWidth) {
  auto b = gui->NewButton(Table::make({{"theme", "theme_1"}, {"width", 200}, {"caption", "OK"}}));
  ASSERT_TRUE(b);
  ASSERT_EQ(b->numChildren(), 6);
  EXPECT_EQ(shapeOf(*b, "h"), 40);
  // Frames are 40 wide. The two caps keep that width, so the middle starts at 40 and its single
  // frame is stretched over the remaining 200 - 2 * 40 = 120. The right cap is anchored by its
  // right edge and therefore sits at 200.
  EXPECT_EQ(b->middle()->x, 40);
  EXPECT_FLOAT_EQ(b->middle()->xScale, 120 / 40.0f);
  EXPECT_EQ(b->rightCap()->x, 200);
  EXPECT_FLOAT_EQ(b->rightCap()->anchorX, 1);
  EXPECT_EQ(gui->getFrame(*b->middle()), 11);
  EXPECT_FALSE(b->iconSprite()->isVisible);
  // Caption text is set at twice its shown size and scaled down by half, which is why measured
  // widths are halved in the tests below.
  EXPECT_FLOAT_EQ(b->captionText()->xScale, 0.5f);
  EXPECT_TRUE(b->captionText()->embossed);
}

TEST_F(Buttons, ACaptionTooWideIsCutWithDotsAndTheRecordKeepsItWhole) {
  const std::string longCaption = "A caption much too long for this button";
  auto b = gui->NewButton(Table::make({{"theme", "theme_1"}, {"width", 100}, {"caption", longCaption}}));
  const std::string shown = b->captionText()->text();
  ASSERT_GT(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  EXPECT_LT(shown.size(), longCaption.size());
  // The cut text lives only in the text object; the record must keep the full caption.
  EXPECT_EQ(b->prop("caption").text(), longCaption);
  EXPECT_LE(rt->fonts.measure(b->captionText()->font(), b->captionText()->size(), shown) / 2, 100 - 4 + 2 + 12);
}

TEST_F(Buttons, AutoWidthFitsTheCaptionButNeverBelowTwoFramesAndABit) {
  auto wide = gui->NewButton(Table::make({{"theme", "theme_1"}, {"caption", "A fairly wide caption"}}));
  const double measured = rt->fonts.measure(wide->captionText()->font(), wide->captionText()->size(), "A fairly wide caption");
  // The button is as wide as the shown caption plus one frame of 40 and 4 more. A measured 301
  // would give round(150.5) = 151, and 195 in total.
  EXPECT_EQ(shapeOf(*wide, "w"), std::floor(std::round(measured / 2) + 40 + 4));
  EXPECT_EQ(wide->prop("width").text(), "auto");
  EXPECT_EQ(wide->captionText()->text(), "A fairly wide caption");
  auto tiny = gui->NewButton(Table::make({{"theme", "theme_1"}, {"caption", "x"}}));
  EXPECT_EQ(shapeOf(*tiny, "w"), 84);  // 2.1 frames
  // The record still says auto for the width, so a new caption has to size the button again, to
  // the same width as one created with it.
  tiny->set("caption", "A fairly wide caption");
  EXPECT_EQ(shapeOf(*tiny, "w"), shapeOf(*wide, "w"));
}

TEST_F(Buttons, IconAloneAndBesideTheCaption) {
  auto alone = gui->NewButton(Table::make({{"theme", "theme_1"}, {"width", 200}, {"icon", 2}, {"textAlign", "center"}}));
  EXPECT_TRUE(alone->iconSprite()->isVisible);
  EXPECT_EQ(gui->getFrame(*alone->iconSprite()), 2);
  // Icons are placed by their centre, so an icon alone in a centred button of 200 sits at 100. Its
  // frame of 85 is scaled to show 45 wide.
  EXPECT_FLOAT_EQ(alone->iconSprite()->x, 100);
  EXPECT_FLOAT_EQ(alone->iconSprite()->xScale, 45 / 85.0f);
  auto left = gui->NewButton(Table::make({{"theme", "theme_1"}, {"width", 200}, {"icon", 2}, {"caption", "Go"}}));
  // Half the icon's 45 plus a margin of 4 puts its centre at 26.5. The caption starts after the
  // other half and another 4, at 53.
  EXPECT_FLOAT_EQ(left->iconSprite()->x, 22.5f + 4);
  EXPECT_FLOAT_EQ(left->captionText()->x, 26.5f + 22.5f + 4);
  auto flipped = gui->NewButton(Table::make({{"theme", "theme_1"}, {"width", 200}, {"icon", 2}, {"flipIconX", true}}));
  // Mirroring is done with a negative horizontal scale, so code that reads the icon's width from
  // xScale must allow for the sign.
  EXPECT_LT(flipped->iconSprite()->xScale, 0);
}

TEST_F(Buttons, PressedLookShiftsCaptionUnlessDisabled) {
  auto b = gui->NewButton(Table::make({{"theme", "theme_1"}, {"x", 0}, {"y", 0}, {"width", 200}, {"caption", "Go"}}));
  const float cx = b->captionText()->x;
  press(50, 20);
  EXPECT_FLOAT_EQ(b->captionText()->x, cx + 1);
  release(50, 20);
  EXPECT_FLOAT_EQ(b->captionText()->x, cx);
  b->set("disableOffset", true);
  press(50, 20);
  EXPECT_FLOAT_EQ(b->captionText()->x, cx);
  // The changed frame proves the button is pressed, so the caption stayed put because of
  // disableOffset and not because the touch missed.
  EXPECT_EQ(gui->getFrame(*b->leftCap()), 22);
  release(50, 20);
}

TEST_F(Buttons, HeightIsAlwaysOneFrame) {
  // A requested height of 90 is overruled by the theme's frame height.
  auto b = gui->NewButton(Table::make({{"theme", "theme_1"}, {"height", 90}}));
  EXPECT_EQ(shapeOf(*b, "h"), 40);
}

}  // namespace
}  // namespace glasswing::test
