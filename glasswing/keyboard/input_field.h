#pragma once
// The input field: a one-line text in the theme's three-part input frame, optionally
// limited to a set of characters and shown masked. Tapping it opens the text-entry
// overlay (InputOverlay), where the keyboard types into the platform's text field.
#include <memory>
#include <string>

#include "engine/display/shapes.h"
#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "glasswing/core/widget.h"

namespace glasswing {

class NativeTextField;

class InputField : public Widget {
public:
  static std::shared_ptr<InputField> create() { return std::shared_ptr<InputField>(new InputField()); }

  // Properties beyond the common ones (all optional):
  //   caption       the text (UTF-8)
  //   textColor     {r, g, b}; the theme's InputTextColor when absent
  //   allowedChars  text listing the characters that may appear; absent or "": all
  //   maxChars      longest text in bytes taken from the text field; absent: no limit
  //   isSecure      true: one "*" per character (the text field masks its input too)
  //   inputType     keyboard type of the text field, "default" when absent
  //   notEmpty      true: an empty result gives back the text from before the edit
  //   disableInput  true: tapping opens no overlay (the on-screen keyboard may still type)
  //   quitCaption   hint under the overlay's box; none when absent
  //   changeSound   theme sound index played on each edit
  //   onFocus, onChange, onBlur   callbacks with {Widget, Props, name, value}

  // Children, in this order: 1 border layer, 2 left cap, 3 middle, 4 right cap, 5 text.
  std::shared_ptr<engine::Sprite> slice(int i) const { return std::dynamic_pointer_cast<engine::Sprite>(child(2 + i)); }
  std::shared_ptr<engine::Text> textObject() const { return std::dynamic_pointer_cast<engine::Text>(child(5)); }

  void _create() override;
  void _update() override;

  /// The caption as stored (a number as its text; nothing as "").
  std::string caption() const { return prop("caption").isNil() ? std::string() : prop("caption").toText(); }
  /// The caption without the on-screen keyboard's cursor character.
  std::string getText() const;
  /// Stores the caption and redraws.
  void setText(const std::string& text);
  /// Calls one of the field's callbacks (onFocus, onChange, onBlur) with {Widget, Props, name, value}.
  void report(const char* callback, const std::string& value);

private:
  InputField() = default;
};

/// The open text-entry overlay (the toolkit's `Input`): the field it edits, the field's text
/// when editing began, the bordered box, the platform text field and the hint line.
struct InputOverlay {
  std::weak_ptr<InputField> MyObject;
  std::string oText;
  std::shared_ptr<engine::RoundedRect> Border;
  std::shared_ptr<NativeTextField> Txt;
  std::shared_ptr<engine::Text> QuitTxt;
  int frameListener = 0;
  long long openedAt = 0;  ///< touch count when it opened
};

}  // namespace glasswing
