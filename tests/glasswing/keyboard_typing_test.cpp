// The physical keyboard and the on-screen keyboard on one target: SDL's key and text events
// through the desktop host (headless) and real touches on the panel's keys edit the same
// text at the same caret, through the platform's text field.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/runtime/sdl_host.h"
#include "glasswing/keyboard/input_field.h"
#include "glasswing/keyboard/keyboard.h"
#include "harness.h"

namespace glasswing::test {
namespace {

class KeyboardTyping : public Harness {
protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Harness::SetUp();
    engine::HostOptions ho;
    ho.headless = true;
    ho.windowW = 480;
    ho.windowH = 860;
    host = std::make_unique<engine::SdlHost>(*rt, ho);
    ASSERT_TRUE(host->open());
    field = gui->NewInput(Table::make({{"theme", "theme_1"}, {"name", "Target"}, {"x", 20}, {"y", 100},
                                       {"width", 300}, {"caption", ""}, {"maxChars", 12}}));
    ASSERT_TRUE(field);
    field->Props->set("onChange", Value::fn([this](const Value& e) { changes.push_back(e["value"].text()); }));
    field->Props->set("onBlur", Value::fn([this](const Value& e) { blurs.push_back(e["value"].text()); }));
    rt->input.addKeyListener([this](const engine::KeyEvent& e) {
      routed.push_back(e.keyName);
      return false;
    });
  }
  void TearDown() override {
    host.reset();
    Harness::TearDown();
  }
  OnScreenKeyboard& show(const std::string& cursor) {
    auto p = Table::make({{"target", "Target"}, {"cursor", cursor}});
    p->set("onOK", Value::fn([this](const Value&) { ++oks; }));
    gui->Keyboard_Show(p);
    step(12);
    return *gui->Keyboard;
  }
  void hit(const std::string& label) {
    auto k = gui->Keyboard->key(1, label);
    ASSERT_TRUE(k) << label;
    const auto c = k->localToContent(k->face->w / 2, k->face->h / 2);
    tap(c.x, c.y);
  }
  void text(const char* s) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, s, sizeof(e.text.text) - 1);
    SDL_PushEvent(&e);
    host->pumpEvents();
  }
  void compose(const char* s) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    std::strncpy(e.edit.text, s, sizeof(e.edit.text) - 1);
    e.edit.start = 1;
    SDL_PushEvent(&e);
    host->pumpEvents();
  }
  void key(SDL_Keycode k) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = k;
      SDL_PushEvent(&e);
    }
    host->pumpEvents();
  }
  std::unique_ptr<engine::SdlHost> host;
  std::shared_ptr<InputField> field;
  std::vector<std::string> changes, blurs, routed;
  int oks = 0;
};

TEST_F(KeyboardTyping, PhysicalAndOnScreenKeysEditOneTextAtOneCaret) {
  show("");
  EXPECT_TRUE(rt->textInput.active());
  host->pumpEvents();
  EXPECT_TRUE(SDL_IsTextInputActive());  // the host listens for typed text now
  text("Gr\xC3\xB6");     // "Grö" typed
  hit("E");               // "e" on the panel
  key(SDLK_LEFT);         // the caret goes back before the "e" ...
  text("\xC3\x9F");       // ... where "ß" goes in
  EXPECT_EQ(field->getText(), "Gr\xC3\xB6\xC3\x9F" "e");
  hit("S");               // the panel types at the same caret
  EXPECT_EQ(field->getText(), "Gr\xC3\xB6\xC3\x9Fse");
  key(SDLK_BACKSPACE);    // and a physical Backspace takes it out again
  key(SDLK_END);
  text("\xF0\x9F\x9A\x80");  // an emoji at the end: 4 bytes, 11 in all
  EXPECT_EQ(field->getText(), "Gr\xC3\xB6\xC3\x9F" "e\xF0\x9F\x9A\x80");
  text("\xC3\xA4");       // the field holds 12 bytes: a 2-byte "ä" does not fit
  hit("A");               // a 1-byte "a" from the panel does
  EXPECT_EQ(field->getText(), "Gr\xC3\xB6\xC3\x9F" "e\xF0\x9F\x9A\x80" "a");
  EXPECT_EQ(changes, (std::vector<std::string>{"Gr\xC3\xB6", "Gr\xC3\xB6" "e", "Gr\xC3\xB6\xC3\x9F" "e",
                                               "Gr\xC3\xB6\xC3\x9Fse", "Gr\xC3\xB6\xC3\x9F" "e",
                                               "Gr\xC3\xB6\xC3\x9F" "e\xF0\x9F\x9A\x80",
                                               "Gr\xC3\xB6\xC3\x9F" "e\xF0\x9F\x9A\x80" "a"}));
  EXPECT_TRUE(routed.empty()) << routed.front();  // the keys were the field's alone
  // Return is the panel's OK: the keyboard goes and the field keeps its text.
  key(SDLK_RETURN);
  EXPECT_EQ(oks, 1);
  step(15);
  EXPECT_FALSE(gui->Keyboard_Open());
  EXPECT_FALSE(rt->textInput.active());
  EXPECT_EQ(blurs, std::vector<std::string>{"Gr\xC3\xB6\xC3\x9F" "e\xF0\x9F\x9A\x80" "a"});
  text("x");  // nothing types any more
  EXPECT_EQ(field->getText(), "Gr\xC3\xB6\xC3\x9F" "e\xF0\x9F\x9A\x80" "a");
}

TEST_F(KeyboardTyping, CursorAndPreeditShowAtTheCaretButStayOutOfTheText) {
  field->setText("ab");
  show("|");
  key(SDLK_LEFT);
  compose("\xC2\xB4");  // a dead key's accent, still composing
  bool sawCursor = false;
  for (int i = 0; i < 40; ++i) {
    step();
    const std::string cap = field->caption();
    sawCursor = sawCursor || cap == "a\xC2\xB4|b";
    EXPECT_TRUE(cap == "a\xC2\xB4|b" || cap == "a\xC2\xB4" "b") << cap;
    EXPECT_EQ(field->getText(), "ab");
  }
  EXPECT_TRUE(sawCursor);
  compose("");
  text("\xC3\xA9");
  EXPECT_EQ(field->getText(), "a\xC3\xA9" "b");
  // The application sets the text: typing goes on from there.
  field->setText("xy");
  hit("Z");
  EXPECT_EQ(field->getText(), "xyz");
  gui->Set("Target", "caption", "q");  // or through the caption property
  step();
  text("r");
  EXPECT_EQ(field->getText(), "qr");
  field->setText("xyz");
  // Escape closes the keyboard and keeps the text.
  key(SDLK_ESCAPE);
  step(15);
  EXPECT_FALSE(gui->Keyboard_Open());
  EXPECT_EQ(field->caption(), "xyz");
  EXPECT_EQ(blurs, std::vector<std::string>{"xyz"});
}

TEST_F(KeyboardTyping, TheFieldsOwnOverlayTakesTheTextFieldAndGivesItBack) {
  field->setText("ab");
  show("");
  gui->_CreateInput(*field);  // as a tap on the field opens it
  ASSERT_TRUE(gui->Input);
  text("c");  // typed into the overlay's entry
  EXPECT_EQ(rt->textInput.text(), "abc");
  key(SDLK_RETURN);  // submits the overlay alone
  EXPECT_FALSE(gui->Input);
  EXPECT_EQ(field->getText(), "abc");
  step();  // the keyboard, still open, takes the text field again
  ASSERT_TRUE(gui->Keyboard_Open());
  EXPECT_TRUE(rt->textInput.active());
  text("d");
  hit("E");
  EXPECT_EQ(field->getText(), "abcde");
}

}  // namespace
}  // namespace glasswing::test
