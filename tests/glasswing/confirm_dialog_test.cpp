// The confirmation dialog: layout of the answers, one dialog at a time, answering by real
// touches, modal dimming and the failure cases.
#include "glasswing/widgets/confirm_dialog.h"

#include "glasswing/widgets/text.h"
#include "harness.h"

namespace glasswing::test {
namespace {

// Each test describes a dialog as a Table, has the toolkit build it through gui->Confirm, and then
// reads the result back by child position: child 1 of the window's content is the message, and the
// answers follow in list order. Only one dialog can be open at a time, so a test that opens
// several must answer each before the next.
class Dialogs : public Harness {
protected:
  static TablePtr answers(std::initializer_list<const char*> captions) {
    auto list = Table::make();
    for (const char* c : captions) list->push(Value(Table::make({{"caption", c}, {"icon", 0}})));
    return list;
  }
  // Writes theme_1 over whatever theme the description holds, so a test of a bad theme has to call
  // gui->Confirm itself.
  std::shared_ptr<Window> open(TablePtr desc) {
    desc->set("theme", "theme_1");
    return gui->Confirm(desc).as<Window>();
  }
  // Answer i counts from 1 and sits at child i + 1 because the message comes first. A child of
  // another kind gives null.
  static std::shared_ptr<Button> answer(const Window& w, int i) {
    return std::dynamic_pointer_cast<Button>(w.Widgets->child(i + 1));
  }
  static std::shared_ptr<TextWidget> message(const Window& w) {
    return std::dynamic_pointer_cast<TextWidget>(w.Widgets->child(1));
  }
  // Read from the loaded theme, so the expected positions follow the theme's frame size.
  double F() const { return gui->theme("theme_1")->num("widgetFrameSize"); }
};

TEST_F(Dialogs, AnswersShareTheRowByTheirNumber) {
  struct Case {
    int n;
    // Compared as text further down, so the percentage must match digit for digit.
    const char* width;
  } cases[] = {{1, "75%"}, {2, "50%"}, {3, "33.333333333333%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    auto caps = c.n == 1 ? answers({"A"}) : c.n == 2 ? answers({"A", "B"}) : answers({"A", "B", "C"});
    auto w = open(Table::make({{"width", 400}, {"caption", "Sure?"}, {"buttons", Value(caps)}}));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->Widgets->numChildren(), 1 + c.n);
    // A margin of 8 on both sides leaves 384 units for the row.
    const double inner = 400 - 2 * 8;
    auto msg = message(*w);
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->line(1)->text(), "Sure?");
    for (int i = 1; i <= c.n; ++i) {
      auto b = answer(*w, i);
      EXPECT_EQ(b->prop("width").text(), c.width);
      // One answer gets 288 of the 384 units, two get 192 each and three get 128 each, give or
      // take one unit.
      EXPECT_NEAR(shapeOf(*b, "w"), std::floor(inner * (c.n == 1 ? 0.75 : 1.0 / c.n)), 1);
      EXPECT_EQ(shapeOf(*b, "y"), shapeOf(*msg, "y") + shapeOf(*msg, "h") + 10);  // one row below the text
    }
    if (c.n == 1) {
      // A lone answer is centred: the middle lies at 8 + 192 = 200, so a button 288 wide starts at
      // 56.
      EXPECT_NEAR(shapeOf(*answer(*w, 1), "x"), 8 + inner / 2 - shapeOf(*answer(*w, 1), "w") / 2, 1);
    } else {
      EXPECT_LT(shapeOf(*answer(*w, 1), "x"), shapeOf(*answer(*w, 2), "x"));
    }
    // The window grew to hold the row and stands centred on the screen.
    EXPECT_DOUBLE_EQ(shapeOf(*w, "h"), F() + shapeOf(*answer(*w, 1), "y") + F() + 8);
    // 430 is half the screen height of 860, and w->y is the window's top edge.
    EXPECT_NEAR(w->y, 430 - shapeOf(*w, "h") / 2, 1);
    // Answering also clears the way for the next case, since Confirm refuses a second dialog while
    // one is open.
    tap(centre(*answer(*w, c.n)).x, centre(*answer(*w, c.n)).y);
    EXPECT_FALSE(gui->confirmOpen);
  }
}

TEST_F(Dialogs, TheDefaultWidthHoldsTwoWholeAnswersOnAPortraitScreen) {
  struct Case {
    int w, h;
    double share;
  } cases[] = {{480, 860, 0.80}, {860, 480, 0.35}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    // Replaces both gui and rt, so no widget from the round before may be used after this.
    makeRuntime(c.w, c.h);
    auto w = open(Table::make({{"caption", "Quit the app?"}, {"buttons", Value(answers({"Cancel", "Quit"}))}}));
    ASSERT_TRUE(w);
    // Measured against the toolkit's own screenW rather than c.w, because the content is
    // letterboxed in the pixel size.
    EXPECT_NEAR(shapeOf(*w, "w"), std::floor(gui->screenW * c.share), 1);
    const auto a = answer(*w, 1), b = answer(*w, 2);
    EXPECT_EQ(a->captionText()->text(), "Cancel");  // whole, not shortened with dots
    EXPECT_EQ(b->captionText()->text(), "Quit");
    EXPECT_EQ(shapeOf(*a, "y"), shapeOf(*b, "y"));  // one row
    tap(centre(*a).x, centre(*a).y);
  }
}

TEST_F(Dialogs, NewLineStartsASecondRow) {
  auto caps = answers({"A", "B", "C"});
  // Table positions count from 1, so this marks "C". It has to be set before the dialog is opened
  // and laid out.
  caps->at(3).table()->set("newLine", true);
  auto w = open(Table::make({{"width", 400}, {"buttons", Value(caps)}}));
  EXPECT_EQ(shapeOf(*answer(*w, 1), "y"), shapeOf(*answer(*w, 2), "y"));
  // a second row keeps the same 10-unit gap the first keeps from the text
  EXPECT_EQ(shapeOf(*answer(*w, 3), "y"), shapeOf(*answer(*w, 1), "y") + F() + 10);
  // Though alone in its row, the third answer starts at the left margin instead of being centred
  // like a single answer.
  EXPECT_EQ(shapeOf(*answer(*w, 3), "x"), 8);
}

TEST_F(Dialogs, AFixedHeightPutsTheAnswersAtTheBottom) {
  // The title moves the content group down, which is why the check below adds Widgets->y before
  // comparing with the window's height.
  for (bool noTitle : {false, true}) {
    SCOPED_TRACE(noTitle);
    auto w = open(Table::make({{"height", 300}, {"noTitle", noTitle}, {"caption", "short"}, {"buttons", Value(answers({"A", "B"}))}}));
    ASSERT_TRUE(w);
    for (int i = 1; i <= 2; ++i) {
      auto b = answer(*w, i);
      // Bottom edge of the button, in window units: margin above the window's lower edge.
      EXPECT_DOUBLE_EQ(w->Widgets->y + shapeOf(*b, "y") + shapeOf(*b, "h"), 300 - 8);
    }
    tap(centre(*answer(*w, 2)).x, centre(*answer(*w, 2)).y);
  }
}

// The bar in "a|b" breaks the message into two lines, so the answer's position has to follow the
// text's real height.
TEST_F(Dialogs, NoTitleWithAutomaticHeightFlowsBelowTheText) {
  auto w = open(Table::make({{"noTitle", true}, {"caption", "a|b"}, {"buttons", Value(answers({"OK"}))}}));
  ASSERT_TRUE(w);
  EXPECT_FLOAT_EQ(w->Widgets->y, 0);
  EXPECT_EQ(message(*w)->lineCount(), 2);
  EXPECT_EQ(shapeOf(*answer(*w, 1), "y"), std::floor(shapeOf(*message(*w), "h") + 10));
}

TEST_F(Dialogs, OneAtATimeUntilAnAnswerIsReleased) {
  gui->SetLogLevel(2);
  // Taken before the call because the window's name carries the count as it stood then.
  const int counter = gui->widgetCount;
  auto first = gui->Confirm(Table::make({{"buttons", Value(answers({"A", "B", "C"}))}, {"theme", "theme_1"}}));
  auto w = first.as<Window>();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->name(), "AlertWin" + std::to_string(counter));
  EXPECT_EQ(w->prop("caption").text(), "ALERT");
  EXPECT_TRUE(w->prop("modal").isTrue());
  EXPECT_TRUE(w->prop("shadow").isTrue());
  EXPECT_TRUE(logged("--> Widgets.Confirm(): Created dialog window with 3 buttons."));
  EXPECT_TRUE(gui->confirmOpen);

  const size_t lineCount = lines.size(), widgets = gui->Widgets.size();
  const Value second = gui->Confirm(Table::make({{"buttons", Value(answers({"X"}))}, {"theme", "theme_1"}}));
  // A refused second dialog answers false, whereas a failed one answers nil.
  EXPECT_TRUE(second.isBool() && !second.truthy());
  EXPECT_EQ(lines.size(), lineCount);  // no message
  EXPECT_EQ(gui->Widgets.size(), widgets);

  tap(centre(*answer(*w, 3)).x, centre(*answer(*w, 3)).y);
  EXPECT_FALSE(gui->confirmOpen);
  // The test's own pointer keeps the object around, so it can still be asked after the dialog has
  // closed.
  EXPECT_FALSE(w->alive());
  EXPECT_TRUE(open(Table::make({{"buttons", Value(answers({"X"}))}})));
}

TEST_F(Dialogs, AnAnswerReleasedOutsideStillAnswersAndCloses) {
  std::vector<std::string> seen;
  auto rec = [&](const char* what) {
    // `what` is captured by value because rec has already returned by the time the dialog calls
    // the function.
    return Value::fn([&, what](const Value& e) {
      seen.push_back(std::string(what) + " " + e["button"].toText() + " " + e["customData"].toText() + " " +
                     e["name"].toText() + " " + e["inside"].toText() + " " + (gui->confirmOpen ? "open" : "closed"));
    });
  };
  auto w = open(Table::make({{"buttons", Value(answers({"Quit", "Rate", "Cancel"}))}, {"customData", "data"},
                             {"onPress", rec("press")}, {"onRelease", rec("release")}}));
  auto quit = answer(*w, 1);
  // Copied now, since the button is gone once the release has closed the dialog.
  const std::string quitName = quit->name();
  const auto c = centre(*quit);
  press(c.x, c.y);
  move(c.x, c.y - 200);
  release(c.x, c.y - 200);
  const std::string& n = quitName;
  // The release handler still sees the dialog open, so the flag is cleared only after the
  // application's callback has run.
  EXPECT_EQ(seen, (std::vector<std::string>{"press 1 data " + n + " true open", "release 1 data " + n + " false open"}));
  EXPECT_FALSE(gui->confirmOpen);
  EXPECT_FALSE(w->alive());
  EXPECT_FALSE(gui->GetHandle(quitName));
  EXPECT_EQ(gui->Fader, nullptr);  // the last modal window took the dimming with it
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "PRESS"), 1);
}

TEST_F(Dialogs, TheDimmingTakesTouchesOutsideTheDialog) {
  int pressed = 0;
  // Created before the dialog so that the dimming lies above it.
  auto under = gui->NewButton(Table::make({{"theme", "theme_1"}, {"x", 10}, {"y", 10}, {"width", 200}, {"caption", "under"},
                                           {"onPress", Value::fn([&](const Value&) { ++pressed; })}}));
  auto w = open(Table::make({{"buttons", Value(answers({"OK"}))}}));
  ASSERT_TRUE(gui->Fader);
  // The dimming sits directly beneath the dialog, covering the button while leaving the answers
  // reachable.
  EXPECT_EQ(gui->Fader->indexInParent(), w->indexInParent() - 1);
  step(3);  // the dimming fades in
  tap(centre(*under).x, centre(*under).y);
  EXPECT_EQ(pressed, 0);
  EXPECT_TRUE(gui->confirmOpen);
  tap(centre(*answer(*w, 1)).x, centre(*answer(*w, 1)).y);
  // The same point that was blocked before now reaches the button, which shows that the dimming
  // went with the dialog.
  tap(centre(*under).x, centre(*under).y);
  EXPECT_EQ(pressed, 1);
}

TEST_F(Dialogs, FailuresLeaveNothingOpen) {
  const Value r = gui->Confirm(Table::make({{"theme", "nope"}, {"buttons", Value(answers({"OK"}))}}));
  EXPECT_TRUE(r.isNil());
  EXPECT_TRUE(logged("!!! Widgets.Alert(): Specified theme does not exist."));
  EXPECT_FALSE(gui->confirmOpen);

  EXPECT_TRUE(gui->Confirm(Table::make({{"theme", "theme_1"}})).isNil());  // no answer to give
  EXPECT_FALSE(gui->confirmOpen);
  EXPECT_EQ(gui->Fader, nullptr);
  // Nothing else was created in this test, so an empty registry means neither failed call left a
  // widget behind.
  EXPECT_TRUE(gui->Widgets.empty());
}

}  // namespace
}  // namespace glasswing::test
