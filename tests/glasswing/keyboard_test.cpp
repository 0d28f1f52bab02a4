// The on-screen keyboard under real touches on a virtual clock: layout, shift cycle,
// long-press popups, the repeating delete, the blinking cursor and closing.
#include "glasswing/keyboard/keyboard.h"

#include "glasswing/keyboard/input_field.h"
#include "harness.h"

namespace glasswing::test {
namespace {

// Drives the on-screen keyboard with touches at positions computed from the keys themselves and
// checks what reaches the target field. `show` opens the panel on the field made in SetUp and
// waits out the slide; `key`, `mid` and `hit` need that open panel, as they go through
// `gui->Keyboard`. Results arrive on two paths: the keyboard's onType fills `typed`, and the
// field's onChange and onBlur fill `changes` and `blurs`. Time moves only with the harness's steps
// of about 33 ms, so long presses, repeats and blinking are counted in frames.
class Keyboards : public Harness {
protected:
  void SetUp() override {
    Harness::SetUp();
    field = gui->NewInput(Table::make({{"theme", "theme_1"}, {"name", "Target"}, {"x", 20}, {"y", 100},
                                       {"width", 300}, {"caption", ""}}));
    ASSERT_TRUE(field);
    field->Props->set("onChange", Value::fn([this](const Value& e) { changes.push_back(e["value"].text()); }));
    field->Props->set("onBlur", Value::fn([this](const Value& e) { blurs.push_back(e["value"].text()); }));
  }
  /// Opens a keyboard on the target; extra properties go into its table.
  OnScreenKeyboard& show(std::initializer_list<std::pair<const std::string, Value>> extra = {}) {
    // An empty cursor keeps the blinking character out of the caption unless a test asks for one;
    // the extras below can override it.
    auto p = Table::make({{"target", "Target"}, {"cursor", ""}});
    p->set("onType", Value::fn([this](const Value& e) { typed.push_back(e["char"].text()); }));
    for (const auto& [k, v] : extra) p->set(k, v);
    gui->Keyboard_Show(p);
    step(12);  // the slide in is over
    return *gui->Keyboard;
  }
  // Looks a key up by its upper-case or symbolic label, whatever case the key shows at the moment.
  std::shared_ptr<KeyboardKey> key(int page, const std::string& label) {
    auto k = gui->Keyboard->key(page, label);
    EXPECT_TRUE(k) << label;
    return k;
  }
  // The middle of the visible face, not of the key's whole cell: the cell is wider, and its rest
  // is the gap between keys.
  engine::Point mid(const KeyboardKey& k) { return k.localToContent(k.face->w / 2, k.face->h / 2); }
  // The page must be the one showing, since the tap goes to a screen position and not to the key
  // object.
  void hit(const std::string& label, int page = 1) {
    auto k = key(page, label);
    const auto c = mid(*k);
    tap(c.x, c.y);
  }
  std::shared_ptr<InputField> field;
  std::vector<std::string> typed, changes, blurs;
};

TEST_F(Keyboards, DefaultPanelIsHalfTheScreenOnLetterPageInLowerCase) {
  OnScreenKeyboard& kb = show();
  EXPECT_TRUE(gui->Keyboard_Open());
  // Half of the 860-unit screen, as no height was given.
  EXPECT_EQ(kb.h, 430);
  EXPECT_EQ(kb.y, 860 - 430);
  EXPECT_EQ(kb.currPage, 1);
  EXPECT_TRUE(kb.page(1)->isVisible);
  EXPECT_FALSE(kb.page(2)->isVisible);
  // A hidden page is also scaled down to almost nothing, not just made invisible.
  EXPECT_EQ(kb.page(2)->xScale, 0.0001f);
  EXPECT_EQ(kb.numChildren(), 4);
  // Rows of (430 − 4) / 4; Q is one of the top row's ten units.
  auto q = key(1, "Q");
  EXPECT_FLOAT_EQ(q->rh, 106.5f);
  // The 480-unit width less 4 leaves 476 for ten keys, hence 47.6 each.
  EXPECT_FLOAT_EQ(q->kw, 47.6f);
  EXPECT_FLOAT_EQ(key(1, "SPACE")->kw, 476.0f / 11 * 4);  // the bottom row has eleven units
  // Child 3 is the key's main character and child 4 the corner hint; the key is found as "Q" but
  // shows "q".
  EXPECT_EQ(std::dynamic_pointer_cast<engine::Text>(q->child(3))->text(), "q");
  // The corner hint is the middle extra: "3" on E, the digit on Q.
  EXPECT_EQ(std::dynamic_pointer_cast<engine::Text>(key(1, "E")->child(4))->text(), "3");
  EXPECT_EQ(std::dynamic_pointer_cast<engine::Text>(q->child(4))->text(), "1");
  // The popup is the last child, so it is drawn above the key's other parts.
  EXPECT_EQ(q->child(q->numChildren()), q->popup);
  EXPECT_FALSE(q->popupOpen());
}

TEST_F(Keyboards, ShiftIsOneShotThenLockedThenOff) {
  OnScreenKeyboard& kb = show();
  hit("SHIFT");
  // The case is 0 for lower, 1 for the next letter only and 2 for locked.
  EXPECT_EQ(kb.Props->get("case").num(), 1);
  EXPECT_EQ(std::dynamic_pointer_cast<engine::Text>(key(1, "A")->child(3))->text(), "A");
  // The first A uses up the one-shot shift, so the second comes out as "a".
  hit("A");
  hit("A");
  EXPECT_EQ(field->getText(), "Aa");
  EXPECT_EQ(kb.Props->get("case").num(), 0);
  hit("SHIFT");
  hit("SHIFT");
  EXPECT_EQ(kb.Props->get("case").num(), 2);
  // The icon list holds weak pointers, so the icon is locked before use.
  auto mark = kb.ShiftIcons.front().lock();
  ASSERT_TRUE(mark);
  EXPECT_TRUE(mark->isVisible);
  EXPECT_EQ(mark->alpha, 1.0f);
  hit("B");
  hit("C");
  EXPECT_EQ(field->getText(), "AaBC");
  // From locked, the third press goes back to 0 rather than to one-shot.
  hit("SHIFT");
  EXPECT_EQ(kb.Props->get("case").num(), 0);
  EXPECT_FALSE(mark->isVisible);
  hit("D");
  EXPECT_EQ(field->getText(), "AaBCd");
  // Five letters and no "SHIFT": onType does not report the shift key.
  EXPECT_EQ(typed, (std::vector<std::string>{"A", "a", "B", "C", "d"}));
  EXPECT_EQ(changes.back(), "AaBCd");
}

TEST_F(Keyboards, LongPressOpensThePopupAndASlideTypesTheExtra) {
  OnScreenKeyboard& kb = show();
  auto e = key(1, "E");
  const auto c = mid(*e);
  press(c.x, c.y);
  step(5);  // 167 ms: not yet
  EXPECT_FALSE(e->popupOpen());
  step(7);  // past 350 ms
  ASSERT_TRUE(e->popupOpen());
  // Five extras in cells 45 wide, plus 8 for the border: 233.
  EXPECT_EQ(e->popupW, 5 * 45 + 8);
  // The popup's characters follow the case: lower case shows "è".
  auto first = std::dynamic_pointer_cast<engine::Text>(e->popup->child(4));
  EXPECT_EQ(first->text(), "è");
  // Slide onto the third cell ("3") and lift.
  const auto cell3 = e->localToContent(e->popup->x + 2.5f * 45, e->popup->y + 45 / 2.0f);
  move(cell3.x, cell3.y);
  EXPECT_TRUE(e->marker->isVisible);
  // The finger is 2.5 cells in, which is cell index 2, and 2 × 45 = 90 is that cell's left edge.
  EXPECT_EQ(e->marker->x, 90);
  release(cell3.x, cell3.y);
  EXPECT_FALSE(e->popupOpen());
  // The extra replaces the key's own letter; no "e" is typed beside it.
  EXPECT_EQ(field->getText(), "3");
  // Again, the first cell in lower case types "è".
  press(c.x, c.y);
  step(12);
  const auto cell1 = e->localToContent(e->popup->x + 10, e->popup->y + 20);
  move(cell1.x, cell1.y);
  release(cell1.x, cell1.y);
  EXPECT_EQ(field->getText(), "3è");
  EXPECT_EQ(kb.currPage, 1);
}

TEST_F(Keyboards, ReleaseBelowTheFaceStillTypesAndBesideItTypesNothing) {
  show();
  auto r = key(1, "R");
  auto below = r->localToContent(r->face->w / 2, r->face->h + 30);
  // The release is tested 30 below the face but only 10 beside it: downward slips are forgiven,
  // sideways ones are not.
  press(mid(*r).x, mid(*r).y);
  release(below.x, below.y);
  EXPECT_EQ(field->getText(), "r");
  auto beside = r->localToContent(r->face->w + 10, r->face->h / 2);
  press(mid(*r).x, mid(*r).y);
  release(beside.x, beside.y);
  // Still the single "r" from the first press.
  EXPECT_EQ(field->getText(), "r");
}

TEST_F(Keyboards, HeldDeleteRepeatsAndStopsOnRelease) {
  field->setText("abc\xF0\x9F\x98\x80");
  show();
  std::vector<double> at;
  // Takes the place of the fixture's onChange, so it has to fill `changes` itself besides noting
  // the times.
  field->Props->set("onChange", Value::fn([&](const Value& e) {
    changes.push_back(e["value"].text());
    at.push_back(rt->now());
  }));
  auto del = key(1, "DEL");
  const auto c = mid(*del);
  const double pressed = rt->now();
  press(c.x, c.y);
  // Deletions fall at about 0, 600 and 700 ms, so three fit into the hold.
  step(24);  // 800 ms held
  release(c.x, c.y);
  // Another second without touch, in which a repeat that had not stopped would delete the last
  // "a".
  step(30);
  // The emoji's four bytes go first, all at once; then one character at a time.
  EXPECT_EQ(changes, (std::vector<std::string>{"abc", "ab", "a"}));
  EXPECT_EQ(field->getText(), "a");
  ASSERT_EQ(at.size(), 3u);
  EXPECT_LE(at[0] - pressed, engine::Runtime::kFrameMs + 1);  // at once
  // The first pause is long and the later ones short; the tolerance is one frame because deletions
  // land on frames.
  EXPECT_NEAR(at[1] - at[0], 600, engine::Runtime::kFrameMs + 1);
  EXPECT_NEAR(at[2] - at[1], 100, engine::Runtime::kFrameMs + 1);
  EXPECT_EQ(typed, (std::vector<std::string>{"DEL", "DEL", "DEL"}));
}

TEST_F(Keyboards, CursorBlinksInTheTargetButNeverInItsText) {
  field->setText("hi");
  show({{"cursor", "|"}});
  int shown = 0, hidden = 0;
  // Sixty frames are two seconds, enough for several blinks; asking for more than 20 of each phase
  // leaves room for where the blink starts.
  for (int i = 0; i < 60; ++i) {
    step();
    const std::string cap = field->prop("caption").text();
    (cap == "hi|" ? shown : hidden) += 1;
    EXPECT_EQ(field->getText(), "hi");
  }
  EXPECT_GT(shown, 20);
  EXPECT_GT(hidden, 20);
  hit("O");
  EXPECT_EQ(field->getText(), "hio");
  gui->Keyboard_Remove();
  // No step comes between, so the removal itself must take the cursor out of the caption.
  EXPECT_EQ(field->prop("caption").text(), "hio");
  EXPECT_EQ(blurs, std::vector<std::string>{"hio"});
}

TEST_F(Keyboards, PagesSpaceClearAndOk) {
  bool ok = false;
  OnScreenKeyboard& kb = show({{"onOK", Value::fn([&](const Value& e) { ok = e["char"].text() == "OK"; })}});
  hit("PAGE2");
  EXPECT_EQ(kb.currPage, 2);
  hit("7", 2);
  hit("SPACE", 2);
  hit("PAGE3", 2);
  hit(":-)", 3);
  EXPECT_EQ(field->getText(), "7 :-)");
  // The space is reported as the character, not as its label, ":-)" as one entry, and the page
  // keys not at all.
  EXPECT_EQ(typed, (std::vector<std::string>{"7", " ", ":-)"}));
  hit("CLEAR", 3);
  EXPECT_EQ(field->getText(), "");
  EXPECT_EQ(typed.back(), "CLEAR");
  hit("PAGE1", 3);
  hit("OK");
  EXPECT_TRUE(ok);
  EXPECT_TRUE(gui->Keyboard_Open());  // sliding out
  step(12);
  EXPECT_FALSE(gui->Keyboard_Open());
}

TEST_F(Keyboards, TouchAboveSlidesOutAndBetweenKeysDoesNothing) {
  // Set together with the text before the keyboard opens, as the text to give back is the one from
  // that time.
  field->Props->set("notEmpty", true);
  field->setText("alt");
  OnScreenKeyboard& kb = show();
  hit("CLEAR");
  // Between two keys of the top row, on the panel.
  auto q = key(1, "Q");
  // Two units inside the cell's right edge, which is past the face.
  const auto gap = q->localToContent(q->kw - 2, q->face->h / 2);
  tap(gap.x, gap.y);
  EXPECT_EQ(field->getText(), "");
  EXPECT_TRUE(gui->Keyboard_Open());
  EXPECT_FALSE(kb.movingOut);
  // The panel starts at y 430 and the field lies near y 100, so this touch hits neither.
  tap(240, 200);
  EXPECT_TRUE(kb.movingOut);
  step(12);
  EXPECT_FALSE(gui->Keyboard_Open());
  EXPECT_EQ(field->getText(), "alt");  // notEmpty gives back the text from before
  EXPECT_EQ(blurs.back(), "alt");
}

TEST_F(Keyboards, PopupsStayOnScreenAndATopPanelHangsFromTheTop) {
  OnScreenKeyboard& kb = show({{"align", "top"}, {"height", 300}});
  EXPECT_EQ(kb.h, 300);
  EXPECT_EQ(kb.y, 0);
  // Q's popup would stand above the screen: it opens below the key's face instead.
  auto q = key(1, "Q");
  press(mid(*q).x, mid(*q).y);
  step(12);
  ASSERT_TRUE(q->popupOpen());
  // Measured from the key: 4 units under its face.
  EXPECT_EQ(q->popup->y, q->face->h + 4);
  // Lifting on the key itself, with the popup open, types the plain letter.
  release(mid(*q).x, mid(*q).y);
  // O's seven extras would run off the right edge: the popup ends at it.
  auto o = key(1, "O");
  press(mid(*o).x, mid(*o).y);
  step(12);
  ASSERT_TRUE(o->popupOpen());
  // The popup's x is relative to its key, so its right edge is converted to screen coordinates
  // before the comparison.
  EXPECT_NEAR(o->localToContent(o->popup->x + o->popupW, 0).x, gui->right, 0.01);
  release(mid(*o).x, mid(*o).y);
  EXPECT_EQ(field->getText(), "qo");
  // Out-of-range pages and cases fall back as documented.
  gui->Keyboard_ShowPage(9);
  // A page number that is too high ends at the last page, while an unknown case becomes lower
  // case.
  EXPECT_EQ(kb.currPage, 3);
  gui->Keyboard_ChangeCase(7);
  EXPECT_EQ(kb.Props->get("case").num(), 0);
  gui->Keyboard_Remove(true);
  step(12);
  EXPECT_FALSE(gui->Keyboard_Open());
}

TEST_F(Keyboards, TheFieldsOwnTextEntryNeverEditsTheCursorCharacter) {
  field->setText("ab");
  show({{"cursor", "|"}});
  // Waits for the phase in which the caption holds "ab|", as only then could the cursor leak into
  // the text entry; 40 frames limit the wait.
  for (int i = 0; i < 40 && field->prop("caption").text() != "ab|"; ++i) step();
  ASSERT_EQ(field->prop("caption").text(), "ab|");  // the cursor is showing
  gui->_CreateInput(*field);
  EXPECT_EQ(rt->textInput.text(), "ab");
  rt->textInput.commit("c");
  // Long enough to pass through both blink phases with the entry open.
  for (int i = 0; i < 40; ++i) {
    step();
    EXPECT_EQ(rt->textInput.text(), "abc");
  }
  gui->_RemoveInput();
  EXPECT_EQ(field->getText(), "abc");
}

TEST_F(Keyboards, Messages) {
  gui->Keyboard_Show(Table::make({{"target", "Nobody"}}));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: Keyboard_Show(): Specified target widget does not exist."));
  auto label = gui->NewLabel(Table::make({{"theme", "theme_1"}, {"name", "L"}}));
  gui->SetLogLevel(0);
  // The wrong kind of target is reported, yet the keyboard opens without a target, as the typing
  // below shows.
  gui->Keyboard_Show(Table::make({{"target", "L"}, {"onType", Value::fn([&](const Value& e) { typed.push_back(e["char"].text()); })}}));
  EXPECT_TRUE(logged("!!! WIDGET ERROR: Keyboard_Show(): Specified target must be a Glasswing input text."));
  step(12);
  hit("Q");
  EXPECT_EQ(typed, std::vector<std::string>{"q"});  // types into nothing, still reports
  auto bad = Table::make({{"page1", Table::make()}});
  gui->Keyboard_Show(Table::make({{"layout", bad}}));
  // One call with a bad layout logs the message three times.
  EXPECT_EQ(count("!!! WIDGET ERROR: Keyboard_Show(): Invalid layout specified."), 3);
  // Comes last because everything above needs the theme.
  gui->UnloadTheme("theme_1");
  gui->SetLogLevel(1);
  gui->Keyboard_Show();
  EXPECT_TRUE(logged("!!! WIDGET ERROR: Keyboard_Show(): At least one theme must be loaded to use the keyboard."));
  EXPECT_FALSE(gui->Keyboard_Open());
}

}  // namespace
}  // namespace glasswing::test
