#pragma once
// Text objects: one line, or a multi-line box when a width is given; optionally embossed
// (a light copy one unit down-right and a dark copy one unit up-left under the face).
#include <memory>
#include <string>

#include "engine/display/display_object.h"
#include "engine/display/font_library.h"

namespace engine {

class Text : public DisplayObject {
public:
  /// boxWidth 0 = single line (no wrapping); boxHeight 0 = as tall as the text.
  static std::shared_ptr<Text> create(FontLibrary& fonts, const std::string& text, const std::string& font, float size,
                                      float boxWidth = 0, float boxHeight = 0, TextAlign align = TextAlign::Left);
  Kind kind() const override { return Kind::Text; }

  const std::string& text() const { return text_; }
  void setText(const std::string& t) { if (t != text_) { text_ = t; dirty_ = true; } }
  const std::string& font() const { return font_; }
  void setFont(const std::string& f) { if (f != font_) { font_ = f; dirty_ = true; } }
  float size() const { return size_; }  ///< font size, content units
  void setSize(float s) { if (s != size_) { size_ = s; dirty_ = true; } }
  TextAlign align() const { return align_; }
  void setAlign(TextAlign a) { if (a != align_) { align_ = a; dirty_ = true; } }
  float boxWidth() const { return boxW_; }
  void setBoxWidth(float w) { if (w != boxW_) { boxW_ = w; dirty_ = true; } }

  Color color{1, 1, 1, 1};  ///< text colour (tint multiplies it)
  bool embossed = false;
  Color highlight{1, 1, 1, 0.6f};  ///< embossed: lighter copy, offset (+1, +1)
  Color shadow{0, 0, 0, 0.6f};     ///< embossed: darker copy, offset (−1, −1)

  float width() const override;
  float height() const override;
  Bounds localBounds() const override;
  int lineCount() const;

  /// The rasterised text (made on demand, remade after a change).
  std::shared_ptr<TextBitmap> bitmap() const;
  /// Bumps whenever bitmap() returns a new picture (renderer's cue to upload again).
  unsigned generation() const { bitmap(); return generation_; }

private:
  Text() = default;
  FontLibrary* fonts_ = nullptr;
  std::string text_, font_;
  float size_ = 14, boxW_ = 0, boxH_ = 0;
  TextAlign align_ = TextAlign::Left;
  mutable bool dirty_ = true;
  mutable std::shared_ptr<TextBitmap> bitmap_;
  mutable unsigned generation_ = 0;
  mutable unsigned fontGeneration_ = 0;
};

}  // namespace engine
