#pragma once
// The two read-only text widgets. The text widget wraps its caption itself, word by word,
// one embossed text object a line, aligned left, centred or right; the simple text hands
// the whole caption to one multi-line text box of the engine. Neither takes touches.
#include <memory>
#include <string>
#include <vector>

#include "engine/display/text.h"
#include "glasswing/core/widget.h"

namespace glasswing {

/// Kind TYPE_TEXT. Properties read beyond the common ones:
/// - `caption`: the text; "|" starts a paragraph (line breaks become "|"). Default "".
/// - `height`: "auto" or 0 grows the widget to fit its lines; a number (content units,
///   at least the theme's WidgetFontSize × 1.5) cuts off the lines that do not fit. Default "auto".
/// - `textAlign`: "left", "center" or "right", for every line. Default "left".
/// - `lineSpacing`: extra distance between lines, content units, may be negative. Default 0.
/// - `font`: font name. Default the theme's WidgetFont.
/// - `fontSize`: shown size, content units, > 0. Default the theme's WidgetFontSize.
/// - `textColor`: {r, g, b}, each 0 to 1. Default the theme's WidgetTextColor.
class TextWidget : public Widget {
public:
  static std::shared_ptr<TextWidget> create() { return std::shared_ptr<TextWidget>(new TextWidget()); }

  // Children, in this order: 1 border layer, then one text object per line, top to bottom.
  int lineCount() const { return numChildren() > 0 ? numChildren() - 1 : 0; }
  /// Line i, 1-based (nullptr out of range).
  std::shared_ptr<engine::Text> line(int i) const {
    return i >= 1 && i <= lineCount() ? std::dynamic_pointer_cast<engine::Text>(child(i + 1)) : nullptr;
  }

  void _create() override;
  void _update() override;
  bool takesTouches() const override { return false; }

private:
  TextWidget() = default;
  /// What the present lines were built for, and each line's y (widget units).
  std::string builtCaption_;
  double builtW_ = -1, builtH_ = -1;
  std::vector<float> lineY_;
};

/// Kind TYPE_TEXT_SIMPLE. Properties read beyond the common ones:
/// - `caption`: the text; "|" and line breaks start a new line. Default "".
/// - `height`: "auto" fits the box to its text; a number (content units) fixes it. Default "auto".
/// - `fontSize`: content units, > 0. Default the theme's WidgetFontSize (the font is always
///   the theme's WidgetFont; `textAlign` and `lineSpacing` are not read).
/// - `textColor`: {r, g, b}, each 0 to 1. Default the theme's WidgetTextColor.
class TextSimpleWidget : public Widget {
public:
  static std::shared_ptr<TextSimpleWidget> create() {
    return std::shared_ptr<TextSimpleWidget>(new TextSimpleWidget());
  }

  // Children, in this order: 1 border layer, 2 the text box.
  std::shared_ptr<engine::Text> box() const { return std::dynamic_pointer_cast<engine::Text>(child(2)); }

  void _create() override;
  void _update() override;
  bool takesTouches() const override { return false; }

private:
  TextSimpleWidget() = default;
};

}  // namespace glasswing
