// The input field and its text-entry overlay, driven by real touches and by the runtime's
// text input seam (what SDL's text events call).
#include "glasswing/keyboard/input_field.h"

#include "glasswing/keyboard/native_field.h"
#include "harness.h"

namespace glasswing::test {
namespace {

// Opens input fields by touch and types through the runtime's text input, then compares the field,
// the overlay and the reported events. A tap on a field creates the overlay, which starts the text
// input and dims the background; committed text then passes through the field's limits into the
// field. Closing the overlay ends the text input and reports onBlur with the final text. There is
// one overlay at a time, so a test must close the first before it opens a field elsewhere.
class Inputs : public Harness {
protected:
  /// A 300-wide field at (20, 500) whose events land in `events` as "<callback>:<value>".
  std::shared_ptr<InputField> make(std::initializer_list<std::pair<const std::string, Value>> extra = {}) {
    auto p = Table::make({{"theme", "theme_1"}, {"x", 20}, {"y", 500}, {"width", 300}, {"caption", ""}});
    // The three handlers share one body, which also checks on each event that it names the field
    // and carries the widget.
    for (const char* cb : {"onFocus", "onChange", "onBlur"})
      p->set(cb, Value::fn([this, cb](const Value& e) {
        events.push_back(std::string(cb) + ":" + e["value"].text());
        EXPECT_EQ(e["name"].text(), e["Props"]["name"].text());
        EXPECT_TRUE(e["Widget"].isObject());
      }));
    // Applied after the handlers, so a test may replace a handler as well as a default.
    for (const auto& [k, v] : extra) p->set(k, v);
    return gui->NewInput(p);
  }
  // This only performs the touch and does not check that an overlay came up, so it also serves for
  // a field that refuses input.
  void open(const InputField& f) {
    const auto c = centre(f);
    tap(c.x, c.y);
    step(10);  // the dimming fades in
  }
  engine::TextInput& typing() { return rt->textInput; }
  std::vector<std::string> events;
};

TEST_F(Inputs, FrameTextAndLimits) {
  gui->SetLogLevel(2);
  auto f = make({{"caption", "Hallo"}});
  ASSERT_TRUE(f);
  EXPECT_TRUE(logged("--> Widgets.NewInput(): Created new widget '" + f->name() + "'."));
  ASSERT_EQ(f->numChildren(), 5);
  EXPECT_EQ(f->typ, TYPE_INPUT);
  EXPECT_EQ(gui->getFrame(*f->slice(0)), 40);
  EXPECT_EQ(gui->getFrame(*f->slice(1)), 41);
  EXPECT_EQ(gui->getFrame(*f->slice(2)), 42);
  EXPECT_EQ(f->slice(1)->x, 40);
  // The right end piece is placed at the field's right edge, x 300.
  EXPECT_EQ(f->slice(2)->x, 300);
  EXPECT_EQ(f->textObject()->text(), "Hallo");
  EXPECT_EQ(f->textObject()->x, 12);  // InputMarginX
  EXPECT_EQ(f->textObject()->y, 20);
  EXPECT_EQ(shapeOf(*f, "h"), 40);
  auto narrow = make({{"width", 10}, {"height", 100}});
  // A width that is too small is raised to the minimum, 2.1 * 40 = 84, while the height of 100 is
  // ignored.
  EXPECT_EQ(shapeOf(*narrow, "w"), 84);  // 2.1 frames
  EXPECT_EQ(shapeOf(*narrow, "h"), 40);  // fixed height
}

TEST_F(Inputs, TypedUmlautsAndEmojiReachTheFieldExactly) {
  auto f = make();
  open(*f);
  ASSERT_TRUE(gui->Input);
  EXPECT_TRUE(typing().active());
  // The pieces arrive one by one, as from a keyboard. Some are two bytes long, and the rocket is
  // four.
  for (const char* piece : {"G", "r", "ö", "ß", "e", " ", "\xF0\x9F\x9A\x80"}) typing().commit(piece);
  EXPECT_EQ(f->getText(), "Größe \xF0\x9F\x9A\x80");
  EXPECT_EQ(f->textObject()->text(), "Größe \xF0\x9F\x9A\x80");
  EXPECT_EQ(gui->Input->Txt->shown(), "Größe \xF0\x9F\x9A\x80");
  typing().key("backspace", false, false);  // the rocket's four bytes at once
  EXPECT_EQ(f->getText(), "Größe ");
  // These two remove the space and the "e".
  typing().key("backspace", false, false);
  typing().key("backspace", false, false);
  EXPECT_EQ(f->getText(), "Größ");
  EXPECT_EQ(events.front(), "onFocus:");
  EXPECT_EQ(events.back(), "onChange:Größ");
}

TEST_F(Inputs, AllowedCharsFilterTypingAndTheCaption) {
  auto f = make({{"allowedChars", "0123456789"}, {"caption", "4a2"}});
  EXPECT_EQ(f->getText(), "42");  // the redraw rebuilds the caption
  open(*f);
  typing().commit("12a3");
  // The caret starts behind the existing "42". The letter is dropped from the middle of the
  // commit, and the digits around it stay.
  EXPECT_EQ(f->getText(), "42123");
  // The runtime's own buffer must be filtered too, or it would drift away from the field with the
  // next key.
  EXPECT_EQ(typing().text(), "42123");
}

TEST_F(Inputs, MaxCharsCountsBytesAndNeverSplitsACharacter) {
  auto f = make({{"maxChars", 5}});
  open(*f);
  typing().commit("abcdefgh");  // a paste
  EXPECT_EQ(f->getText(), "abcde");
  EXPECT_EQ(typing().text(), "abcde");
  // Closes the overlay so that the tap on the second field can open its own.
  typing().key("return", false, false);

  auto g = make({{"maxChars", 5}, {"y", 600}});
  open(*g);
  typing().commit("äöü");  // six bytes: the third umlaut does not fit
  // Each umlaut takes two bytes: two of them make 4, and a third would make 6, over the limit of
  // 5.
  EXPECT_EQ(g->getText(), "äö");
  // The application pastes past the limit: the overlay still cuts at a whole character.
  typing().setText("ä\xF0\x9F\x98\x80");  // 2 + 4 bytes
  // Replacing the text directly raises no edit event here, so the test passes the editing phase on
  // itself.
  gui->_OnInput(engine::TextInput::Phase::Editing);
  // 2 + 4 = 6 bytes exceed the limit of 5. Cutting at exactly five would leave a broken emoji, so
  // it goes as a whole.
  EXPECT_EQ(g->getText(), "ä");
}

TEST_F(Inputs, SecureFieldShowsOneStarPerCharacter) {
  auto f = make({{"isSecure", true}, {"caption", "abc"}});
  EXPECT_EQ(f->textObject()->text(), "***");
  open(*f);
  typing().commit("ß\xF0\x9F\x98\x80");
  // The commit adds six bytes but two characters, hence two more stars after the three.
  EXPECT_EQ(f->textObject()->text(), "*****");
  EXPECT_EQ(gui->Input->Txt->shown(), "*****");
  EXPECT_EQ(f->getText(), "abcß\xF0\x9F\x98\x80");
}

TEST_F(Inputs, OverlayLayout) {
  auto f = make({{"quitCaption", "Tap outside to finish"}, {"fontSize", 20}});
  open(*f);
  ASSERT_TRUE(gui->Input);
  const InputOverlay& ov = *gui->Input;
  EXPECT_EQ(ov.MyObject.lock(), f);
  // The box takes 0.8 of the screen width of 480, which is 384.
  const float bw = 0.8f * 480;
  EXPECT_EQ(ov.Border->w, bw);
  EXPECT_EQ(ov.Border->h, 48);  // fontSize + 8 + 20
  EXPECT_EQ(ov.Border->x, 240);
  EXPECT_EQ(ov.Border->y, 38);  // fontSize + 8 + 10
  EXPECT_EQ(ov.Txt->fieldW(), bw - 20);
  EXPECT_NEAR(ov.Txt->fieldH(), 8 * 8.6f, 1e-3);
  EXPECT_EQ(ov.QuitTxt->text(), "Tap outside to finish");
  EXPECT_EQ(ov.QuitTxt->boxWidth(), bw);  // in its own units; shown at half scale
  EXPECT_EQ(ov.QuitTxt->xScale, 0.5f);
  // The box is centred, so its left edge is (480 - 384) / 2 = 48, and the hint starts there.
  EXPECT_NEAR(ov.QuitTxt->x, 48, 1e-3);
  // Below the text field: its top at 38, its height of 68.8 and a gap of 8.6 give 115.4.
  EXPECT_NEAR(ov.QuitTxt->y, 38 + 8 * 8.6f + 8.6f, 1e-3);
  ASSERT_TRUE(gui->Fader);
  EXPECT_EQ(gui->numModals, 1);
  // The box and the text field lie above the dimming layer.
  EXPECT_GT(ov.Txt->indexInParent(), gui->Fader->indexInParent());
}

TEST_F(Inputs, SubmitClosesAndReportsTheText) {
  auto f = make({{"caption", "alt"}});
  open(*f);
  // Moves the caret behind "alt", so the commit completes the word to "alter Text".
  typing().key("end", false, false);
  typing().commit("er Text");
  typing().key("return", false, false);
  EXPECT_FALSE(gui->Input);
  EXPECT_FALSE(typing().active());
  EXPECT_FALSE(gui->Fader);
  EXPECT_EQ(gui->numModals, 0);
  EXPECT_EQ(f->getText(), "alter Text");
  // The complete list matters: one commit gives one onChange, and closing adds a single onBlur.
  EXPECT_EQ(events, (std::vector<std::string>{"onFocus:alt", "onChange:alter Text", "onBlur:alter Text"}));
}

TEST_F(Inputs, TouchElsewhereClosesAndKeepsWhatWasTyped) {
  auto f = make();
  auto other = make({{"y", 600}});
  open(*f);
  typing().commit("behalten");
  // Tapping on the dimmed background far below the box.
  tap(240, 800);
  EXPECT_FALSE(gui->Input);
  EXPECT_EQ(f->getText(), "behalten");
  EXPECT_EQ(events.back(), "onBlur:behalten");
  // A touch on another field only closes; it opens nothing until the next tap.
  open(*f);
  const auto c = centre(*other);
  press(c.x, c.y);
  // The press already closes the overlay; the release of the same touch must not open the field
  // beneath.
  EXPECT_FALSE(gui->Input);
  release(c.x, c.y);
  EXPECT_FALSE(gui->Input);
  open(*other);
  ASSERT_TRUE(gui->Input);
  EXPECT_EQ(gui->Input->MyObject.lock(), other);
}

TEST_F(Inputs, TouchOnTheTextFieldPlacesTheCaretAndKeepsTheOverlay) {
  auto f = make({{"caption", "abcdef"}});
  open(*f);
  auto txt = gui->Input->Txt;
  // The text field's origin is its centre, so minus half the width is the left edge. The text
  // begins 8 units further in, and a tap there puts the caret before the first letter.
  const auto left = txt->localToContent(-txt->fieldW() / 2 + 8, 0);
  tap(left.x, left.y);
  ASSERT_TRUE(gui->Input);
  EXPECT_EQ(typing().caret(), 0u);
  typing().commit(">");
  EXPECT_EQ(f->getText(), ">abcdef");
}

TEST_F(Inputs, DiscardAndNotEmptyGiveBackTheOldText) {
  auto f = make({{"caption", "vorher"}});
  open(*f);
  typing().commit(" und mehr");
  // Passing true discards the edit, and onBlur then reports the restored text instead of the typed
  // one.
  gui->_RemoveInput(true);
  EXPECT_EQ(f->getText(), "vorher");
  EXPECT_EQ(events.back(), "onBlur:vorher");

  auto g = make({{"caption", "bleibt"}, {"notEmpty", true}});
  open(*g);
  // This selects the whole text, so the single backspace after it empties the field.
  typing().key("a", false, true);
  typing().key("backspace", false, false);
  // The field may be empty while it is being edited. The old text returns only when the overlay
  // closes.
  EXPECT_EQ(g->getText(), "");
  typing().key("return", false, false);
  EXPECT_EQ(g->getText(), "bleibt");
  EXPECT_EQ(events.back(), "onBlur:bleibt");
}

TEST_F(Inputs, DisabledInputNeverOpens) {
  auto f = make({{"disableInput", true}});
  open(*f);
  EXPECT_FALSE(gui->Input);
  EXPECT_FALSE(typing().active());
  // Not even onFocus is sent.
  EXPECT_TRUE(events.empty());
}

TEST_F(Inputs, ModalWindowKeepsItsDimmingLayer) {
  auto win = gui->NewWindow(Table::make({{"theme", "theme_1"}, {"modal", true}, {"x", 0}, {"y", 300},
                                         {"width", 400}, {"height", 300}}));
  ASSERT_TRUE(win);
  auto fader = gui->Fader;
  ASSERT_TRUE(fader);
  // The position counts from the window, since the field is its child.
  auto f = make({{"parentGroup", win->name()}, {"x", 10}, {"y", 10}, {"width", 200}});
  ASSERT_TRUE(f);
  open(*f);
  ASSERT_TRUE(gui->Input);
  EXPECT_EQ(gui->Fader, fader);  // no second layer
  // The window and the overlay each count as one modal but share a dimming layer. The layer must
  // therefore outlive the overlay while the window's count remains.
  EXPECT_EQ(gui->numModals, 2);
  typing().key("return", false, false);
  EXPECT_EQ(gui->Fader, fader);
  EXPECT_EQ(gui->numModals, 1);
}

TEST_F(Inputs, RemovingTheFieldClosesItsOverlay) {
  auto f = make();
  open(*f);
  typing().commit("x");
  const std::string name = f->name();
  f->destroy();
  // Destroying the field takes the overlay, the text input and the dimming with it, without a
  // closing key or touch.
  EXPECT_FALSE(gui->Input);
  EXPECT_FALSE(typing().active());
  EXPECT_FALSE(gui->Fader);
  typing().commit("y");  // nothing listens any more
}

TEST_F(Inputs, TheTextFieldKeepsTheCaretInViewAndShowsThePreedit) {
  auto f = make();
  open(*f);
  auto txt = gui->Input->Txt;
  const std::string many(80, 'W');
  typing().commit(many + "END");
  step();
  const float rightEdge = txt->fieldW() / 2, leftEdge = -txt->fieldW() / 2;
  // The text object holds only the part that fits the window, not the whole text.
  const std::string visible = txt->textObject()->text();
  ASSERT_GE(visible.size(), 3u);
  EXPECT_EQ(visible.substr(visible.size() - 3), "END");  // scrolled to the caret at the end
  EXPECT_LT(visible.size(), many.size());
  EXPECT_LE(txt->caretObject()->x, rightEdge);
  typing().key("home", false, false);
  step();
  EXPECT_EQ(txt->textObject()->text().substr(0, 3), "WWW");
  // At the start the caret stands at the same inset of 8 units from the left edge.
  EXPECT_NEAR(txt->caretObject()->x, leftEdge + 8, 0.5);

  auto g = make({{"caption", "xy"}, {"y", 600}});
  // The first field's overlay is still open here and has to close before the second field can be
  // tapped.
  typing().key("return", false, false);
  open(*g);
  // Puts the caret between "x" and "y", so the composed text must appear in the middle.
  typing().key("left", false, false);
  typing().compose("´e", 2);  // an input method composing at the caret
  step();
  EXPECT_EQ(gui->Input->Txt->shown(), "x´ey");
  EXPECT_EQ(g->getText(), "xy");  // not part of the text until committed
  // The composition is cleared before its result is committed, so that the provisional characters
  // do not stay beside the final "é".
  typing().compose("");
  typing().commit("é");
  EXPECT_EQ(g->getText(), "xéy");
}

}  // namespace
}  // namespace glasswing::test
