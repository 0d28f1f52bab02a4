// The platform text field: committed and composed text, caret keys, whole-character
// deletion, selection, clipboard and the field's filters.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/input/text_input.h"

namespace engine {
namespace {

struct TextInputField : ::testing::Test {
  TextInput in;
  std::vector<std::pair<TextInput::Phase, std::string>> events;
  void open(const std::string& text, TextInput::Options o = {}) {
    in.start(text, [this](TextInput::Phase p, const std::string& t) { events.emplace_back(p, t); }, std::move(o));
  }
  void keys(std::initializer_list<const char*> names, bool shift = false, bool ctrl = false) {
    for (const char* n : names) in.key(n, shift, ctrl);
  }
};

TEST_F(TextInputField, TypedTextArrivesByteForByte) {
  open("");
  in.commit("Gr");
  in.commit("ö");
  in.commit("ße ");
  in.commit("\xF0\x9F\x98\x80");  // U+1F600
  EXPECT_EQ(in.text(), "Größe \xF0\x9F\x98\x80");
  EXPECT_EQ(in.caret(), in.text().size());
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().first, TextInput::Phase::Began);
  EXPECT_EQ(events.back(), std::make_pair(TextInput::Phase::Editing, in.text()));
}

TEST_F(TextInputField, DeletionTakesWholeCharacters) {
  open("aß\xF0\x9F\x98\x80");
  in.key("backspace", false, false);
  EXPECT_EQ(in.text(), "aß");  // all four bytes of the emoji at once
  in.key("backspace", false, false);
  EXPECT_EQ(in.text(), "a");
  open("\xF0\x9F\x98\x80ü");
  keys({"home", "delete"});
  EXPECT_EQ(in.text(), "ü");
  in.key("delete", false, false);
  EXPECT_EQ(in.text(), "");
  in.key("delete", false, false);
  in.key("backspace", false, false);
  EXPECT_EQ(in.text(), "");
}

TEST_F(TextInputField, CaretStepsOverWholeCharactersAndInsertsWhereItStands) {
  open("Gße");
  keys({"left", "left"});
  EXPECT_EQ(in.caret(), 1u);  // between G and ß, never inside ß
  in.commit("r");
  keys({"right"});
  in.commit("ö");
  EXPECT_EQ(in.text(), "Grßöe");
  keys({"home"});
  in.commit("[");
  keys({"end"});
  in.commit("]");
  EXPECT_EQ(in.text(), "[Grßöe]");
  in.setCaret(3);  // inside ß's two bytes → start of ß
  EXPECT_EQ(in.caret(), 3u);
  in.setCaret(4);
  EXPECT_EQ(in.caret(), 3u);
}

TEST_F(TextInputField, ShiftSelectsAndTypingReplacesTheSelection) {
  open("Hallo Welt");
  keys({"left", "left", "left", "left"}, true);
  EXPECT_EQ(in.selectionStart(), 6u);
  EXPECT_EQ(in.selectionEnd(), 10u);
  in.commit("Jü");
  EXPECT_EQ(in.text(), "Hallo Jü");
  EXPECT_FALSE(in.hasSelection());
  keys({"home"});
  keys({"right"}, true, true);  // a word
  in.key("backspace", false, false);
  EXPECT_EQ(in.text(), " Jü");
  keys({"end"});
  keys({"left"}, true);
  keys({"left"});  // collapses to the selection's start
  EXPECT_FALSE(in.hasSelection());
  EXPECT_EQ(in.caret(), 2u);
}

TEST_F(TextInputField, CutCopyPasteUseTheClipboard) {
  std::string board;
  in.getClipboard = [&] { return board; };
  in.setClipboard = [&](const std::string& s) { board = s; };
  open("eins zwei");
  keys({"a"}, false, true);
  keys({"c"}, false, true);
  EXPECT_EQ(board, "eins zwei");
  keys({"end"});
  keys({"left", "left", "left", "left"}, true);
  keys({"x"}, false, true);
  EXPECT_EQ(board, "zwei");
  EXPECT_EQ(in.text(), "eins ");
  keys({"home"});
  keys({"v"}, false, true);
  EXPECT_EQ(in.text(), "zweieins ");
  board = "a\nb";
  keys({"v"}, false, true);
  EXPECT_EQ(in.text(), "zweia beins ");  // one line: the break became a space
}

TEST_F(TextInputField, SecureFieldKeepsItsTextOffTheClipboard) {
  std::string board = "untouched";
  in.getClipboard = [&] { return board; };
  in.setClipboard = [&](const std::string& s) { board = s; };
  TextInput::Options o;
  o.secure = true;
  open("geheim", o);
  keys({"a"}, false, true);
  keys({"c"}, false, true);
  keys({"x"}, false, true);
  EXPECT_EQ(board, "untouched");
  EXPECT_EQ(in.text(), "geheim");
}

TEST_F(TextInputField, LimitsCutInsertionsAtWholeCharacters) {
  TextInput::Options o;
  o.maxBytes = 5;
  open("", o);
  in.commit("abcdefgh");
  EXPECT_EQ(in.text(), "abcde");
  open("abcd", o);
  in.commit("ö");  // two bytes, one left: nothing fits
  EXPECT_EQ(in.text(), "abcd");
  open("ab", o);
  in.commit("\xF0\x9F\x98\x80");  // four bytes, three left
  EXPECT_EQ(in.text(), "ab");
  in.commit("ü");
  EXPECT_EQ(in.text(), "abü");

  TextInput::Options digits;
  digits.allowedChars = "0123456789";
  open("", digits);
  in.commit("12a3");
  EXPECT_EQ(in.text(), "123");
}

TEST_F(TextInputField, ComposedTextIsShownUntilCommitted) {
  open("a");
  in.compose("´", 1);  // a dead key waiting for its letter
  EXPECT_EQ(in.preedit(), "´");
  EXPECT_EQ(in.text(), "a");
  EXPECT_TRUE(in.key("left", false, false));  // the input method owns keys while composing
  EXPECT_EQ(in.caret(), 1u);
  in.compose("", 0);
  in.commit("é");
  EXPECT_EQ(in.text(), "aé");
  EXPECT_EQ(in.preedit(), "");
}

TEST_F(TextInputField, ReturnSubmitsEscapeEndsAndBothGiveTheKeyboardBack) {
  open("x");
  EXPECT_TRUE(in.active());
  in.key("return", false, false);
  EXPECT_EQ(events.back().first, TextInput::Phase::Submitted);
  EXPECT_FALSE(in.active());
  open("y");
  in.key("back", false, false);
  EXPECT_EQ(events.back().first, TextInput::Phase::Ended);
  EXPECT_FALSE(in.active());
  EXPECT_FALSE(in.key("left", false, false));  // nothing to edit: the key is not taken
  // The releases of Return and Escape belong to the field that took their presses, so the
  // back key's release does not also leave the screen the field was on.
  EXPECT_TRUE(in.keyUp("return"));
  EXPECT_TRUE(in.keyUp("back"));
  EXPECT_FALSE(in.keyUp("back"));
  EXPECT_FALSE(in.keyUp("left"));
  in.commit("z");
  EXPECT_EQ(in.text(), "y");
}

TEST_F(TextInputField, PrintableKeysStayFromShortcutsWhileTyping) {
  open("");
  EXPECT_TRUE(in.key("p", false, false));
  EXPECT_TRUE(in.key("ö", false, false));
  EXPECT_FALSE(in.key("f11", false, false));
  // A second field takes the keyboard: the first one hears that it ended.
  std::vector<TextInput::Phase> second;
  in.start("b", [&](TextInput::Phase p, const std::string&) { second.push_back(p); });
  EXPECT_EQ(events.back().first, TextInput::Phase::Ended);
  EXPECT_EQ(second, std::vector<TextInput::Phase>{TextInput::Phase::Began});
}

}  // namespace
}  // namespace engine
