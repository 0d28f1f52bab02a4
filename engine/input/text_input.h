#pragma once
// The platform's single-line text field: the one text being edited while a field has the
// keyboard, with its caret, selection and the input method's pre-edit text. The platform
// adapter feeds it committed text (SDL_TEXTINPUT), pre-edit text (SDL_TEXTEDITING) and
// editing keys; tests call the same methods. Texts are UTF-8 and every edit works on whole
// characters, never on half a sequence. Positions are byte offsets on character starts.
#include <cstddef>
#include <functional>
#include <set>
#include <string>

namespace engine {

class TextInput {
public:
  enum class Phase { Began, Editing, Ended, Submitted };
  /// What the field reports: the phase and the text after the change.
  using Listener = std::function<void(Phase, const std::string& text)>;

  /// How the field filters what is typed or pasted into it.
  struct Options {
    /// Longest text in bytes; 0: no limit. An insertion that would pass it is cut at the
    /// last whole character that fits.
    size_t maxBytes = 0;
    /// Characters that may be typed; "": any.
    std::string allowedChars;
    /// Masked field: copy and cut leave the clipboard alone.
    bool secure = false;
    /// Which system keyboard a touch screen should offer ("default", "number", "phone",
    /// "url", "email"); desktop keyboards have no kinds and ignore it.
    std::string keyboardType = "default";
  };

  /// Gives the keyboard to a field holding `text`, caret at its end; reports Began.
  /// A field that had the keyboard loses it first (it hears Ended).
  void start(const std::string& text, Listener listener, Options options);
  void start(const std::string& text, Listener listener) { start(text, std::move(listener), Options{}); }
  /// Takes the keyboard away without a report (the owner closes the field itself).
  void stop();
  /// A text field has the keyboard (desktop shortcut keys stay quiet while it does).
  bool active() const { return active_; }

  // --- from the platform ------------------------------------------------------------------
  /// Committed text from the keyboard or the input method: replaces the selection.
  void commit(const std::string& utf8);
  /// The input method's pre-edit text (shown at the caret, not yet part of the text);
  /// "" ends the composition. `cursor` is the caret within it, in characters.
  void compose(const std::string& utf8, int cursor = -1);
  /// An editing key by the names the input router uses ("left", "right", "home", "end",
  /// "backspace", "delete", "return", "enter", "keypad enter", "back", "a", "c", "x", "v").
  /// Answers whether the field used it (then nothing else should see the key).
  bool key(const std::string& name, bool shift, bool ctrl);
  /// The release of a key: true when the field took its press (then the release is the
  /// field's too, even after the field closed on it, as Return and Escape do).
  bool keyUp(const std::string& name);

  // --- state --------------------------------------------------------------------------------
  const std::string& text() const { return text_; }
  /// Replaces the text from the owner's side (no report); caret and selection are kept
  /// where they still fit, moved back to a character start otherwise.
  void setText(const std::string& text);
  size_t caret() const { return caret_; }
  /// Selection between anchor and caret (equal: none).
  size_t anchor() const { return anchor_; }
  bool hasSelection() const { return anchor_ != caret_; }
  size_t selectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  size_t selectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  /// Places the caret (clamped to a character start); `extend` keeps the anchor.
  void setCaret(size_t pos, bool extend = false);
  const std::string& preedit() const { return preedit_; }
  int preeditCursor() const { return preeditCursor_; }
  const Options& options() const { return options_; }

  /// Where the field sits on screen (content units), so the input method can place its
  /// candidate window beside it.
  struct Rect { float x = 0, y = 0, w = 0, h = 0; };
  Rect area;

  /// System clipboard; the host installs the real one. Without it a private clipboard
  /// inside this object serves (headless runs and tests).
  std::function<std::string()> getClipboard;
  std::function<void(const std::string&)> setClipboard;

  // --- editing operations (the keys call these) ---------------------------------------------
  void backspace();
  void deleteForward();
  void copy();
  void cut();
  void paste();
  void selectAll();

private:
  bool editKey(const std::string& name, bool shift, bool ctrl);
  void replaceSelection(std::string insert);
  void report(Phase p);
  std::string clipboard() const;
  void toClipboard(const std::string& s);
  bool active_ = false;
  std::string text_, preedit_, privateClipboard_;
  size_t caret_ = 0, anchor_ = 0;
  int preeditCursor_ = -1;
  Options options_;
  Listener listener_;
  std::set<std::string> taken_;  ///< keys pressed into the field and not yet released
  unsigned session_ = 0;  ///< tells a listener's reaction apart from the next field's session
};

/// UTF-8 steps: the start of the character before `pos`, and the position after the
/// character at `pos` (both clamp to the text).
size_t utf8Prev(const std::string& s, size_t pos);
size_t utf8Next(const std::string& s, size_t pos);

}  // namespace engine
