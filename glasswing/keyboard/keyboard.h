#pragma once
// The on-screen keyboard: a panel that slides in from the bottom (or top) with up to three
// key pages, a shift key (one-shot and locked upper case), a repeating delete key and
// long-press popups with extra characters. It types into an input field (its target),
// shows a blinking cursor character there and reports every key. One exists at a time:
// the toolkit's `Keyboard`, made by Keyboard_Show and taken down by Keyboard_Remove.
// While no text-entry overlay is open, the target holds the platform's text field, so the
// physical keyboard types into the same text at the same caret (the cursor character
// shows at the caret, the input method's pre-edit text before it).
#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/input/text_input.h"
#include "engine/timer/timer_manager.h"
#include "glasswing/core/value.h"

namespace glasswing {

class Glasswing;
class InputField;
class OnScreenKeyboard;

/// One key: a group whose children are, in order, 1 the face, 2 an empty group, 3 the
/// label (icon or text), then as present the corner hint, the gloss stripe, the shift
/// mark and the popup (always last). A pressed key has its press overlay at position 3.
class KeyboardKey : public engine::Group {
public:
  static std::shared_ptr<KeyboardKey> create() { return std::shared_ptr<KeyboardKey>(new KeyboardKey()); }
  std::string label;                ///< first text of the key: its label and value
  std::vector<std::string> extras;  ///< extra characters, offered in the popup in this order
  bool allowCase = false;           ///< the page's labels follow the shift state
  float kw = 0, rh = 0;             ///< key cell width and row height (face is kw − m by rh − m)
  std::shared_ptr<engine::RoundedRect> face;
  std::shared_ptr<engine::Group> popup;  ///< nullptr without extras
  std::shared_ptr<engine::RectShape> marker;  ///< the popup's selection marker
  std::shared_ptr<engine::RoundedRect> pressOverlay;
  bool hasExtras() const { return !extras.empty(); }
  bool popupOpen() const { return popup && popup->isVisible; }
  /// Popup width and height (k × S + 8 by S + 8).
  float popupW = 0, popupH = 0;

private:
  KeyboardKey() = default;
};

class OnScreenKeyboard : public engine::Group {
public:
  static std::shared_ptr<OnScreenKeyboard> create(Glasswing& gui) {
    return std::shared_ptr<OnScreenKeyboard>(new OnScreenKeyboard(gui));
  }

  /// The completed properties (the caller's table).
  TablePtr Props;
  /// The target field (none: keys are reported only).
  std::weak_ptr<InputField> Widget;
  /// The target's text when the keyboard opened.
  std::string oText;
  /// Every label, corner hint and popup character of pages that allow case, with the
  /// character as written.
  struct CaseText {
    std::weak_ptr<engine::Text> text;
    std::string written;
  };
  std::vector<CaseText> CaseTexts;
  std::vector<std::weak_ptr<engine::DisplayObject>> ShiftIcons;
  int currPage = 1;
  double touchStart = 0;
  std::weak_ptr<KeyboardKey> CurrKey;  ///< key held for its popup
  bool delPressed = false;
  double lastDel = 0;
  int lastState = -1;  ///< cursor blink state shown last
  engine::TimerId Timer = 0;
  bool movingOut = false;
  float h = 0;  ///< panel height
  /// The target holds the platform's text field (physical keys type into it).
  bool typing = false;

  /// Child 1: background (touch catcher, top shadow, panel, top line); 2–4: pages 1–3
  /// (a page the layout leaves out is an empty group, so positions stay put).
  std::shared_ptr<engine::Group> background() const { return std::dynamic_pointer_cast<engine::Group>(child(1)); }
  std::shared_ptr<engine::Group> page(int n) const { return std::dynamic_pointer_cast<engine::Group>(child(1 + n)); }
  /// A key of a page by its label ("" or nothing when absent).
  std::shared_ptr<KeyboardKey> key(int page, const std::string& label) const;

  Glasswing& gui() const { return gui_; }

  // --- used by the toolkit's Keyboard_ operations ----------------------------------------
  void build();
  void buildPage(const TablePtr& page, engine::Group& into);
  bool onKeyTouch(KeyboardKey& key, const engine::TouchEvent& e);
  void tick();
  void showSubText(KeyboardKey& key);
  void hideSubText(KeyboardKey& key);
  /// Applies a typed text to the target and reports it (the end of a key press).
  void typeText(const std::string& text);
  std::string cursor() const;
  /// The target's text without cursor characters.
  std::string targetText() const;
  void setTargetText(const std::string& text);

  /// Gives the platform's text field to the target when it is free and no overlay is open.
  void bindTextField();
  /// Takes the text field back; the target keeps its text without cursor or pre-edit.
  void unbindTextField();
  /// Shows the text field's text in the target: pre-edit text and, while the blink is on,
  /// the cursor character at the caret.
  void showTyped();
  /// True while the keyboard itself writes the target's caption (not the application).
  bool writing() const { return writing_; }

private:
  explicit OnScreenKeyboard(Glasswing& gui) : gui_(gui) {}
  void onTextField(engine::TextInput::Phase phase, const std::string& text);
  Glasswing& gui_;
  bool writing_ = false;
  bool quiet_ = false;  ///< an on-screen key edits: it reports the change itself
  std::string shownTyped_;      ///< what showTyped wrote into the target last
  std::string captionWritten_;  ///< the target's caption right after that (it may filter)
};

/// KeyboardDefaults: every keyboard property with its default, the three key pages included.
TablePtr makeKeyboardDefaults();

}  // namespace glasswing
