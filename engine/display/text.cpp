/*
 * Rasterises text on demand: the setters only mark it dirty, and bitmap() renders when something
 * changed, including the font library's generation. Width, height, line count and bounds all read
 * the bitmap, so measuring can trigger a render.
 */
#include "engine/display/text.h"

namespace engine {

std::shared_ptr<Text> Text::create(FontLibrary& fonts, const std::string& text, const std::string& font, float size,
                                   float boxWidth, float boxHeight, TextAlign align) {
  std::shared_ptr<Text> t(new Text());
  t->fonts_ = &fonts;
  t->text_ = text;
  t->font_ = font;
  t->size_ = size;
  t->boxW_ = boxWidth;
  t->boxH_ = boxHeight;
  t->align_ = align;
  return t;
}

std::shared_ptr<TextBitmap> Text::bitmap() const {
  if (dirty_ || !bitmap_ || fontGeneration_ != fonts_->generation()) {
    fontGeneration_ = fonts_->generation();
    bitmap_ = fonts_->render(font_, size_, text_, boxW_, align_, boxW_, boxH_);
    dirty_ = false;
    ++generation_;
  }
  return bitmap_;
}

float Text::width() const { return bitmap()->width; }
float Text::height() const { return bitmap()->height; }
int Text::lineCount() const { return bitmap()->lineCount; }

Bounds Text::localBounds() const {
  const float w = width(), h = height();
  // With an anchor of 0.5 and a width of 80, x runs from -40 to 40.
  return {-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h};
}

}  // namespace engine
