#pragma once
// The platform's text field as the overlay shows it: the runtime's TextInput drawn as a
// white one-line box with the text (masked when secure), the selection, the input
// method's pre-edit text underlined at the caret, and a blinking caret. The text scrolls
// sideways to keep the caret in view. Touching it places the caret; dragging selects.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/runtime/runtime.h"

namespace glasswing {

class NativeTextField : public engine::Group {
public:
  /// w × h content units, the text `size` units high in `font`; anchored at its centre.
  static std::shared_ptr<NativeTextField> create(engine::Runtime& rt, float w, float h, const std::string& font,
                                                 float size);

  // Children, in this order: 1 background, 2 selection, 3 text, 4 pre-edit underline, 5 caret.
  std::shared_ptr<engine::Text> textObject() const { return std::dynamic_pointer_cast<engine::Text>(child(3)); }
  std::shared_ptr<engine::RectShape> caretObject() const { return std::dynamic_pointer_cast<engine::RectShape>(child(5)); }
  std::shared_ptr<engine::RectShape> selectionObject() const {
    return std::dynamic_pointer_cast<engine::RectShape>(child(2));
  }

  /// Redraws from the runtime's text input (once a frame while the overlay is open).
  void refresh();
  /// What the field shows now: the text, masked or not, with the pre-edit text at the caret.
  const std::string& shown() const { return shown_; }
  float fieldW() const { return w_; }
  float fieldH() const { return h_; }

private:
  NativeTextField(engine::Runtime& rt, float w, float h, std::string font, float size);
  float measure(const std::string& s) const;
  /// Text position (byte) nearest to a point at local x.
  size_t positionAt(float lx) const;
  bool onTouchField(const engine::TouchEvent& e);
  engine::Runtime& rt_;
  float w_, h_, size_;
  std::string font_;
  std::string shown_;
  size_t first_ = 0;         ///< first shown byte of the composed display text
  std::string lastText_;
  size_t lastCaret_ = 0;
  double blinkFrom_ = 0;     ///< caret blink phase starts here (ms)
  std::string laidOut_;      ///< what the last layout was made for
  std::array<size_t, 5> laidKey_{SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};
};

/// The text a masked field shows: one "*" per character.
std::string maskedText(const std::string& text);

}  // namespace glasswing
