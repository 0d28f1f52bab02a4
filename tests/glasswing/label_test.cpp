// The label: caption with shadow, fitting, icon placement, setText.
#include "harness.h"

namespace glasswing::test {
namespace {

using Labels = Harness;

// Builds labels from property tables and reads the resulting child objects directly: caption,
// shadow and icon. The tests rely on the shown text and the stored text being separate, since
// fitting changes only the former.
TEST_F(Labels, CaptionShadowAndCut) {
  auto l = gui->NewLabel(Table::make({{"theme", "theme_1"}, {"width", 120}, {"caption", "A label far too long to fit"}}));
  ASSERT_EQ(l->numChildren(), 4);
  const std::string shown = l->captionText()->text();
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  // The shadow has to be cut at the same place, or it would stick out behind the caption.
  EXPECT_EQ(l->shadowText()->text(), shown);
  EXPECT_FLOAT_EQ(l->shadowText()->x, l->captionText()->x + 2);
  EXPECT_FLOAT_EQ(l->shadowText()->y, l->captionText()->y + 2);
  EXPECT_EQ(l->shadowText()->color, (engine::Color{0, 0, 0, 0.5f}));
  EXPECT_EQ(l->captionText()->color, (engine::Color{0.85f, 0.85f, 0.85f, 1}));
  // The full caption survives the cut.
  EXPECT_EQ(l->getText(), "A label far too long to fit");
}

TEST_F(Labels, SetTextResizesAnAutoWidthLabel) {
  auto l = gui->NewLabel(Table::make({{"theme", "theme_1"}, {"caption", "ab"}}));
  // No width is given, so the label takes its size from the caption.
  const double before = shapeOf(*l, "w");
  l->setText("a much longer caption");
  EXPECT_GT(shapeOf(*l, "w"), before);
  EXPECT_EQ(l->captionText()->text(), "a much longer caption");
}

TEST_F(Labels, IconAlignPinsTheIcon) {
  auto l = gui->NewLabel(Table::make({{"theme", "theme_1"}, {"width", 300}, {"caption", "Text"}, {"icon", 1},
                                      {"iconAlign", "right"}, {"textAlign", "left"}}));
  EXPECT_FLOAT_EQ(l->captionText()->x, 4);
  // The icon is pinned to the right at 300 − 22.5 − 4 = 273.5, while the caption stays 4 from the
  // left edge.
  EXPECT_FLOAT_EQ(l->iconSprite()->x, 300 - 22.5f - 4);
  auto c = gui->NewLabel(Table::make({{"theme", "theme_1"}, {"width", 300}, {"icon", 1}, {"textAlign", "center"},
                                      {"iconAlign", "left"}}));
  EXPECT_FLOAT_EQ(c->iconSprite()->x, 150);  // no caption: iconAlign is not consulted
}

}  // namespace
}  // namespace glasswing::test
