/*
 * Edits a single line of UTF-8 text, with caret, anchor and limits counted in bytes. Typing,
 * pasting and deleting all pass through replaceSelection, which filters, applies the byte limit
 * and reports the edit; deletions first select what is to go. Caret and anchor are kept at
 * character starts, so an edit does not split a character. A listener may stop or restart the
 * field during a report, which the session number detects.
 */
#include "engine/input/text_input.h"

#include <utility>

namespace engine {

namespace {
// Continuation bytes have the form 10xxxxxx: 0xA9 masks to 0x80, while the lead byte 0xC3 masks to
// 0xC0.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

/// Length of the character starting at s[i] (1 for a stray byte, so walks never stall).
size_t charLen(const std::string& s, size_t i) {
  size_t j = i + 1;
  while (j < s.size() && continuation(static_cast<unsigned char>(s[j]))) ++j;
  return j - i;
}

/// Back to the start of the character holding byte `pos`.
size_t floorToChar(const std::string& s, size_t pos) {
  // The end of the text is a caret position too, so larger offsets are cut to it.
  if (pos >= s.size()) return s.size();
  while (pos > 0 && continuation(static_cast<unsigned char>(s[pos]))) --pos;
  return pos;
}

// Every byte of a non-ASCII character is 0x80 or more, so such characters count as parts of words.
// The | 0x20 folds ASCII capitals to small letters.
bool isWordByte(unsigned char c) { return c >= 0x80 || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_'; }

/// Drops the characters not listed in `allowed` (and every control character, since
/// a single-line field holds no line breaks or tabs).
std::string filtered(const std::string& in, const std::string& allowed) {
  std::string out;
  for (size_t i = 0; i < in.size();) {
    const size_t n = charLen(in, i);
    const std::string ch = in.substr(i, n);
    const bool control = n == 1 && (static_cast<unsigned char>(ch[0]) < 0x20 || ch[0] == 0x7F);
    // The whole character is looked up, so one does not pass merely by sharing a byte with an
    // allowed one.
    if (!control && (allowed.empty() || allowed.find(ch) != std::string::npos)) out += ch;
    i += n;
  }
  return out;
}
}  // namespace

// In "aé", which has 3 bytes, position 3 looks at byte 2, a continuation byte, and goes back to 1.
size_t utf8Prev(const std::string& s, size_t pos) {
  if (pos > s.size()) pos = s.size();
  if (pos == 0) return 0;
  return floorToChar(s, pos - 1);
}

// Expects pos at a character start, since the length is added to pos itself.
size_t utf8Next(const std::string& s, size_t pos) {
  if (pos >= s.size()) return s.size();
  return pos + charLen(s, floorToChar(s, pos));
}

void TextInput::start(const std::string& text, Listener listener, Options options) {
  if (active_) {
    // The old listener hears Ended with its own text before that is overwritten. The field is
    // already inactive then, so a start from inside the listener does not report the end twice.
    auto old = std::move(listener_);
    active_ = false;
    if (old) old(Phase::Ended, text_);
  }
  ++session_;
  active_ = true;
  options_ = std::move(options);
  text_ = text;
  caret_ = anchor_ = text_.size();
  preedit_.clear();
  preeditCursor_ = -1;
  listener_ = std::move(listener);
  // Reported last, so the listener finds the new session fully set up.
  report(Phase::Began);
}

// Closes the field without telling the listener; text_ keeps its value.
void TextInput::stop() {
  active_ = false;
  listener_ = nullptr;
  preedit_.clear();
  preeditCursor_ = -1;
}

void TextInput::report(Phase p) {
  if (!listener_) return;
  auto fn = listener_;  // the listener may stop or restart the field
  const unsigned session = session_;
  fn(p, text_);
  if (p == Phase::Ended || p == Phase::Submitted) {
    // The final phases close the field, unless the listener already stopped it or began a new
    // session, which must stay open.
    if (active_ && session_ == session) stop();
  }
}

// Sets the text without filter, byte limit or report. Caret and anchor keep their offsets, moved
// back to a character start or to the new end.
void TextInput::setText(const std::string& text) {
  text_ = text;
  caret_ = floorToChar(text_, caret_);
  anchor_ = floorToChar(text_, anchor_);
}

void TextInput::setCaret(size_t pos, bool extend) {
  caret_ = floorToChar(text_, pos);
  if (!extend) anchor_ = caret_;
}

void TextInput::replaceSelection(std::string insert) {
  // Filtering comes before the limit, so dropped characters use up no room.
  insert = filtered(insert, options_.allowedChars);
  const size_t a = selectionStart(), b = selectionEnd();
  if (options_.maxBytes > 0) {
    // Replaced bytes free their room: with maxBytes 10, 9 bytes of text and 2 selected, 7 are kept
    // and 3 are free. A 4-byte "éé" is then cut to 2 bytes, not 3, which would split the second
    // character.
    const size_t kept = text_.size() - (b - a);
    const size_t room = options_.maxBytes > kept ? options_.maxBytes - kept : 0;
    if (insert.size() > room) insert.resize(floorToChar(insert, room));
  }
  // An empty insert over a selection is a deletion and goes on; without a selection nothing
  // changes, so nothing is reported.
  if (insert.empty() && a == b) return;
  text_.replace(a, b - a, insert);
  caret_ = anchor_ = a + insert.size();
  report(Phase::Editing);
}

void TextInput::commit(const std::string& utf8) {
  if (!active_) return;
  // The commit ends the composition; a preedit left here would make editKey go on swallowing keys.
  preedit_.clear();
  preeditCursor_ = -1;
  replaceSelection(utf8);
}

void TextInput::compose(const std::string& utf8, int cursor) {
  if (!active_) return;
  preedit_ = utf8;
  // Shown by the field's view; no report, since the text itself has not changed.
  preeditCursor_ = utf8.empty() ? -1 : cursor;
}

void TextInput::backspace() {
  if (hasSelection()) return replaceSelection("");
  if (caret_ == 0) return;
  // Selects the character before the caret, so that removal takes the same path as any other edit.
  anchor_ = utf8Prev(text_, caret_);
  replaceSelection("");
}

void TextInput::deleteForward() {
  if (hasSelection()) return replaceSelection("");
  if (caret_ >= text_.size()) return;
  anchor_ = utf8Next(text_, caret_);
  replaceSelection("");
}

std::string TextInput::clipboard() const { return getClipboard ? getClipboard() : privateClipboard_; }

void TextInput::toClipboard(const std::string& s) {
  if (setClipboard) setClipboard(s);
  else privateClipboard_ = s;
}

void TextInput::copy() {
  if (!hasSelection() || options_.secure) return;
  toClipboard(text_.substr(selectionStart(), selectionEnd() - selectionStart()));
}

void TextInput::cut() {
  // The secure check is needed here as well as in copy(), or the text would be deleted without
  // having been stored.
  if (!hasSelection() || options_.secure) return;
  copy();
  replaceSelection("");
}

void TextInput::paste() {
  // A pasted text is one line: its breaks become spaces.
  std::string s = clipboard();
  // Left as they are, these would be dropped by the filter and the words around them would join.
  for (char& c : s)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  replaceSelection(s);
}

void TextInput::selectAll() {
  anchor_ = 0;
  caret_ = text_.size();
}

// Does not ask whether the field is active: the return key that submitted and closed it is still
// remembered, so its release is taken too.
bool TextInput::keyUp(const std::string& name) { return taken_.erase(name) > 0; }

bool TextInput::key(const std::string& name, bool shift, bool ctrl) {
  if (!active_) return false;
  if (editKey(name, shift, ctrl)) {
    taken_.insert(name);
    return true;
  }
  return false;
}

bool TextInput::editKey(const std::string& name, bool shift, bool ctrl) {
  // While the input method composes, it owns the keys.
  if (!preedit_.empty()) return true;
  // Skips separators, then the word: in "ab cd " it goes from 6 over the space to 5, then to 3.
  auto wordLeft = [&] {
    size_t p = caret_;
    while (p > 0 && !isWordByte(static_cast<unsigned char>(text_[p - 1]))) p = utf8Prev(text_, p);
    while (p > 0 && isWordByte(static_cast<unsigned char>(text_[p - 1]))) p = utf8Prev(text_, p);
    return p;
  };
  // Stops behind the next word: in "ab cd" it goes from 2 to 5.
  auto wordRight = [&] {
    size_t p = caret_;
    while (p < text_.size() && !isWordByte(static_cast<unsigned char>(text_[p]))) p = utf8Next(text_, p);
    while (p < text_.size() && isWordByte(static_cast<unsigned char>(text_[p]))) p = utf8Next(text_, p);
    return p;
  };
  if (name == "left") {
    // Without shift, an arrow key only collapses the selection to the edge on its side.
    if (hasSelection() && !shift) setCaret(selectionStart());
    else setCaret(ctrl ? wordLeft() : utf8Prev(text_, caret_), shift);
  } else if (name == "right") {
    if (hasSelection() && !shift) setCaret(selectionEnd());
    else setCaret(ctrl ? wordRight() : utf8Next(text_, caret_), shift);
  } else if (name == "home" || name == "up") {
    setCaret(0, shift);
  } else if (name == "end" || name == "down") {
    setCaret(text_.size(), shift);
  } else if (name == "backspace") {
    // The word becomes the selection, which backspace() then removes; at the start of the text
    // nothing is selected or removed.
    if (ctrl && !hasSelection()) anchor_ = wordLeft();
    backspace();
  } else if (name == "delete") {
    if (ctrl && !hasSelection()) anchor_ = wordRight();
    deleteForward();
  } else if (name == "return" || name == "enter" || name == "keypad enter") {
    report(Phase::Submitted);
  } else if (name == "back") {
    report(Phase::Ended);
  } else if (ctrl && name == "a") {
    selectAll();
  } else if (ctrl && name == "c") {
    copy();
  } else if (ctrl && name == "x") {
    cut();
  } else if (ctrl && name == "v") {
    paste();
  } else {
    // Printable keys (named by their one character, "ö" too) arrive again as committed
    // text; the field keeps them from shortcuts.
    const bool oneChar = !name.empty() && utf8Next(name, 0) == name.size();
    // One step from 0 reaches the end only for a one-character name; "f5" stops at 1 of 2 and is
    // left to others.
    return oneChar || name == "space" || name == "tab";
  }
  return true;
}

}  // namespace engine
