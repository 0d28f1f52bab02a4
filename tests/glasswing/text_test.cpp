// The text widget (own word wrap) and the simple text (one engine text box).
#include "glasswing/widgets/text.h"

#include <cmath>

#include "harness.h"

namespace glasswing::test {
namespace {

// Builds both kinds of text widget from property tables and reads back their lines, positions and
// sizes. TextWidget gives one line object per row, reached through line(i) counting from 1, while
// the simple text holds a single box. Expected values are derived from the theme's WidgetFontSize,
// so the wrap and height checks do not depend on fixed pixel numbers. Lines are set at twice that
// size and drawn at half scale, which is why measured widths and heights are halved before
// comparison.
class Texts : public Harness {
protected:
  // Writes the theme into the caller's table before creating, so a test needs to name one only
  // when it calls gui directly. The result is null when creation fails, as with a name already in
  // use.
  std::shared_ptr<TextWidget> text(TablePtr p) {
    p->set("theme", "theme_1");
    return gui->NewText(p);
  }
  static std::vector<std::string> linesOf(const TextWidget& t) {
    std::vector<std::string> out;
    for (int i = 1; i <= t.lineCount(); ++i) out.push_back(t.line(i)->text());
    return out;
  }
  static std::vector<float> ysOf(const TextWidget& t) {
    std::vector<float> out;
    for (int i = 1; i <= t.lineCount(); ++i) out.push_back(t.line(i)->y);
    return out;
  }
  float measure(const TextWidget& t, const std::string& s) {
    return rt->fonts.measure(t.line(1)->font(), t.line(1)->size(), s);
  }
  double fontSize() const { return gui->theme("theme_1")->num("WidgetFontSize"); }
};

TEST_F(Texts, ParagraphsAtBars) {
  struct Case {
    const char* caption;
    std::vector<std::string> lines;
    std::vector<int> rows;  // line distances below the first line
  } cases[] = {
      {"x", {"x"}, {0}},
      {"ab|c", {"ab", "c"}, {0, 1}},
      {"ab||cd", {"ab", "cd"}, {0, 2}},  // an empty line between
      {"ab|", {"ab"}, {0}},              // a final bar opens no paragraph
      {"ab ", {"ab"}, {0}},              // a single final space is dropped
      {"one\ntwo", {"one", "two"}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    auto t = text(Table::make({{"width", 400}, {"caption", c.caption}}));
    ASSERT_TRUE(t);
    EXPECT_EQ(linesOf(*t), c.lines);
    std::vector<float> want;
    // Rows start 2 units below the top and lie one font size apart. For "ab||cd" the rows are 0
    // and 2, giving y = 2 and y = 2 + 2 * fontSize(). The sum is made in double and narrowed once,
    // because the vectors are compared exactly.
    for (int r : c.rows) want.push_back(static_cast<float>(2 + r * fontSize()));
    EXPECT_EQ(ysOf(*t), want);
    t->destroy();
  }
}

TEST_F(Texts, WrapsAfterSpacesHyphensSemicolonsAndCommas) {
  // Needed just to have a line whose font can be measured: the width of the real widget depends on
  // that measurement.
  auto probe = text(Table::make({{"width", 400}, {"caption", "x"}}));
  const double fs = fontSize();
  // A line as wide as "aaaa-" and a little more: nothing longer fits.
  const double limit = measure(*probe, "aaaa-") + 2;
  // Text may use W - fs of the drawn width, and limit is measured at double size, so W - fs must
  // equal limit / 2. With limit 200 and fs 40, W is 140 and 100 units remain for text.
  const double W = (limit + 2 * fs) / 2;
  auto t = text(Table::make({{"width", W}, {"caption", "aaaa-aaaa,aaaa;aa aaaa"}}));
  // Hyphen, comma and semicolon stay at the end of the line they break, while the space after "aa"
  // is dropped.
  EXPECT_EQ(linesOf(*t), (std::vector<std::string>{"aaaa-", "aaaa,", "aaaa;", "aa", "aaaa"}));
  for (int i = 1; i <= t->lineCount(); ++i) EXPECT_LE(measure(*t, t->line(i)->text()) / 2, W - fs);
}

TEST_F(Texts, AWordWiderThanALineStandsAlone) {
  auto t = text(Table::make({{"width", 120}, {"caption", "Supercalifragilistic ab"}}));
  // The paragraph's own line stays empty above the word that overflows.
  EXPECT_EQ(linesOf(*t), (std::vector<std::string>{"", "Supercalifragilistic", "ab"}));
}

TEST_F(Texts, HeightFitsTheLinesOrCutsThemOff) {
  // The height holds the 2 units at the top plus two rows of 30. A third row would start at 2 + 2
  // * 30 = 62, right at the bottom edge, so "c" and what follows get no line and the widget keeps
  // its given height.
  auto fixed = text(Table::make({{"width", 400}, {"fontSize", 30}, {"height", 2 * 30 + 2}, {"caption", "a|b|c|d|e"}}));
  EXPECT_EQ(linesOf(*fixed), (std::vector<std::string>{"a", "b"}));
  EXPECT_DOUBLE_EQ(shapeOf(*fixed, "h"), 62);

  const double fs = fontSize();

  auto grown = text(Table::make({{"width", 400}, {"caption", "a|b|c"}}));
  ASSERT_EQ(grown->lineCount(), 3);
  // The third row starts at 2 + 2 * fs, its height counts half because of the scale, and 2 units
  // are left below. With fs 40 and an unscaled line height of 100 that makes 2 + 80 + 50 + 2 =
  // 134.
  EXPECT_NEAR(shapeOf(*grown, "h"), 2 + 2 * fs + grown->line(3)->height() / 2 + 2, 1e-3);

  // Without a caption there is nothing to fit, so a height of 0 falls back to one and a half font
  // sizes, rounded down.
  auto empty = text(Table::make({{"width", 400}, {"height", 0}}));
  EXPECT_EQ(empty->lineCount(), 0);
  EXPECT_DOUBLE_EQ(shapeOf(*empty, "h"), std::floor(fs * 1.5));
}

TEST_F(Texts, LinesAreEmbossedHalfScaleAndAligned) {
  const double fs = fontSize();
  for (const char* align : {"left", "center", "right"}) {
    SCOPED_TRACE(align);
    auto t = text(Table::make({{"width", 300}, {"caption", "Hi"}, {"textAlign", align}, {"textColor", Value::list({1, 0, 0})}}));
    auto l = t->line(1);
    EXPECT_TRUE(l->embossed);
    EXPECT_EQ(l->highlight, (engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(l->shadow, (engine::Color{0, 0, 0, 1}));
    // The three-part textColor list gains an alpha of 1.
    EXPECT_EQ(l->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(l->xScale, 0.5f);
    EXPECT_FLOAT_EQ(l->size(), static_cast<float>(2 * fs));
    const float S = measure(*t, "Hi") / 2;
    // x is the left edge of the line whatever the alignment, with half a font size kept free at
    // the aligned side. For fs 40 and S 30 the values are 20, 135 and 250.
    const float want = std::string(align) == "left" ? fs / 2 : std::string(align) == "center" ? 150 - S / 2 : 300 - S - fs / 2;
    EXPECT_NEAR(l->x, want, 1e-3);
    t->destroy();
  }
}

TEST_F(Texts, NewCaptionRebuildsAndResizesItsWindow) {
  // The window has to exist first, since the text finds its parent by the name "W".
  auto win = gui->NewWindow(Table::make({{"theme", "theme_1"}, {"name", "W"}, {"width", 400}, {"height", "auto"}}));
  auto t = text(Table::make({{"parentGroup", "W"}, {"width", "100%"}, {"caption", "one"}}));
  win->layout(true);
  const double before = shapeOf(*t, "h");
  // No layout() call follows: setting the caption must by itself rebuild the lines, grow the text
  // and resize the auto-height window around it.
  t->set("caption", "one|two|three");
  EXPECT_EQ(linesOf(*t), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_GT(shapeOf(*t, "h"), before);
  EXPECT_DOUBLE_EQ(shapeOf(*win, "h"), win->Widgets->y + shapeOf(*t, "h"));
}

TEST_F(Texts, SimpleTextIsOneBoxInsideTheFrame) {
  auto s = gui->NewTextSimple(Table::make({{"theme", "theme_1"}, {"width", 300}, {"caption", "first|second"}}));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->typ, TYPE_TEXT_SIMPLE);
  ASSERT_EQ(s->numChildren(), 2);
  auto box = s->box();
  // The bar turns into a newline within the one box, where TextWidget would make a second line
  // object.
  EXPECT_EQ(box->text(), "first\nsecond");
  EXPECT_EQ(box->lineCount(), 2);
  EXPECT_FLOAT_EQ(box->x, 4);
  // The box is inset by 4 units at both sides: 300 - 2 * 4 = 292. The height below follows the
  // same rule with its + 8.
  EXPECT_FLOAT_EQ(box->boxWidth(), 292);
  EXPECT_NEAR(shapeOf(*s, "h"), box->height() + 8, 1.0);
  s->set("caption", "only");
  EXPECT_EQ(s->numChildren(), 2);  // the box is replaced, not added to
  EXPECT_EQ(s->box()->text(), "only");
}

TEST_F(Texts, NeitherKindTakesTouches) {
  int calls = 0;
  // One counter serves presses and releases of both widgets, so a single stray callback fails the
  // test.
  auto cb = Value::fn([&](const Value&) { ++calls; });
  auto t = text(Table::make({{"x", 0}, {"y", 0}, {"width", 300}, {"caption", "tap me"}, {"onPress", cb}, {"onRelease", cb}}));
  auto s = gui->NewTextSimple(
      Table::make({{"theme", "theme_1"}, {"x", 0}, {"y", 200}, {"width", 300}, {"caption", "me too"}, {"onPress", cb}}));
  EXPECT_EQ(t->typ, TYPE_TEXT);
  tap(centre(*t).x, centre(*t).y);
  tap(centre(*s).x, centre(*s).y);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(sounds.empty());
}

TEST_F(Texts, ErrorsUseTheSameWordsForBothKinds) {
  text(Table::make({{"name", "T1"}}));
  // Taken after T1 is registered, so the later comparison shows that none of the four failed
  // creations left an entry behind.
  const size_t registered = gui->Widgets.size();
  EXPECT_FALSE(gui->NewText(Table::make({{"theme", "nope"}})));
  EXPECT_FALSE(gui->NewTextSimple(Table::make({{"theme", "nope"}})));
  // Both kinds report errors under the name NewText(), so one failure of each gives a count of 2.
  // The creation messages further down do carry the name of the function called.
  EXPECT_EQ(count("!!! WIDGET ERROR: NewText(): Invalid theme specified."), 2);
  EXPECT_FALSE(text(Table::make({{"name", "T1"}})));
  EXPECT_FALSE(gui->NewTextSimple(Table::make({{"theme", "theme_1"}, {"name", "T1"}})));
  EXPECT_EQ(count("!!! WIDGET ERROR: NewText(): Widget name 'T1' is already in use. Try a unique one."), 2);
  EXPECT_EQ(gui->Widgets.size(), registered);

  gui->SetLogLevel(2);
  text(Table::make({{"name", "T2"}}));
  gui->NewTextSimple(Table::make({{"theme", "theme_1"}, {"name", "T3"}}));
  EXPECT_TRUE(logged("--> Widgets.NewText(): Created new widget 'T2'."));
  EXPECT_TRUE(logged("--> Widgets.NewTextSimple(): Created new widget 'T3'."));
}

}  // namespace
}  // namespace glasswing::test
