// The icon bar: orientation by shape, slot layout, the highlight that jumps to the touched
// slot and ignores disabled ones, rebuilding only for a new list, updateIcon.
#include "glasswing/widgets/icon_bar.h"

#include "engine/display/shapes.h"
#include "harness.h"

namespace glasswing::test {
namespace {

// Builds an icon bar inside the shared harness and drives it by touches, property changes and
// direct calls. The factory gives the third of four slots the disabled flag, and its two handlers
// append the reported selectedIcon to vectors, so a test can compare what listeners heard with the
// stored selection and with the place of the marker rectangle. Pictures, captions and marker sit
// in separate groups whose children are addressed from 1. Positions inside a group are relative to
// the group, so slot 1 lies at 0 there.
class IconBars : public Harness {
protected:
  // `disabled` is a slot number counted from 1. The default 0 matches no entry because the loop
  // starts at 1.
  static Value entries(int n, int disabled = 0) {
    auto l = Table::make();
    for (int i = 1; i <= n; ++i) {
      auto e = Table::make({{"icon", i}, {"text", "Tab " + std::to_string(i)}});
      if (i == disabled) e->set("disabled", true);
      l->push(Value(e));
    }
    return Value(l);
  }
  /// A 408 × 80 bar at (0, 100): four slots of 100 units from x 4.
  std::shared_ptr<IconBar> make(std::initializer_list<std::pair<const std::string, Value>> extra = {}) {
    auto p = Table::make({{"theme", "theme_1"}, {"x", 0}, {"y", 100}, {"width", 408}, {"height", 80}, {"fontSize", 16}, {"icons", entries(4, 3)}});
    p->set("onPress", Value::fn([this](const Value& e) { pressed.push_back(static_cast<int>(e["selectedIcon"].num())); }));
    p->set("onRelease", Value::fn([this](const Value& e) { released.push_back(static_cast<int>(e["selectedIcon"].num())); }));
    // Extras are written last, so a test can replace a default such as the icon list or the size.
    for (const auto& [k, v] : extra) p->set(k, v);
    return gui->NewIconBar(p);
  }
  // The marker rectangle comes back as the base type. Its position can be read directly, but its
  // size and corner radius need a cast to RoundedRect.
  static std::shared_ptr<engine::DisplayObject> rect(const IconBar& b) { return b.markerGroup()->child(1); }
  std::vector<int> pressed, released;
};

TEST_F(IconBars, HorizontalSlotsMarkerAndCaptions) {
  auto b = make({{"selectedIcon", 3}});
  ASSERT_TRUE(b);
  ASSERT_EQ(b->numChildren(), 6);
  EXPECT_TRUE(b->horizontal());
  EXPECT_EQ(b->numProp("selectedIcon"), 1);  // whatever was passed
  auto pics = b->pictures();
  ASSERT_EQ(pics->numChildren(), 4);
  // The group sits at the centre of slot 1: margin 4 plus half of a 100-unit slot gives 54, and
  // half of the height 80 gives 40.
  EXPECT_FLOAT_EQ(pics->x, 54);
  EXPECT_FLOAT_EQ(pics->y, 40);
  EXPECT_FLOAT_EQ(pics->child(2)->x, 100);
  EXPECT_FLOAT_EQ(pics->child(2)->xScale, 45 / 85.0f);
  auto cap = std::dynamic_pointer_cast<engine::Text>(b->captions()->child(2));
  EXPECT_EQ(cap->text(), "Tab 2");
  EXPECT_EQ(cap->rotation, 0);
  EXPECT_FLOAT_EQ(cap->xScale, 0.5f);
  // The disabled slot: greyed picture, half-transparent caption.
  EXPECT_FLOAT_EQ(pics->child(3)->tint.r, 0.39f);
  EXPECT_FLOAT_EQ(b->captions()->child(3)->alpha, 0.5f);
  auto r = std::dynamic_pointer_cast<engine::RoundedRect>(rect(*b));
  ASSERT_TRUE(r);
  // The margin of 4 is taken off both ends: (408 - 8) / 4 = 100 wide and 80 - 8 = 72 high.
  EXPECT_EQ(r->w, 100);
  EXPECT_EQ(r->h, 72);
  EXPECT_FLOAT_EQ(r->cornerRadius, 8);
  EXPECT_TRUE(b->markerGroup()->isVisible);
  EXPECT_FLOAT_EQ(r->x, 0);
  // No border, no gloss.
  EXPECT_EQ(b->gloss()->numChildren(), 0);
}

TEST_F(IconBars, TheHighlightJumpsToTheTouchedSlotAndIgnoresDisabledOnes) {
  auto b = make({{"textColorActive", Value::list({1, 0.8, 0})}});
  const float y = 140;
  // Touches divide the full width without margins, 408 / 4 = 102, so x 250 falls into 204 to 306,
  // the third part.
  press(250, y);  // slot 3 of the hit division (102 units each) is disabled
  EXPECT_EQ(b->numProp("selectedIcon"), 0);
  EXPECT_FLOAT_EQ(rect(*b)->x, 0);  // still on slot 1
  release(250, y);
  // 390 / 102 is about 3.8, hence slot 4, whose marker starts at 3 * 100 = 300.
  press(390, y);
  EXPECT_EQ(b->numProp("selectedIcon"), 4);
  EXPECT_FLOAT_EQ(rect(*b)->x, 300);
  // A held picture shrinks to 0.85 of its normal scale, and the release below restores it.
  EXPECT_FLOAT_EQ(b->pictures()->child(4)->xScale, 45 / 85.0f * 0.85f);
  auto cap4 = std::dynamic_pointer_cast<engine::Text>(b->captions()->child(4));
  auto cap1 = std::dynamic_pointer_cast<engine::Text>(b->captions()->child(1));
  EXPECT_FLOAT_EQ(cap4->color.g, 0.8f);
  EXPECT_FLOAT_EQ(cap1->color.g, 1);
  release(390, y);
  EXPECT_FLOAT_EQ(b->pictures()->child(4)->xScale, 45 / 85.0f);
  tap(150, y);
  EXPECT_EQ(b->numProp("selectedIcon"), 2);
  // A touch on the disabled slot still reaches both handlers, reported as 0.
  EXPECT_EQ(pressed, (std::vector<int>{0, 4, 2}));
  EXPECT_EQ(released, (std::vector<int>{0, 4, 2}));
}

TEST_F(IconBars, ASquareBarIsVerticalWithTurnedCaptions) {
  // Equal sides count as vertical. The two slots share the height: (120 - 8) / 2 = 56 each.
  auto b = make({{"width", 120}, {"height", 120}, {"icons", entries(2)}, {"iconAlign", "left"},
                 {"border", Value::list({"normal", 6})}});
  EXPECT_FALSE(b->horizontal());
  EXPECT_FLOAT_EQ(b->pictures()->x, 60);
  EXPECT_FLOAT_EQ(b->pictures()->y, 56 / 2.0f + 4);
  EXPECT_FLOAT_EQ(b->pictures()->child(2)->y, 56);
  // Measured from the group's centre at 60: -60 is the bar's left edge, then come the margin of 4
  // and half of the 45-unit icon.
  EXPECT_FLOAT_EQ(b->pictures()->child(1)->x, -60 + 22.5f + 4);
  EXPECT_EQ(b->captions()->child(1)->rotation, 270);
  auto r = std::dynamic_pointer_cast<engine::RoundedRect>(rect(*b));
  EXPECT_EQ(r->w, 112);
  EXPECT_EQ(r->h, 56);
  // With a border: a gloss strip down the left side.
  ASSERT_EQ(b->gloss()->numChildren(), 1);
  auto gloss = std::dynamic_pointer_cast<engine::RoundedRect>(b->gloss()->child(1));
  EXPECT_EQ(gloss->w, 16);
  EXPECT_EQ(gloss->h, 112);
  EXPECT_FLOAT_EQ(gloss->fill.color.a, 0.125f);
  // 90 units down the bar lies past 120 / 2 = 60, so the second slot is hit.
  tap(60, 100 + 90);
  EXPECT_EQ(b->numProp("selectedIcon"), 2);
  EXPECT_FLOAT_EQ(rect(*b)->y, 56);
}

TEST_F(IconBars, ChangesInPlaceWaitForUpdateIconOrANewList) {
  writeSheet(res_ / "tab.png", 32);
  auto b = make();
  auto list = b->prop("icons").table();
  // The pictures are rebuilt only for another list: a picture file put into an entry in
  // place does not replace its sprite on a redraw.
  list->at(1).table()->set("image", "tab.png");
  auto firstPicture = b->pictures()->child(1);
  b->update();
  // Comparing the object itself, not its look, shows that the redraw kept the old sprite.
  EXPECT_EQ(b->pictures()->child(1), firstPicture);
  // Changing slot 3 rebuilds the other pictures too, which is why slot 1 now picks up its file.
  b->updateIcon(3, Table::make({{"icon", 6}, {"text", "Minus"}}));
  EXPECT_TRUE(std::dynamic_pointer_cast<engine::Image>(b->pictures()->child(1)));
  EXPECT_FALSE(std::dynamic_pointer_cast<engine::Sprite>(b->pictures()->child(1)));
  EXPECT_EQ(std::dynamic_pointer_cast<engine::Text>(b->captions()->child(3))->text(), "Minus");
  EXPECT_EQ(gui->getFrame(*std::dynamic_pointer_cast<engine::Sprite>(b->pictures()->child(3))), 6);
  // updateIcon clears the fields it is not given: slot 3 is no longer disabled.
  EXPECT_FALSE(list->at(3).table()->has("disabled"));
  tap(250, 140);
  EXPECT_EQ(b->numProp("selectedIcon"), 3);
  b->set("icons", entries(2));
  EXPECT_EQ(b->pictures()->numChildren(), 2);
  // Two entries share the same bar: (408 - 8) / 2 = 200 per slot.
  EXPECT_FLOAT_EQ(b->pictures()->child(2)->x, 200);
  b->updateIcon(3, Table::make());
  EXPECT_TRUE(logged("!!! WIDGET ERROR: updateIcon() - Invalid icon number specified."));
}

TEST_F(IconBars, SetMarkerZeroHidesAndKeepsTheSelectionAnimationSlides) {
  auto b = make();
  b->setMarker(Value(4), true);
  EXPECT_EQ(b->numProp("selectedIcon"), 4);
  // With animation the selection changes at once while the rectangle still stands at slot 1. It
  // has arrived after ten steps.
  EXPECT_FLOAT_EQ(rect(*b)->x, 0);
  step(10);
  EXPECT_FLOAT_EQ(rect(*b)->x, 300);
  b->setMarker(Value(0));
  EXPECT_FALSE(b->markerGroup()->isVisible);
  EXPECT_EQ(b->numProp("selectedIcon"), 4);
  b->setMarker(Value(9));  // out of range: as 0
  EXPECT_FALSE(b->markerGroup()->isVisible);
}

TEST_F(IconBars, PictureFilesInsteadOfThemeIcons) {
  writeSheet(res_ / "tab.png", 32);
  auto l = Table::list({Value(Table::make({{"image", "tab.png"}, {"flipX", true}})), Value(Table::make({{"icon", 0}}))});
  auto b = make({{"icons", Value(l)}});
  auto pic = std::dynamic_pointer_cast<engine::Image>(b->pictures()->child(1));
  ASSERT_TRUE(pic);
  EXPECT_TRUE(pic->loaded());
  EXPECT_TRUE(pic->isVisible);
  // A file picture gets its size through its width, so its scale stays at 1 and only carries the
  // mirroring sign.
  EXPECT_FLOAT_EQ(pic->width(), 45);
  EXPECT_FLOAT_EQ(pic->xScale, -1);
  // Icon 0 keeps a hidden child in the group, so the child numbers still match the slot numbers.
  EXPECT_FALSE(b->pictures()->child(2)->isVisible);
}

}  // namespace
}  // namespace glasswing::test
