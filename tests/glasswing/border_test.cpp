// Borders drawn behind widgets, and the border widget around a group.
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "harness.h"

namespace glasswing::test {
namespace {

using Borders = Harness;

// A widget's first child is the layer its border and background are drawn in, and children count
// from 1. The result is null if the i-th shape of that layer is not a rounded rectangle, so tests
// check layerSize first where the number of shapes is in question.
std::shared_ptr<engine::RoundedRect> rect(const Widget& w, int i) {
  auto layer = std::static_pointer_cast<engine::Group>(w.child(1));
  return std::dynamic_pointer_cast<engine::RoundedRect>(layer->child(i));
}
int layerSize(const Widget& w) { return std::static_pointer_cast<engine::Group>(w.child(1))->numChildren(); }

TEST_F(Borders, DescriptionsDrawTheirShapes) {
  // Only the border description varies, so each label is 200 wide and 40 high and the sizes
  // expected below follow from that.
  auto make = [&](const Value& border) {
    return gui->NewLabel(Table::make({{"theme", "theme_1"}, {"width", 200}, {"border", border}}));
  };
  EXPECT_EQ(layerSize(*make(Value::list({}))), 0);

  auto normal = make(Value::list({"normal"}));
  ASSERT_EQ(layerSize(*normal), 1);
  auto r = rect(*normal, 1);
  // With nothing after the kind, the defaults apply: corner radius 2, a stroke of 1 and an opaque
  // black fill.
  EXPECT_FLOAT_EQ(r->cornerRadius, 2);
  EXPECT_FLOAT_EQ(r->strokeWidth, 1);
  EXPECT_EQ(r->fill.color, (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(r->w, 200);
  EXPECT_EQ(r->h, 40);

  // After the kind come the corner radius, the stroke width, four fill components and four stroke
  // components. Both colours end in alpha 0 here, so neither fill nor stroke shows.
  auto label = make(Value::list({"normal", 8, 2, 0, 0, 0, 0, 1, 1, 1, 0}));  // the app's labelBorder
  r = rect(*label, 1);
  EXPECT_FLOAT_EQ(r->cornerRadius, 8);
  EXPECT_EQ(r->fill.color, (engine::Color{0, 0, 0, 0}));
  EXPECT_EQ(r->strokeColor, (engine::Color{1, 1, 1, 0}));

  auto inset = make(Value::list({"inset", 4, 2}));
  ASSERT_EQ(layerSize(*inset), 2);
  auto outer = rect(*inset, 1), inner = rect(*inset, 2);
  EXPECT_EQ(outer->fill.color, (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(outer->strokeColor, (engine::Color{1, 0.9f, 0.8f, 1}));
  EXPECT_EQ(inner->strokeColor, (engine::Color{0, 0, 0, 1}));
  // The inner rectangle starts 2 in from the edge and is 6 smaller both ways, 194 by 34.
  EXPECT_EQ(inner->x, 2);
  EXPECT_EQ(inner->w, 200 - 6);
  EXPECT_EQ(inner->h, 40 - 6);
  auto outset = make(Value::list({"outset", 4, 2}));
  // Outset turns the light around: its outer stroke is the black that inset gives to the inner
  // one.
  EXPECT_EQ(rect(*outset, 1)->strokeColor, (engine::Color{0, 0, 0, 1}));

  auto shadow = make(Value::list({"shadow", 6, 3, 0.4}));
  r = rect(*shadow, 1);
  // The shadow starts at 5.4 and is 195.2 wide, so it ends at 200.6. That is the label's span
  // moved right by 3 and drawn in by 2.4 at both ends. The stroke has half the fill's alpha.
  EXPECT_FLOAT_EQ(r->x, 3 + 2.4f);
  EXPECT_FLOAT_EQ(r->w, 200 - 4.8f);
  EXPECT_FLOAT_EQ(r->fill.color.a, 0.4f);
  EXPECT_FLOAT_EQ(r->strokeColor.a, 0.2f);
}

TEST_F(Borders, BackgroundImageInsetByTwoAndBlend) {
  auto w = gui->NewLabel(Table::make({{"theme", "theme_1"}, {"width", 200},
                                      {"bgImage", Value::list({"themes/theme_1/gfx_mask.png", 0.5, "add"})}}));
  ASSERT_EQ(layerSize(*w), 1);
  auto img = std::static_pointer_cast<engine::Image>(std::static_pointer_cast<engine::Group>(w->child(1))->child(1));
  EXPECT_EQ(img->x, 2);
  // Two units are left free on every side: 200 - 4 = 196 and 40 - 4 = 36.
  EXPECT_EQ(img->width(), 196);
  EXPECT_EQ(img->height(), 36);
  EXPECT_FLOAT_EQ(img->alpha, 0.5f);
  EXPECT_EQ(img->blend, engine::BlendMode::Add);

  // An image that cannot be found adds no child to the layer and does not stop the widget from
  // being made. The blend given for the widget itself reaches the border's rectangle.
  auto missing = gui->NewLabel(Table::make({{"theme", "theme_1"}, {"border", Value::list({"normal"})}, {"blend", "screen"},
                                            {"bgImage", Value::list({"no/such.png"})}}));
  ASSERT_EQ(layerSize(*missing), 1);  // the border all the same
  EXPECT_EQ(rect(*missing, 1)->blend, engine::BlendMode::Screen);
}

TEST_F(Borders, GroupedBorderFitsItsVisibleMembersAndStaysOutOfTheFlow) {
  auto border = gui->NewBorder(Table::make({{"name", "Frame"}, {"theme", "theme_1"}, {"group", "G"},
                                            {"border", Value::list({"normal"})}}));
  auto a = gui->NewLabel(Table::make({{"theme", "theme_1"}, {"group", "G"}, {"x", 10}, {"y", 0}, {"width", 200}}));
  auto b = gui->NewLabel(Table::make({{"theme", "theme_1"}, {"group", "G"}, {"x", 10}, {"y", 50}, {"width", 200}}));
  gui->NewLabel(Table::make({{"theme", "theme_1"}, {"group", "Other"}, {"x", 300}, {"y", 300}}));
  // The fit is made on update, from the members' places at that moment. The labels are 40 high at
  // y 0 and 50, so the frame reaches from 0 to 90; the label in the other group at 300 has no part
  // in it.
  border->update();
  EXPECT_EQ(border->x, 10);
  EXPECT_EQ(shapeOf(*border, "w"), 200);
  EXPECT_EQ(shapeOf(*border, "h"), 90);
  EXPECT_FALSE(border->prop("includeInLayout").truthy());
  // Hiding a member does not refit the border by itself here; the update that follows leaves b
  // out, and only a's 40 remain.
  b->show(false);
  border->update();
  EXPECT_EQ(shapeOf(*border, "h"), 40);

  // inside a window it never moves the flow, and it is refitted by every layout
  auto w = gui->NewWindow(Table::make({{"name", "W"}, {"theme", "theme_1"}, {"width", 300}, {"margin", 10}}));
  // The border is created before both labels, so if it took a place in the flow it would push the
  // first one away from x 10, y 0.
  auto wb = gui->NewBorder(Table::make({{"theme", "theme_1"}, {"parentGroup", "W"}, {"group", "auto"}}));
  auto first = gui->NewLabel(Table::make({{"theme", "theme_1"}, {"parentGroup", "W"}, {"width", 100}}));
  auto second = gui->NewLabel(Table::make({{"theme", "theme_1"}, {"parentGroup", "W"}, {"width", 100}, {"newLayoutLine", true}}));
  w->layout();
  EXPECT_EQ(shapeOf(*first, "x"), 10);
  EXPECT_EQ(shapeOf(*first, "y"), 0);
  EXPECT_EQ(shapeOf(*wb, "x"), 10);
  // Two lines of 40 make 80, fitted by the window's layout alone, with no update call on the
  // border.
  EXPECT_EQ(shapeOf(*wb, "h"), 80);
}

}  // namespace
}  // namespace glasswing::test
